# Shared by scripts/run and scripts/test: dependencies, the two lanes' builds, the Wine prefix.
set -euo pipefail

TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=$(nproc)

# Debian packages for both lanes, tests, benchmarks and the tool.
NATIVE_PACKAGES="build-essential cmake ninja-build clang clang-format libclang-rt-14-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    libcairo2-dev libpng-dev libfreetype-dev libfontconfig-dev pkg-config fonts-dejavu-core"
WINDOWS_PACKAGES="g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev
    wine wine32:i386 xvfb xauth"

log() { printf '== %s\n' "$*" >&2; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_deps() {
    local missing=()
    local pkg
    for pkg in $NATIVE_PACKAGES $WINDOWS_PACKAGES; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    log "installing: ${missing[*]}"
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        as_root dpkg --add-architecture i386
    fi
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-suggests \
        "${missing[@]}" </dev/null
}

# build DIR [cmake options...]
build() {
    local dir=$1
    shift
    if [ ! -f "$TOP/build/$dir/build.ninja" ]; then
        cmake -S "$TOP" -B "$TOP/build/$dir" -G Ninja "$@" >/dev/null
    fi
    log "building $dir"
    cmake --build "$TOP/build/$dir" -j "$JOBS"
}

build_windows() {
    build windows -DCMAKE_TOOLCHAIN_FILE="$TOP/cmake/toolchain-mingw-i686.cmake" \
        -DCMAKE_BUILD_TYPE=Release "$@"
}

# The Windows lane's private, quiet, 32-bit Wine prefix, with its server kept warm.
wine_env() {
    export WINEPREFIX="$TOP/build/windows/wineprefix"
    export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}

wine_start() {
    wine_env
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        log "creating Wine prefix"
        wineboot -i </dev/null >/dev/null 2>&1
        wineserver -w
    fi
    wineserver -p
    wine wineboot </dev/null >/dev/null 2>&1
}

wine_stop() {
    wine_env
    wineserver -k 2>/dev/null || true
}

# Runs the Windows lane's tests under Wine on a private X display.
windows_tests() {
    xvfb-run -a "$TOP/scripts/wine-ctest"
}

# Runs every benchmark of build/bench for a moment: a smoke run, not a measurement.
run_benchmarks_briefly() {
    local program
    for program in "$TOP"/build/bench/bench/bench_*; do
        [ -x "$program" ] || continue
        local output
        output=$("$program" --benchmark_min_time=0.001 2>&1) || {
            printf '%s\n' "$output" >&2
            log "benchmark failed: $program"
            return 1
        }
    done
}
