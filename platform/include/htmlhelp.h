// Native stand-in for the HTML Help interface: the command the interface module sends. The
// help viewer itself is not part of the native platform; loading it fails there.
#pragma once

#include <windows.h>

#define HH_HELP_CONTEXT 0x000F
