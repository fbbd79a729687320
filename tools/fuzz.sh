#!/usr/bin/env bash
# Fuzzes what the demo loads from files it does not control (tools/fuzz/): builds the fuzz
# targets with Debian's clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, on
# GLFW and raylib built so too (once, into the dependency cache), then runs each target for
# SECONDS from its committed corpus (tools/fuzz/corpus/), the track with the MP3 dictionary.
# A finding (a sanitizer report, a failed check, a hang, a leak, memory beyond the limit) stops
# that target's run with the input saved, and the script fails, saying where the input is.
# The build is the fuzz preset's. Needs what tools/setup.sh installs (clang,
# libclang-rt-14-dev, llvm) and tools/lib/deps.sh needs.
# Usage: tools/fuzz.sh [-o OUT] [-t TARGET] [--build-only | --no-build] [SECONDS]
#   OUT     where each target's run keeps the inputs it found, its log and any finding
#           (default runs/ in the fuzz preset's build folder)
#   TARGET  track, scene or convert (default all three, one after the other)
#   SECONDS of fuzzing per target (default 10)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/args.sh"
build=$(preset_folder fuzz)
out=""
targets=(track scene convert)
mode="build-and-run"
seconds=10
while [ $# -gt 0 ]; do
    case $1 in
    -o) out=$(realpath -m "$2"); shift 2 ;;
    -t) targets=("$2"); shift 2 ;;
    --build-only) mode=build; shift ;;
    --no-build) mode=run; shift ;;
    -h | --help) usage; exit 0 ;;
    [0-9]*) seconds=$1; shift ;;
    *) echo "fuzz: unknown argument $1" >&2; usage >&2; exit 2 ;;
    esac
done
out=${out:-$build/runs}
fuzz_dir=$root/tools/fuzz

# The instrumentation of GLFW and raylib for the fuzz build, as CMakeLists.txt gives the project's
# code: libFuzzer's coverage, and undefined behaviour that stops the program like a memory error,
# so it counts as a finding; less the checks tools/fuzz/ubsan-ignore.txt leaves out, and why.
readonly fuzz_flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined \
-fsanitize-ignorelist=$fuzz_dir/ubsan-ignore.txt -fno-omit-frame-pointer -g"
# Stack traces for undefined behaviour too.
export UBSAN_OPTIONS=print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}

# Sets deps_prefix: GLFW (X11 only: the targets open no window, they only link it) and raylib,
# with the patches every raylib build gets, built with clang and the fuzz instrumentation, in a
# cache folder named by their versions, clang's, and a hash of the instrumentation; the link
# "linux-fuzz" names it for the "fuzz" preset.
build_fuzz_raylib() {
    local flags_hash
    source "$root/tools/lib/deps.sh"
    deps_fetch_sources
    flags_hash=$({ echo "$fuzz_flags"; cat "$fuzz_dir/ubsan-ignore.txt"; } | sed "s|$root|ROOT|g" | sha256sum | cut -c1-8)
    deps_prefix="$deps_cache/$deps_variant-linux-fuzz-clang-$(clang -dumpversion)-$flags_hash"
    deps_variant_ready "$deps_prefix" ||
        deps_build_glfw_raylib "$deps_prefix" "$deps_glfw_src" -DCMAKE_C_COMPILER=clang \
            -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_FLAGS="$fuzz_flags" -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG" \
            -DGLFW_BUILD_WAYLAND=OFF -DGLFW_BUILD_X11=ON >&2
    ln -sfn "$(basename "$deps_prefix")" "$deps_cache/linux-fuzz"
}

build_targets() {
    build_fuzz_raylib
    export MORVASK_DEPS_CACHE=$deps_cache
    (cd "$root" && cmake --preset fuzz && cmake --build "$build" --target "${targets[@]/#/fuzz_}" -j2) >&2
}

# run_target <target>: fuzzes it for $seconds; status 1 on a finding.
run_target() {
    local target=$1 program=$build/tools/fuzz/fuzz_$1 run=$out/$1 status=0 options=() corpora=("$fuzz_dir/corpus/$1")
    rm -rf "$run/finding"
    mkdir -p "$run/found" "$run/finding"
    case $target in
    track) options=(-dict="$fuzz_dir/mp3.dict" -max_len=16384) ;;
    scene) options=(-max_len=8192) ;;
    # The converter from its own corpus and the scenes'.
    convert) options=(-dict="$fuzz_dir/glsl.dict" -max_len=8192) corpora+=("$fuzz_dir/corpus/scene") ;;
    esac
    echo "fuzz: $target for $seconds s (log: $run/log)"
    # New inputs go into the run's own folder, the first one named; the committed corpus is
    # only read. A single input may take 10 s and 2 GB before it counts as a finding.
    TIMEFORMAT="fuzz: $target: %U s user and %S s system CPU time"
    time "$program" "${options[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$run/finding/" "$run/found" "${corpora[@]}" \
        >"$run/log" 2>&1 || status=$?
    grep -E '^#[0-9]+[[:space:]]+DONE|^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' "$run/log" |
        sed "s/^/fuzz: $target: /" || true
    if [ "$status" -ne 0 ]; then
        echo "fuzz: $target: FINDING (status $status); the end of its report:" >&2
        grep -v '^#[0-9]' "$run/log" | tail -n 40 >&2
        local input
        for input in "$run/finding"/*; do
            [ -e "$input" ] || continue
            echo "fuzz: $target: the input is saved as $input; replay it with" \
                "$program $input, or the sanitizer build's ${target}_replay" >&2
        done
        return 1
    fi
}

case $mode in
build | build-and-run) build_targets ;;
esac
[ "$mode" != build ] || exit 0
for target in "${targets[@]}"; do
    [ -x "$build/tools/fuzz/fuzz_$target" ] ||
        { echo "fuzz: no fuzz_$target in $build: build it first (tools/fuzz.sh --build-only)" >&2; exit 2; }
done

failures=0
for target in "${targets[@]}"; do
    run_target "$target" || failures=$((failures + 1))
done
[ "$failures" -eq 0 ] || { echo "fuzz: $failures target(s) with a finding" >&2; exit 1; }
echo "fuzz: no finding"
