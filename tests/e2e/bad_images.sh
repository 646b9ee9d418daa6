#!/usr/bin/env bash
# Image paths that are no images, with "-EXIT": a path through "..", a folder, a JPEG of
# 0 bytes, one whose small header claims 65500 x 65500 pixels and one with more scans than
# any encoder writes. A path that names a file is applied as it is; a folder is named in an
# error box as a missing picture is; each bad JPEG shows its error box, the program stays, nothing reaches the registry and
# no tapesto.bmp is left. Then the bitmaps that are none (empty, text, a JPEG named .bmp)
# and a path longer than Windows' file calls take: each is named in an error box, and
# nothing is written or deleted.
source "$(dirname "$0")/lib.sh"
setup_all 20:00  # the night slot
source "$(dirname "$0")/bad_input.sh"

# Points the night slot at the given Windows path.
night_slot() {
  python3 - "$prog/tapesto.ini" "$1" <<'PY'
import sys
path, value = sys.argv[1], sys.argv[2].encode()
lines = open(path, "rb").read().split(b"\r\n")
at = lines.index(b"[Bmp4]") + 1
assert lines[at].startswith(b"file=")
lines[at] = b"file=" + value
open(path, "wb").write(b"\r\n".join(lines))
PY
  current=$1
}

# A small progressive JPEG, then the two crafted from it.
python3 -c 'import sys; sys.stdout.buffer.write(b"P6 32 24 255\n" + bytes((x * 8, y * 10, 99) [c] for y in range(24) for x in range(32) for c in range(3)))' >"$work/p.ppm"
cjpeg -progressive -outfile "$work/progressive.jpg" "$work/p.ppm"
python3 - "$work/progressive.jpg" "$prog/huge.jpg" "$prog/scans.jpg" <<'PY'
import sys
b = bytearray(open(sys.argv[1], "rb").read())
i = 2
while b[i + 1] != 0xC2:
    i += 2 + (b[i + 2] << 8 | b[i + 3])
huge = bytearray(b)
huge[i + 5:i + 9] = bytes([0xFF, 0xDC, 0xFF, 0xDC])  # 65500 x 65500
open(sys.argv[2], "wb").write(huge)
last = b.rfind(b"\xff\xda")
open(sys.argv[3], "wb").write(b[:-2] + b[last:-2] * 200 + b"\xff\xd9")
PY
: >"$prog/empty.jpg"
mkdir -p "$prog/sub" "$prog/folder.bmp"

# A path through "..": the file it names is applied by that path.
night_slot "$prog_win\\sub\\..\\slot4.bmp"
reset_outputs
expect_exit "a path with .." -EXIT
read_desktop
[ "$(desktop_value Wallpaper)" = "$current" ] || fail "'..': Wallpaper is '$(desktop_value Wallpaper)'"
[ "$(desktop_value TileWallpaper)" = 0 ] || fail "'..': TileWallpaper not written"
[ ! -e "$prog/tapesto.bmp" ] || fail "'..': tapesto.bmp stayed"
echo "ok: a path with .. is applied as given"

# A folder named like a bitmap is no picture that can be found: "-EXIT" names it in its
# error box as it names a missing one, applies nothing and stays.
night_slot "$prog_win\\folder.bmp"
reset_outputs
expect_error_box "a folder" "~ファイル \"$prog_win\\folder.bmp\". * は開けません."
read_desktop
[ "$(desktop_value Wallpaper)" = marker ] || fail "folder: the wallpaper was set"
[ "$(desktop_value TileWallpaper)" = marker ] || fail "folder: TileWallpaper was written"
[ "$(cat "$prog/tapesto.bmp")" = "earlier bitmap" ] || fail "folder: tapesto.bmp was touched"
echo "ok: an image that is a folder applies nothing and is named in the error box"

# Bad JPEGs: the error box, and nothing written.
for case in "empty.jpg|JPEG エラー #42." \
  "huge.jpg|システム リソースが足りません." \
  "scans.jpg|JPEG ファイルのスキャン数が多すぎます."; do
  file=${case%%|*}
  night_slot "$prog_win\\$file"
  reset_outputs
  expect_error_box "$file" "${case#*|}"
  read_desktop
  [ "$(desktop_value Wallpaper)" = marker ] || fail "$file: the wallpaper was set"
  [ "$(desktop_value TileWallpaper)" = marker ] || fail "$file: TileWallpaper was written"
  [ "$(desktop_value WallpaperStyle)" = marker ] || fail "$file: WallpaperStyle was written"
  [ ! -e "$prog/tapesto.bmp" ] || fail "$file: a tapesto.bmp was left"
  echo "ok: $file shows '${case#*|}', writes nothing and the program stays"
done

# Bitmaps that are none, and a name too long: the box names the file; nothing is touched.
: >"$prog/empty.bmp"
printf 'not a bitmap at all' >"$prog/text.bmp"
cp "$prog/slot2.jpg" "$prog/photo.bmp"
long=$(printf 'x%.0s' $(seq 260)).bmp
for file in empty.bmp text.bmp photo.bmp "$long"; do
  night_slot "$prog_win\\$file"
  reset_outputs
  expect_error_box "$file" "~ファイル \"$prog_win\\$file\". * は開けません."
  read_desktop
  [ "$(desktop_value Wallpaper)" = marker ] || fail "$file: the wallpaper was set"
  [ "$(desktop_value TileWallpaper)" = marker ] || fail "$file: TileWallpaper was written"
  [ "$(cat "$prog/tapesto.bmp")" = "earlier bitmap" ] || fail "$file: tapesto.bmp was touched"
  echo "ok: ${file:0:20} is named with the system's words '$(sed 's/.*"\. \(.*\) は開けません\./\1/' "$work/box")'; nothing written or deleted"
done
