// Windows lane only: mingw-w64's <winddi.h> includes this Direct3D header, which Debian does
// not ship. The driver interface uses nothing of it.
#pragma once
