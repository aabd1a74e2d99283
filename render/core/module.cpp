/*
 * Keeps the module handle in one variable, null until SetModuleHandle stores it.
 */
#include "render/core/module.h"

namespace tzrender {

namespace {

HINSTANCE g_module;

} // namespace

HINSTANCE ModuleHandle() {
    return g_module;
}

void SetModuleHandle(HINSTANCE module) {
    g_module = module;
}

} // namespace tzrender
