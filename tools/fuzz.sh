#!/usr/bin/env bash
# Fuzzes what reads input the demo and its pages do not control (tools/fuzz/): the track and the
# scenes, built with Debian's clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer on
# GLFW and raylib built so too (once, into the dependency cache); and the web pages' link reader
# and conversion of scenes to GLSL ES, with Jazzer.js (npm, pinned by tools/fuzz/web's lock file).
# Each target runs for SECONDS in WORKERS processes that share what they find, from its seed corpus:
# the committed one (tools/fuzz/corpus/) and what the build makes from the project's own scenes and
# the link tests' table. A finding (a sanitizer report, a failed check, a thrown error, a hang, a
# leak, memory beyond the limit) stops that worker with the input saved, and the script fails,
# saying where the input is. The build is the fuzz preset's. Building, it sets up what it needs
# first: the build and fuzz groups of the package list (tools/lib/packages.sh: clang,
# libclang-rt-14-dev, llvm), node and npm, and Jazzer.js.
# Usage: tools/fuzz.sh [-o OUT] [-t TARGET]... [-w WORKERS] [--build-only | --no-build] [SECONDS]
#   OUT      where each target's run keeps the inputs it found, its logs and any finding
#            (default runs/ in the fuzz preset's build folder)
#   TARGET   track, scene, convert, link or webgl (default all, one after the other)
#   WORKERS  processes per target, 1 to 64 (default 1)
#   SECONDS  of fuzzing per target (default 10)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/args.sh"
source "$root/tools/lib/ready.sh"
build=$(preset_folder fuzz)
fuzz_dir=$root/tools/fuzz
web_dir=$fuzz_dir/web
# Where npm installs Jazzer.js for the JavaScript targets: the fuzz build's own folder.
web_fuzzer=$build/web-fuzzer
jazzer=$web_fuzzer/node_modules/.bin/jazzer
# The libFuzzer programs built here, and the JavaScript targets Jazzer.js runs (tools/fuzz/web).
native_targets=(track scene convert)
web_targets=(link webgl)
out=""
targets=()
workers=1
mode="build-and-run"
seconds=10
while [ $# -gt 0 ]; do
    case $1 in
    -o) out=$(realpath -m "$2"); shift 2 ;;
    -t) targets+=("$2"); shift 2 ;;
    -w) is_whole_in "${2:-}" 1 64 || bad_argument "-w takes 1 to 64 workers"; workers=$2; shift 2 ;;
    --build-only) mode=build; shift ;;
    --no-build) mode=run; shift ;;
    -h | --help) usage; exit 0 ;;
    [0-9]*) seconds=$1; shift ;;
    *) echo "fuzz: unknown argument $1" >&2; usage >&2; exit 2 ;;
    esac
done
[ ${#targets[@]} -gt 0 ] || targets=("${native_targets[@]}" "${web_targets[@]}")
for target in "${targets[@]}"; do
    [[ " ${native_targets[*]} ${web_targets[*]} " == *" $target "* ]] || bad_argument "no target $target"
done
out=${out:-$build/runs}
corpus=$build/corpus

# The instrumentation of GLFW and raylib for the fuzz build, as CMakeLists.txt gives the project's
# code: libFuzzer's coverage, and undefined behaviour that stops the program like a memory error,
# so it counts as a finding; less the checks tools/fuzz/ubsan-ignore.txt leaves out and the
# coverage tools/fuzz/coverage-ignore.txt leaves out, and why.
readonly fuzz_flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined \
-fsanitize-ignorelist=$fuzz_dir/ubsan-ignore.txt -fsanitize-coverage-ignorelist=$fuzz_dir/coverage-ignore.txt \
-fno-omit-frame-pointer -g"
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
    flags_hash=$({ echo "$fuzz_flags"; cat "$fuzz_dir/ubsan-ignore.txt" "$fuzz_dir/coverage-ignore.txt"; } |
        sed "s|$root|ROOT|g" | sha256sum | cut -c1-8)
    deps_prefix="$deps_cache/$deps_variant-linux-fuzz-clang-$(clang -dumpversion)-$flags_hash"
    deps_variant_ready "$deps_prefix" ||
        deps_build_glfw_raylib "$deps_prefix" "$deps_glfw_src" -DCMAKE_C_COMPILER=clang \
            -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_FLAGS="$fuzz_flags" -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG" \
            -DGLFW_BUILD_WAYLAND=OFF -DGLFW_BUILD_X11=ON >&2
    ln -sfn "$(basename "$deps_prefix")" "$deps_cache/linux-fuzz"
}

build_native_targets() {
    build_fuzz_raylib
    export MORVASK_DEPS_CACHE=$deps_cache
    (cd "$root" && cmake --preset fuzz && cmake --build "$build" --target "${native_targets[@]/#/fuzz_}" -j2) >&2
}

# Jazzer.js and what it needs, as tools/fuzz/web's lock file pins them, installed into the build
# folder again only when the lock file changes; then made to load on an older C library than its
# own (web/older-libc.sh).
install_web_fuzzer() {
    ready_npm_packages "$web_dir" "$web_fuzzer"
    bash "$web_dir/older-libc.sh" "$web_fuzzer/node_modules" >&2
}

# The seed corpus of each target in the build folder: the committed inputs, the demo's scenes and
# the tests' (each also with CRLF line ends) for the scene target and the conversion for WebGL, and the link
# tests' table for the link reader (web/make-link-seeds.mjs).
build_corpus() {
    local scene name
    rm -rf "$corpus"
    mkdir -p "$corpus"
    cp -r "$fuzz_dir/corpus/track" "$fuzz_dir/corpus/scene" "$fuzz_dir/corpus/convert" "$corpus/"
    for scene in "$root"/assets/*.fs $(find "$root/tests" -name '*.fs' | sort); do
        name=$(realpath --relative-to="$root" "$scene" | tr / -)
        cp "$scene" "$corpus/scene/$name"
        sed 's/$/\r/' "$scene" >"$corpus/scene/crlf-$name"
    done
    # The converter reads scenes too: its own table and every scene above.
    cp "$corpus/scene"/* "$corpus/convert/"
    mkdir -p "$corpus/link"
    node "$web_dir/make-link-seeds.mjs" "$corpus/link" >&2
    echo "fuzz: seed corpus in $corpus: $(for t in track scene convert link; do
        echo -n "$t $(find "$corpus/$t" -type f | wc -l), "; done | sed 's/, $//') inputs" >&2
}

# The seed corpus each target starts from: the conversion for WebGL reads scenes, as the scene target does.
seeds_of() {
    case $1 in
    webgl) echo "$corpus/scene" ;;
    *) echo "$corpus/$1" ;;
    esac
}

# worker_command <target>: sets command, the program and its options before libFuzzer's own.
# Inputs are at most 16 KiB: a few seconds of MP3, a scene larger than the demo's, a long link.
worker_command() {
    case $1 in
    track) command=("$build/tools/fuzz/fuzz_track" -dict="$fuzz_dir/mp3.dict") ;;
    scene) command=("$build/tools/fuzz/fuzz_scene") ;;
    convert) command=("$build/tools/fuzz/fuzz_convert" -dict="$fuzz_dir/glsl.dict") ;;
    link | webgl)
        command=()
        [ ! -f "$web_fuzzer/node_modules/.older-libc/preload" ] ||
            command=(env "LD_PRELOAD=$(cat "$web_fuzzer/node_modules/.older-libc/preload")")
        # Coverage is counted in the pages' modules; for the conversion, a line of code or two
        # that gives every input the same coverage, in the target's check of it too, so that
        # inputs with other kinds of lines are kept. The conversion is synchronous.
        command+=("$jazzer" "$web_dir/$1_fuzz.mjs" --includes platform/web/
            --timeout=10000)
        [ "$1" != webgl ] || command+=(--includes tools/fuzz/web/webgl_fuzz.mjs --sync)
        command+=(--)
        ;;
    esac
    command+=(-max_len=16384)
}

# stop_workers <pid>...: asks them to stop, then, after 5 s, makes them (a JavaScript target may
# not hear the request while it runs).
stop_workers() {
    local wait pid alive
    kill "$@" 2>/dev/null || true
    for wait in $(seq 10); do
        alive=()
        for pid; do ! kill -0 "$pid" 2>/dev/null || alive+=("$pid"); done
        [ ${#alive[@]} -gt 0 ] || return 0
        sleep 0.5
    done
    kill -KILL "${alive[@]}" 2>/dev/null || true
}

# run_target <target>: fuzzes it for $seconds in $workers processes, which share the folder of
# inputs found; status 1 on a finding.
run_target() {
    local target=$1 run=$out/$1 seeds status=0 pids=() i command
    seeds=$(seeds_of "$target")
    rm -rf "$run/finding" "$run"/log*
    mkdir -p "$run/found" "$run/finding"
    worker_command "$target"
    echo "fuzz: $target for $seconds s in $workers worker(s) (logs: $run/log.*)"
    # Stopped from outside, the script stops its workers and says so: no finding.
    trap 'stop_workers "${pids[@]}"; echo "fuzz: $target: stopped before its time" >&2; exit 130' INT TERM
    # New inputs go into the run's own folder, the first one named; the seed corpus is only read,
    # and each seed is kept to be mutated, whatever its coverage: the real scenes and links.
    # A single input may take 10 s and 2 GB before it counts as a finding.
    TIMEFORMAT="fuzz: $target: %U s user and %S s system CPU time"
    time {
        for i in $(seq "$workers"); do
            "${command[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -keep_seed=1 -print_final_stats=1 \
                -artifact_prefix="$run/finding/$i-" "$run/found" "$seeds" >"$run/log.$i" 2>&1 &
            pids+=($!)
        done
        for i in "${!pids[@]}"; do
            wait "${pids[$i]}" || { echo "fuzz: $target: worker $((i + 1)) ended with status $?" >&2; status=1; }
        done
    }
    trap - INT TERM
    report_run "$target" "$run"
    if [ "$status" -ne 0 ]; then
        echo "fuzz: $target: FINDING; the end of its report:" >&2
        for i in $(seq "$workers"); do
            grep -q -E 'ERROR|Error|failed|==[0-9]+==|crash|deadly' "$run/log.$i" || continue
            grep -v -E '^#[0-9]|^INFO: ' "$run/log.$i" | tail -n 40 >&2
            break
        done
        local input
        for input in "$run/finding"/*; do
            [ -e "$input" ] || continue
            echo "fuzz: $target: the input is saved as $input; replay it with" \
                "${command[*]} $input" >&2
            [ ! -x "$build/tools/fuzz/fuzz_$target" ] ||
                echo "fuzz: $target: or with the sanitizer build's tools/fuzz/${target}_replay $input" >&2
        done
        return 1
    fi
}

# report_run <target> <run folder>: the run's figures from its workers' logs: inputs run (all
# workers), and libFuzzer's coverage (edges "cov", features "ft") once the seeds were read and at
# the end (the most any worker reached: each reads what the others find).
report_run() {
    local target=$1 run=$2
    awk -v target="$target" '
        FNR == 1 { if (last_cov > cov) { cov = last_cov; ft = last_ft } last_cov = 0 }
        /^stat::number_of_executed_units:/ { runs += $2 }
        /^stat::peak_rss_mb:/ { if ($2 > rss) rss = $2 }
        /^#[0-9]+[[:space:]]+INITED/ { if (!inited) { start = $4 " / " $6; inited = 1 } }
        /^#[0-9]+[[:space:]]+(INITED|DONE|NEW|REDUCE|pulse)/ { last_cov = $4; last_ft = $6 }
        END {
            if (last_cov > cov) { cov = last_cov; ft = last_ft }
            printf "fuzz: %s: %d inputs run; coverage (edges / features) %s at start, %d / %s at end; " \
                "peak memory %d MB (one worker)\n", target, runs, start, cov, ft, rss
        }' "$run"/log.*
    echo "fuzz: $target: $(find "$run/found" -type f | wc -l) inputs kept in $run/found"
}

case $mode in
build | build-and-run)
    ready_packages build fuzz node
    build_native_targets
    install_web_fuzzer
    build_corpus
    ;;
esac
[ "$mode" != build ] || exit 0
for target in "${targets[@]}"; do
    if [[ " ${native_targets[*]} " == *" $target "* ]]; then
        [ -x "$build/tools/fuzz/fuzz_$target" ] ||
            { echo "fuzz: no fuzz_$target in $build: build it first (tools/fuzz.sh --build-only)" >&2; exit 2; }
    else
        [ -x "$jazzer" ] ||
            { echo "fuzz: Jazzer.js not installed: run tools/fuzz.sh --build-only first" >&2; exit 2; }
    fi
    [ -d "$(seeds_of "$target")" ] ||
        { echo "fuzz: no seed corpus in $corpus: run tools/fuzz.sh --build-only first" >&2; exit 2; }
done

failures=0
for target in "${targets[@]}"; do
    run_target "$target" || failures=$((failures + 1))
done
[ "$failures" -eq 0 ] || { echo "fuzz: $failures target(s) with a finding" >&2; exit 1; }
echo "fuzz: no finding"
