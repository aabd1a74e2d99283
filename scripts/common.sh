# Shared by scripts/run and scripts/test: dependencies, the two lanes' builds, the Wine prefix.
set -euo pipefail

TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=${JOBS:-$(nproc)}

# Debian packages for both lanes, tests, benchmarks and the tool.
NATIVE_PACKAGES="build-essential cmake ninja-build clang clang-format libclang-rt-14-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    libcairo2-dev libpng-dev libfreetype-dev libfontconfig-dev pkg-config fonts-dejavu-core
    fonts-ipafont-gothic fonts-ipafont-mincho xfonts-base
    cups cups-client cups-filters libcups2-dev"
WINDOWS_PACKAGES="g++-mingw-w64-i686-posix g++-mingw-w64-i686-win32 binutils-mingw-w64-i686
    mingw-w64-i686-dev wine wine32:i386 xvfb xauth"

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
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-suggests \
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

# The thread sanitizer's lane: only the suites labelled "threads" and what they need.
build_tsan() {
    if [ ! -f "$TOP/build/tsan/build.ninja" ]; then
        cmake -S "$TOP" -B "$TOP/build/tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DTZ_TSAN=ON >/dev/null
    fi
    log "building tsan"
    cmake --build "$TOP/build/tsan" -j "$JOBS" --target threaded-tests
}

tsan_tests() {
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
        ctest --test-dir "$TOP/build/tsan" -j "$JOBS" -L threads --output-on-failure </dev/null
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

# The libFuzzer targets in build/fuzz: clang, the whole build instrumented for the fuzzer and the
# sanitizers, only the fuzz targets and what they link built.
build_fuzz() {
    local flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
    flags="$flags -fno-omit-frame-pointer"
    if [ ! -f "$TOP/build/fuzz/build.ninja" ]; then
        cmake -S "$TOP" -B "$TOP/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_FLAGS="$flags" \
            -DCMAKE_CXX_FLAGS="$flags" -DTZ_FUZZ=ON -DTZ_TESTS=OFF >/dev/null
    fi
    log "building fuzz"
    cmake --build "$TOP/build/fuzz" -j "$JOBS" --target fuzzers
}

# Runs every fuzz target of build/fuzz at once for FUZZ_SECONDS (60) on a copy of its seeds in
# fuzz/corpus/<target>/; what a failing run found is kept in build/fuzz/artifacts/.
run_fuzzers() {
    local seconds=${FUZZ_SECONDS:-60}
    local work="$TOP/build/fuzz/work" artifacts="$TOP/build/fuzz/artifacts"
    local name pids=() names=() status=0 i
    mkdir -p "$work" "$artifacts"
    while read -r name; do
        [ -n "$name" ] || continue
        mkdir -p "$work/$name"
        LSAN_OPTIONS="suppressions=$TOP/fuzz/lsan-suppressions.txt" \
            "$TOP/build/fuzz/fuzz/$name" -max_total_time="$seconds" -timeout=20 \
            -rss_limit_mb=2048 -artifact_prefix="$artifacts/$name-" \
            "$work/$name" "$TOP/fuzz/corpus/$name" >"$work/$name.log" 2>&1 </dev/null &
        pids+=($!)
        names+=("$name")
    done <"$TOP/build/fuzz/fuzzers.txt"
    for i in "${!pids[@]}"; do
        if ! wait "${pids[$i]}"; then
            tail -n 60 "$work/${names[$i]}.log" >&2
            log "fuzz target failed: ${names[$i]} (input in $artifacts)"
            status=1
        fi
    done
    return $status
}

# Runs every benchmark of build/bench for a moment: a smoke run, not a measurement.
run_benchmarks_briefly() {
    local program
    for program in "$TOP"/build/bench/bench/bench_*; do
        [ -x "$program" ] || continue
        local output
        output=$(TZ_BENCH_BRIEF=1 "$program" --benchmark_min_time=0.001 2>&1) || {
            printf '%s\n' "$output" >&2
            log "benchmark failed: $program"
            return 1
        }
    done
}
