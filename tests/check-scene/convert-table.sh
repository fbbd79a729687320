#!/usr/bin/env bash
# The converter on its table (convert/): each source, in one convention of another shader site,
# converted by tools/convert-scene.sh, which names the convention; compiled by glslang and by Mesa
# and drawn at two times, where each picture must be the very picture of its twin written by hand
# as a scene of ours (NAME.ours.fs), and the two times must differ; a line broken on purpose after
# the author's last is named by its own number in both compilers' messages. Then the checker:
# every converted scene passes without a warning, the frame of the cut included, and on each
# source it names the convention and the command that converts it; and the preview, on a folder
# whose first scene is a source that does not compile as it stands, says the same sentence.
# Usage: convert-table.sh CHECKOUT PRESET SCENE-STILL SCENE-RULES MORVASK-PREVIEW WORK
set -euo pipefail

checkout=$1
preset=$2
scene_still=$3
scene_rules=$4
preview=$(realpath "$5")
work=$6
here=$(cd "$(dirname "$0")" && pwd)
source "$checkout/tools/lib/demo.sh"
demo_session_begin "$work"

readonly size=(160 90)
readonly times=(0.5 7.25)
readonly broken_line="float broken = undefinedName;"

# source | what tools/convert-scene.sh must name of its convention
rows=(
    "mainimage | mainImage in place of main; iResolution as a vec3; no #version"
    "mainimage-es | mainImage in place of main; iResolution as a vec3; GLSL ES 3.00 (#version 300 es); iMouse, iFrame and iTimeDelta, which the demo does not have"
    "es-main | GLSL ES 3.00 (#version 300 es); the uniforms time and resolution"
    "old-glsl | no #version; gl_FragColor in place of an out vec4; texture2D in place of texture; the uniforms time, resolution and mouse"
    "es100-u | GLSL ES 1.00 (#version 100); gl_FragColor in place of an out vec4; the uniforms u_time and u_resolution"
)

# still <scene> <time> <png>: the picture Mesa draws, or the renderer's messages on failure.
still() {
    "$scene_still" "$1" "${size[@]}" "$2" "$3" >"$3.log" 2>&1 || { cat "$3.log"; return 1; }
}

converted=()
sources=()
for row in "${rows[@]}"; do
    IFS='|' read -r name convention <<<"$row"
    name=$(xargs <<<"$name")
    convention=$(sed 's/^ *//; s/ *$//' <<<"$convention")
    source=$here/convert/$name.fs
    twin=$here/convert/$name.ours.fs
    scene=$work/$name.fs
    sources+=("$source")
    said=$(bash "$checkout/tools/convert-scene.sh" -p "$preset" "$source" "$scene" 2>&1) ||
        { fail_later "$name: not converted: $said"; continue; }
    converted+=("$scene")
    grep -qF -- "($convention)" <<<"$said" || fail_later "$name: the convention was not named as ($convention): $said"
    messages=$(glslangValidator -S frag "$scene" 2>&1) || fail_later "$name: glslang refuses it: $messages"

    pictures=()
    for time in "${times[@]}"; do
        still "$scene" "$time" "$work/$name-$time.png" || { fail_later "$name: Mesa refuses it at $time s"; continue; }
        still "$twin" "$time" "$work/$name-$time.ours.png" || { fail_later "$name: Mesa refuses its twin"; continue; }
        pictures+=("$work/$name-$time.png")
        cmp -s "$work/$name-$time.png" "$work/$name-$time.ours.png" ||
            fail_later "$name: at $time s its picture is not its twin's ($work/$name-$time.png)"
    done
    [ "${#pictures[@]}" -ne 2 ] || ! cmp -s "${pictures[@]}" || fail_later "$name: the same picture at both times"

    # A line broken on purpose after the author's last: both compilers name its own number.
    line=$(($(wc -l <"$source") + 1))
    { cat "$source"; echo "$broken_line"; } >"$work/$name-broken.src.fs"
    bash "$checkout/tools/convert-scene.sh" -p "$preset" "$work/$name-broken.src.fs" "$work/$name-broken.fs" 2>/dev/null
    glslang=$(glslangValidator -S frag "$work/$name-broken.fs" 2>&1) || true
    grep -qE "ERROR: ([^ ]*:)?$line: 'undefinedName'" <<<"$glslang" ||
        fail_later "$name: glslang did not name line $line: $glslang"
    mesa=$("$scene_still" "$work/$name-broken.fs" "${size[@]}" 1 2>&1) || true
    grep -qE "0:$line\([0-9]+\): error: .undefinedName' undeclared" <<<"$mesa" ||
        fail_later "$name: Mesa did not name line $line: $mesa"
    ok "$name: converted ($convention), compiled and drawn as its twin; a broken line $line named as such"
done

# The checker: the converted scenes fit and without a warning; on the sources, the convention
# and the command.
status=0
checked=$(bash "$checkout/tools/check-scene.sh" -p "$preset" "${converted[@]}" 2>&1) || status=$?
echo "$checked" >"$work/checked-converted.log"
if [ "$status" -ne 0 ] || grep -q "warning(s) above" <<<"$checked"; then
    fail_later "the checker does not pass every converted scene without a warning: $(grep -vE '^  ok' <<<"$checked")"
else
    ok "the checker passes the ${#converted[@]} converted scenes without a warning, the frame of the cut included"
fi
checked=$(bash "$checkout/tools/check-scene.sh" -p "$preset" "${sources[@]}" 2>&1) || true
echo "$checked" >"$work/checked-sources.log"
for source in "${sources[@]}"; do
    sentence=$("$scene_rules" "$source" | awk -F'\t' '/shader site/ { print $2 }')
    command="to convert it: tools/convert-scene.sh $(printf '%q %q' "$source" "${source%.fs}-converted.fs")"
    if [ -z "$sentence" ] || ! grep -qF -- "$sentence" <<<"$checked" || ! grep -qF -- "$command" <<<"$checked"; then
        fail_later "$(basename "$source"): the checker did not say \"$sentence\" and \"$command\""
    fi
done
ok "the checker names the convention of each source and the command that converts it"

# The preview, whose first scene is a mainImage scene as written: the same sentence, with the
# compiler's messages.
folder=$work/preview
mkdir -p "$folder"
cp "$here/convert/mainimage.fs" "$folder/beam2.fs"
cp "$checkout/assets/beam3.fs" "$folder/beam3.fs"
sentence=$("$scene_rules" "$folder/beam2.fs" | awk -F'\t' '/shader site/ { print $2 }')
demo_start "$preview" "$folder" "$folder/preview.log" "$folder"
# It reports each scene it loads on standard error, the second one last.
session_wait_for "the preview's second scene" 600 grep -q "beam3.fs compiled and linked" "$folder/preview.log.stderr" ||
    fail "the preview did not load its scenes: $(cat "$folder/preview.log.stderr")"
demo_stop
grep -qF -- "$folder/beam2.fs $sentence" "$folder/preview.log.stderr" ||
    fail_later "the preview did not say \"$sentence\": $(cat "$folder/preview.log.stderr")"
ok "the preview says \"$sentence\""
finish
