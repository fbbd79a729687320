#!/usr/bin/env bash
# The project's C++ and C sources are as clang-format (Debian 12's, which the set-up installs)
# writes them with the repository's .clang-format: each file that is not is named with the
# first lines clang-format would change. Build folders are left out.
# Usage: check-format.sh SOURCE-DIR
set -euo pipefail

root=$1
source "$root/tools/lib/report.sh"
command -v clang-format >/dev/null || fail "clang-format not found: tools/setup.sh installs it"

count=0
while IFS= read -r -d '' file; do
    count=$((count + 1))
    if ! output=$(clang-format --dry-run --Werror --style=file "$file" 2>&1); then
        fail_later "${file#"$root"/} is not formatted (clang-format -i ${file#"$root"/}):"
        head -n 6 <<<"$output" | sed 's/^/    /' >&2
    fi
done < <(find "$root/src" "$root/tools" "$root/bench" "$root/platform" "$root/tests" \
    -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.c' -o -name '*.h' \) -print0 | sort -z)
[ "$count" -gt 0 ] || fail "no C++ source found under $root"
finish
ok "$count files as clang-format writes them"
