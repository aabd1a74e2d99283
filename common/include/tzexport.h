// Exported functions of the driver modules. The Windows lane exports through each module's
// .def file under undecorated names; natively the name gets default visibility and a version
// script keeps everything else local.
#pragma once

#ifdef _WIN32
#define TZ_EXPORT extern "C"
#else
#define TZ_EXPORT extern "C" __attribute__((visibility("default")))
#endif
