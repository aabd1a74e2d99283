// Transforms: the world-to-device matrix that GDI hands with a geometric line, and its kind as
// drivers ask for it.
#include "drawobjects.h"

#include "tzgdi/drawing.h"
#include "tzgdi/floatl.h"

#include <cmath>
#include <cstdint>
#include <new>

namespace tzgdi {

Transform* TransformOf(const XFORMOBJ* pxo) {
    return FindPartAs<Transform>(pxo, Kind::Transform);
}

} // namespace tzgdi

using namespace tzgdi;

namespace {

// The tests run from the most general kind down, with exact comparisons. A scale of 2 with an
// offset is GX_SCALE, so that result does not rule out a translation.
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

constexpr double kFix = 16; // 28.4

// Points are row vectors: x' = x * m11 + y * m21 + dx and y' = x * m12 + y * m22 + dy.
struct Affine {
    double m11, m12, m21, m22, dx, dy;
};

Affine AffineOf(const XFORML& m) {
    return {FloatOf(m.eM11), FloatOf(m.eM12), FloatOf(m.eM21),
            FloatOf(m.eM22), FloatOf(m.eDx),  FloatOf(m.eDy)};
}

// Inverts in place; a zero or non-finite determinant returns false with *a unchanged.
bool Invert(Affine* a) {
    const double det = a->m11 * a->m22 - a->m12 * a->m21;
    if (det == 0 || !std::isfinite(det)) {
        return false;
    }
    const Affine m = *a;
    a->m11 = m.m22 / det;
    a->m12 = -m.m12 / det;
    a->m21 = -m.m21 / det;
    a->m22 = m.m11 / det;
    // Uses the entries inverted just above with the original offset, so it must follow them. Scale
    // 2 with dx 10 inverts to 0.5 and -5: 3 maps to 16 and back to 3.
    a->dx = -(m.dx * a->m11 + m.dy * a->m21);
    a->dy = -(m.dx * a->m12 + m.dy * a->m22);
    return true;
}

bool ToLong(double value, LONG* out) {
    const double rounded = std::nearbyint(value);
    // Written as a negated range test so that NaN fails as well. It must precede the cast, which
    // is undefined for values a LONG cannot hold.
    if (!(rounded >= INT32_MIN && rounded <= INT32_MAX)) {
        return false;
    }
    *out = static_cast<LONG>(rounded);
    return true;
}

} // namespace

// Copies the matrix and returns the XFORMOBJ inside the new object; TzGdiDeleteTransform disposes
// of it.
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
    // A null pxform is allowed for callers that want only the kind.
    if (pxform != nullptr) {
        *pxform = transform->matrix;
    }
    return KindOf(transform->matrix);
}

// POINTL and POINTFIX are both two LONGs, so every mode reads and writes the same pairs.
extern "C" BOOL APIENTRY XFORMOBJ_bApplyXform(XFORMOBJ* pxo, ULONG iMode, ULONG cPoints, PVOID pvIn,
                                              PVOID pvOut) {
    const Transform* transform = TransformOf(pxo);
    if (transform == nullptr || iMode > XF_INV_FXTOL || (cPoints != 0 && (!pvIn || !pvOut))) {
        return FALSE;
    }
    Affine a = AffineOf(transform->matrix);
    const bool inverse = iMode == XF_INV_LTOL || iMode == XF_INV_FXTOL;
    if (inverse && !Invert(&a)) {
        return FALSE;
    }
    // Fixed-point input is divided by 16 and fixed-point output multiplied by 16: under the
    // identity, XF_LTOFX turns 3 into 48 and XF_INV_FXTOL turns 48 into 3.
    const double in = iMode == XF_INV_FXTOL ? 1 / kFix : 1;
    const double out = iMode == XF_LTOFX ? kFix : 1;
    const auto* from = static_cast<const POINTL*>(pvIn);
    auto* to = static_cast<POINTL*>(pvOut);
    for (ULONG i = 0; i < cPoints; ++i) {
        const double x = from[i].x * in;
        const double y = from[i].y * in;
        // Both coordinates are read before the result is stored, so pvIn and pvOut may be the same
        // array. A point out of range ends the call with the earlier ones already written.
        POINTL p = {};
        if (!ToLong((x * a.m11 + y * a.m21 + a.dx) * out, &p.x) ||
            !ToLong((x * a.m12 + y * a.m22 + a.dy) * out, &p.y)) {
            return FALSE;
        }
        to[i] = p;
    }
    return TRUE;
}
