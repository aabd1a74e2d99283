// Transforms: the world-to-device matrix that GDI hands with a geometric line, and its kind as
// drivers ask for it.
#include "drawobjects.h"

#include "tzgdi/drawing.h"
#include "tzgdi/floatl.h"

#include <new>

namespace tzgdi {

Transform* TransformOf(const XFORMOBJ* pxo) {
    return FindPartAs<Transform>(pxo, Kind::Transform);
}

} // namespace tzgdi

using namespace tzgdi;

namespace {

ULONG KindOf(const XFORML& m) {
    const bool unit = FloatOf(m.eM11) == 1.0 && FloatOf(m.eM22) == 1.0;
    const bool axes = FloatOf(m.eM12) == 0.0 && FloatOf(m.eM21) == 0.0;
    const bool moved = FloatOf(m.eDx) != 0.0 || FloatOf(m.eDy) != 0.0;
    if (!axes) {
        return GX_GENERAL;
    }
    if (!unit) {
        return GX_SCALE;
    }
    return moved ? GX_OFFSET : GX_IDENTITY;
}

} // namespace

extern "C" XFORMOBJ* WINAPI TzGdiCreateTransform(const XFORML* matrix) {
    if (matrix == nullptr) {
        return nullptr;
    }
    auto* transform = new (std::nothrow) Transform;
    if (transform == nullptr) {
        return nullptr;
    }
    transform->matrix = *matrix;
    Register(transform);
    return &transform->xo;
}

extern "C" VOID WINAPI TzGdiDeleteTransform(XFORMOBJ* pxo) {
    if (Transform* transform = TransformOf(pxo)) {
        Delete(transform, Kind::Transform);
    }
}

extern "C" ULONG APIENTRY XFORMOBJ_iGetXform(XFORMOBJ* pxo, XFORML* pxform) {
    const Transform* transform = TransformOf(pxo);
    if (transform == nullptr) {
        return DDI_ERROR;
    }
    if (pxform != nullptr) {
        *pxform = transform->matrix;
    }
    return KindOf(transform->matrix);
}
