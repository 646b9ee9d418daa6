#!/usr/bin/env bash
# tools/jpeg2bmp's flags: a position and a screen convert at the scale the place needs, as
# djpeg -scale M/8 does; --compose makes the screen's picture; wrong flags are refused.
# Usage: jpeg2bmp.sh JPEG2BMP
set -euo pipefail
tool=$1
for t in convert cjpeg djpeg cmp od; do
  command -v "$t" >/dev/null || { echo "jpeg2bmp.sh: $t is missing (scripts/setup)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

convert -size 203x97 -seed 3 plasma:fractal -depth 8 "$work/in.ppm"
cjpeg -quality 90 -outfile "$work/in.jpg" "$work/in.ppm"

# The bitmaps agree but for the image size field, which djpeg leaves at 0.
same_as_djpeg() {
  local ours=$1
  shift
  djpeg -dct float "$@" -bmp -outfile "$work/theirs.bmp" "$work/in.jpg"
  cmp -s <(head -c 34 "$ours") <(head -c 34 "$work/theirs.bmp") &&
    cmp -s <(tail -c +39 "$ours") <(tail -c +39 "$work/theirs.bmp")
}
field() { od -An -t u4 -j "$2" -N 4 "$1" | tr -d ' '; }

# Fit on 100 x 100 is shown 100 x 48: 4/8 (102 x 49).
"$tool" --position fit --screen 100x100 "$work/in.jpg" "$work/fit.bmp"
same_as_djpeg "$work/fit.bmp" -scale 4/8 || fail "fit is not djpeg's 4/8"
# Flags in any order, for an 8-bit display: fill on 30 x 10 is shown 30 x 14, 2/8.
"$tool" --screen 30x10 --position FILL --depth 8 "$work/in.jpg" "$work/fill8.bmp"
same_as_djpeg "$work/fill8.bmp" -scale 2/8 -colors 236 -dither fs || fail "8-bit fill"
# Center decodes the whole picture, as no position does.
"$tool" --position center --screen 100x100 "$work/in.jpg" "$work/center.bmp"
"$tool" "$work/in.jpg" "$work/whole.bmp"
cmp -s "$work/center.bmp" "$work/whole.bmp" || fail "center is not the whole picture"
same_as_djpeg "$work/whole.bmp" || fail "the whole picture is not djpeg's"

# The screen's picture: 100 x 100, 24 bits; fit leaves black bands above and below the
# picture's 48 rows (26 rows above).
"$tool" --compose --position fit --screen 100x100 "$work/in.jpg" "$work/composed.bmp"
[ "$(field "$work/composed.bmp" 18)" = 100 ] && [ "$(field "$work/composed.bmp" 22)" = 100 ] ||
  fail "composed size"
[ "$(stat -c %s "$work/composed.bmp")" = $((54 + 100 * 300)) ] || fail "composed file size"
row() { od -An -t x1 -v -j $((54 + (99 - $2) * 300)) -N 300 "$1" | tr -d ' \n'; }
black=$(printf '0%.0s' $(seq 600))
[ "$(row "$work/composed.bmp" 0)" = "$black" ] || fail "top band is not black"
[ "$(row "$work/composed.bmp" 25)" = "$black" ] || fail "row 25 is not black"
[ "$(row "$work/composed.bmp" 26)" != "$black" ] || fail "the picture does not start at row 26"
[ "$(row "$work/composed.bmp" 73)" != "$black" ] || fail "the picture does not reach row 73"
[ "$(row "$work/composed.bmp" 74)" = "$black" ] || fail "bottom band is not black"

# Refused: a position without a screen and the reverse, an unknown position, an empty screen,
# --compose alone, a flag without its value, an unknown flag.
for args in "--position fill" "--screen 10x10" "--position diagonal --screen 10x10" \
  "--position fill --screen 0x10" "--position fill --screen 10x" "--compose" \
  "--position fit --screen 10x10 --depth" "--size 10x10"; do
  # shellcheck disable=SC2086
  status=0 && "$tool" $args "$work/in.jpg" "$work/refused.bmp" 2>/dev/null || status=$?
  [ "$status" = 2 ] || fail "$args: exit $status, not 2"
  [ ! -e "$work/refused.bmp" ] || fail "$args wrote a file"
done
echo "jpeg2bmp.sh: ok"
