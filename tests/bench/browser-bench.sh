# What the checks of the browser benchmarks share (check-playground.sh, check-web-start.sh,
# check-web-ratio.sh): a benchmark's quick run into a page folder that holds the committed data of
# every benchmark, its own older figures among them, and the check that its section then stands
# once in the page written anew, with the others kept. Source it after tools/lib/report.sh.

# run_quick_benchmark <source dir> <out dir> <script> [arguments...]: runs bench/<script> -q into
# the out dir, or fails with its output; sets page, the page it wrote.
run_quick_benchmark() {
    local source_dir=$1 out=$2 script=$3 status=0
    shift 3
    rm -rf "$out" && mkdir -p "$out"
    cp -r "$source_dir/docs/benchmarks" "$out/"
    node "$source_dir/bench/$script" -q -o "$out" "$@" >"$out/run.log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        cat "$out/run.log" >&2
        fail "bench/$script -q ended with status $status"
    fi
    page=$out/benchmarks.md
}

# expect_section_once <heading> <mark of the quick run> <before | after> <other heading>: the
# section once, with the quick run's figures in place of the older ones, on the right side of
# the other section, and the page's first sections (bench/run.sh's) kept.
expect_section_once() {
    local heading=$1 mark=$2 side=$3 other=$4 at other_at placed=no
    at=$(grep -nxF "$heading" "$page" | head -1 | cut -d: -f1)
    other_at=$(grep -nxF "$other" "$page" | head -1 | cut -d: -f1)
    if [ -n "$at" ] && [ -n "$other_at" ]; then
        [ "$side" = before ] && [ "$at" -lt "$other_at" ] && placed=yes
        [ "$side" = after ] && [ "$at" -gt "$other_at" ] && placed=yes
    fi
    [ "$placed" = yes ] && [ "$(grep -cxF "$heading" "$page")" -eq 1 ] && grep -qF "$mark" "$page" &&
        grep -q '^Made by `bench/run.sh`' "$page" ||
        fail "the page does not hold the new section once, in place of the older one, $side \"$other\" ($page)"
    ok "the section replaces the older one, $side \"$other\", the rest kept"
}
