#!/usr/bin/env bash
# One job in the emulated i386 PC (scripts/vm32): the shipped 32-bit tapesto.exe, taken out
# of the release archive, under 32-bit Wine.
# Usage: job.sh JOB ARCHIVE_DIR PROBE_EXE JPEG2BMP BUILD_DIR
#   JOB          exit_argument, tray_menu or unit_tests (tests/vm32/guest/JOB.sh)
#   ARCHIVE_DIR  where tests/release/archive.sh made and unpacked the release archive
#   PROBE_EXE    the 32-bit tapesto_e2e_probe.exe
#   JPEG2BMP     the host build's jpeg2bmp, which converts as tapesto does
#   BUILD_DIR    the win32 build, for its test programs
# What the job left (its log, screenshots, files) is kept in build/vm32/results/JOB.
set -euo pipefail
job=$1 archive_dir=$2 probe_exe=$3 jpeg2bmp=$4 build_dir=$5
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

# archive.sh unpacked the archive there: this is the exe a user unzips.
exe=$archive_dir/unpacked/tapesto/tapesto.exe
[ -f "$exe" ] || fail "no tapesto.exe unpacked from the release archive in $archive_dir"
out=$root/build/vm32/results/$job
rm -rf "$out"
mkdir -p "$root/build/vm32"
jobdir=$(mktemp -d "$root/build/vm32/job.XXXXXX")
trap 'rm -rf "$jobdir"' EXIT
cp "$here/guest/lib.sh" "$jobdir/lib.sh"
cp "$here/guest/$job.sh" "$jobdir/job.sh"
cp "$exe" "$jobdir/tapesto.exe"
cp "$probe_exe" "$jobdir/probe.exe"
# The images: bitmaps of one colour each, and a JPEG with detail for the noon slot.
colours=(red green blue black)
for n in 1 3 4; do convert -size 32x24 "xc:${colours[$((n - 1))]}" "BMP3:$jobdir/slot$n.bmp"; done
convert -size 96x64 gradient:orange-navy -quality 85 "$jobdir/slot2.jpg"
if [ "$job" = exit_argument ]; then
  # A 2:1 PNG with a transparent corner, and a 2:1 photo larger than the screen.
  convert -size 3200x1600 gradient:'#1e6fff-#ffd27f' -fill '#ff3030' -draw 'circle 1600,800 1600,440' \
    -quality 92 "$jobdir/wide.jpg"
  convert -size 400x200 gradient:'#20c020-#c02020' -alpha set -region 40x40+0+0 -alpha transparent \
    "$jobdir/wide.png"
  # A settings file in UTF-16 LE with a byte-order mark for a name outside code page 932.
  { printf '\xff\xfe'; printf '[Bmp2]\r\nfile=夕焼け 한.jpe\r\nTile=0\r\nStretch=0\r\n' |
    iconv -f UTF-8 -t UTF-16LE; } >"$jobdir/unicode.ini"
fi
if [ "$job" = unit_tests ]; then
  mkdir -p "$jobdir/build/tests" "$jobdir/build/app"
  # The test programs and the DLLs they load (one is planted beside them on purpose).
  cp "$build_dir"/tests/*.exe "$build_dir"/tests/*.dll "$jobdir/build/tests/"
  cp "$build_dir/app/tapesto.exe" "$jobdir/build/app/"
fi

echo "== $job in the i386 machine"
set +e
# A job takes one to three minutes on an idle machine; the emulation slows down as much as
# the host is loaded, so the bound is generous.
"$root/scripts/vm32" run "$jobdir" "$out" 1200
status=$?
set -e
[ -f "$out/log" ] && cat "$out/log"
shots=$(cd "$out" 2>/dev/null && ls ./*.png 2>/dev/null | tr "\n" " " || true)
[ -z "$shots" ] || echo "screenshots in $out: $shots"
[ -f "$out/seconds" ] && echo "the job took $(cat "$out/seconds") s inside the machine"
[ "$status" = 0 ] || fail "$job in the i386 machine (status $status; last step: $(sed -n 's/^step: //p' "$out/console.log" 2>/dev/null | tail -n1 | tr -d '\r'))"

if [ "$job" = exit_argument ]; then
  # Wine reports a 24-bit X screen as 32 bits per pixel.
  "$jpeg2bmp" --depth 32 "$jobdir/slot2.jpg" "$jobdir/expected.bmp"
  for bitmap in tapesto.bmp tapesto-unicode.bmp; do
    cmp -s "$out/$bitmap" "$jobdir/expected.bmp" ||
      fail "$bitmap differs from jpeg2bmp's conversion of the same JPEG"
    echo "ok: $bitmap is byte for byte jpeg2bmp's conversion ($(stat -c %s "$out/$bitmap") bytes)"
  done
  # Filled by Windows 10 itself: the photo at 4/8, 1600x800, the smallest of libjpeg's scales
  # that covers 1024x768 (3/8, 1200x600, would not).
  "$jpeg2bmp" --depth 32 --position fill --screen 1024x768 "$jobdir/wide.jpg" "$jobdir/fill.bmp"
  cmp -s "$out/fill-jpeg.bmp" "$jobdir/fill.bmp" ||
    fail "the filled photo differs from jpeg2bmp's conversion for a 1024x768 screen"
  [ "$(identify -format '%wx%h' "$out/fill-jpeg.bmp")" = 1600x800 ] ||
    fail "the filled photo is $(identify -format '%wx%h' "$out/fill-jpeg.bmp"), not 4/8 of it"
  echo "ok: the filled photo is 4/8 of it, byte for byte jpeg2bmp's"
  # Fitted under XP: the screen's picture, the background colour above and below the picture.
  [ "$(identify -format '%wx%h' "$out/fit-png.bmp")" = 1024x768 ] ||
    fail "the fitted PNG is $(identify -format '%wx%h' "$out/fit-png.bmp"), not the screen's 1024x768"
  [ "$(convert "$out/fit-png.bmp" -format '%[pixel:p{512,10}]' info:)" = 'srgb(40,60,90)' ] ||
    fail "the fitted PNG has no background colour above it"
  [ "$(convert "$out/fit-png.bmp" -format '%[pixel:p{5,135}]' info:)" = 'srgb(40,60,90)' ] ||
    fail "the PNG's transparent corner is not the background colour"
  echo "ok: the fitted PNG is the screen's picture, the background colour around and through it"
fi
echo "ok: $job"
