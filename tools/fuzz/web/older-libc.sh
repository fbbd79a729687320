#!/usr/bin/env bash
# Makes Jazzer.js's fuzzer addon (@jazzer.js/fuzzer, built for Linux by its authors and shipped in
# the npm package) load on a C library older than the one it was linked on. Debian 12 has glibc
# 2.36 and GCC 12's libstdc++; the addon asks for glibc 2.38 and GCC 13's libstdc++ for three
# functions alone: C23's strtol and strtoul (which also read a "0b" prefix, which nothing that
# calls them here is given) and ios_base_library_init (GCC 13's way to start the standard
# streams, which GCC 12's library starts by itself). Where the addon loads as it is, this does
# nothing. Otherwise it marks the addon's need of those two library versions weak (so the loader
# no longer refuses it), builds a small library with the three functions into
# NODE_MODULES/.older-libc/, and checks that the addon then loads with every symbol bound;
# tools/fuzz.sh preloads that library (NODE_MODULES/.older-libc/preload names it). Needs python3
# and gcc; run by tools/fuzz.sh after npm has installed the packages.
# Usage: older-libc.sh NODE_MODULES
set -euo pipefail

modules=$(realpath "$1")
compat=$modules/.older-libc
addon=$modules/@jazzer.js/fuzzer/prebuilds/fuzzer-linux-x64.node
loads() {
    (cd "$modules/.." && env "$@" LD_BIND_NOW=1 node -e 'require("@jazzer.js/fuzzer")' 2>"$compat.log")
}

rm -rf "$compat"
loads && exit 0
mkdir -p "$compat"
[ -f "$addon" ] || { echo "older-libc: no $addon"; exit 1; }

# The versions of glibc and libstdc++ that the addon needs and Debian 12 has not, marked weak
# (VER_FLG_WEAK) in its table of needed versions, .gnu.version_r.
python3 - "$addon" GLIBC_2.38 GLIBCXX_3.4.32 <<'EOF'
import struct, sys

path, wanted = sys.argv[1], set(sys.argv[2:])
elf = bytearray(open(path, 'rb').read())
assert elf[:4] == b'\x7fELF' and elf[4] == 2 and elf[5] == 1, 'not a 64-bit little-endian ELF file'
section_offset, = struct.unpack_from('<Q', elf, 0x28)
section_size, section_count = struct.unpack_from('<HH', elf, 0x3a)
sections = [struct.unpack_from('<IIQQQQIIQQ', elf, section_offset + i * section_size) for i in range(section_count)]
marked = set()
for _, kind, _, _, offset, _, link, _, _, _ in sections:
    if kind != 0x6ffffffe:  # SHT_GNU_verneed
        continue
    strings = sections[link][4]
    name = lambda at: elf[strings + at:elf.index(0, strings + at)].decode()
    need = offset
    while True:
        _, count, _, aux, next_need = struct.unpack_from('<HHIII', elf, need)
        entry = need + aux
        for _ in range(count):
            _, flags, _, version, next_entry = struct.unpack_from('<IHHII', elf, entry)
            if name(version) in wanted:
                struct.pack_into('<H', elf, entry + 4, flags | 0x2)  # VER_FLG_WEAK
                marked.add(name(version))
            entry += next_entry
        if not next_need:
            break
        need += next_need
assert marked == wanted, f'the addon needs no {sorted(wanted - marked)}: another build than this was made for'
open(path, 'wb').write(elf)
EOF

cat >"$compat/older-libc.c" <<'EOF'
#include <stdlib.h>
long __isoc23_strtol(const char *text, char **end, int base) { return strtol(text, end, base); }
unsigned long __isoc23_strtoul(const char *text, char **end, int base) { return strtoul(text, end, base); }
void _ZSt21ios_base_library_initv(void) {}
EOF
gcc -shared -fPIC -O2 -o "$compat/older-libc.so" "$compat/older-libc.c"
if ! loads LD_PRELOAD="$compat/older-libc.so"; then
    echo "older-libc: the fuzzer addon does not load even so:"
    cat "$compat.log"
    exit 1
fi
echo "$compat/older-libc.so" >"$compat/preload"
echo "older-libc: the fuzzer addon loads on this C library with $compat/older-libc.so preloaded"
