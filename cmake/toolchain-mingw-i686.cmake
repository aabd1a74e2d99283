# Windows lane: 32-bit x86 DLLs with the real mingw-w64 SDK headers. The posix thread model is
# needed for GoogleTest (std::mutex); static runtimes so the DLLs need only system DLLs. The
# driver modules link the win32 thread-model runtime instead (TZ_MODULE_LINKER): the posix one
# brings winpthread, which imports functions Windows 2000 and XP lack.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(TZ_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${TZ_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TZ_MINGW_PREFIX}-g++-posix)
set(TZ_MODULE_LINKER ${TZ_MINGW_PREFIX}-g++-win32)
set(CMAKE_RC_COMPILER ${TZ_MINGW_PREFIX}-windres)
set(CMAKE_DLLTOOL ${TZ_MINGW_PREFIX}-dlltool)
set(CMAKE_OBJDUMP ${TZ_MINGW_PREFIX}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${TZ_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test executables run under Wine through a wrapper that the build configures with its own
# private prefix (see TzBuild.cmake).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
