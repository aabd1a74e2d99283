/*
 * Keeps the instance handle that DllMain stores at process attach; Module returns null before
 * that.
 */
#include "core/module.h"

namespace tzui {
namespace {

HINSTANCE g_module;

} // namespace

void SetModule(HINSTANCE module) {
    g_module = module;
}

HINSTANCE Module() {
    return g_module;
}

} // namespace tzui
