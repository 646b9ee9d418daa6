#!/usr/bin/env bash
# A JPEG that cannot be decoded, applied at start with "-EXIT": the error box shows the
# JPEG error, the "-EXIT" test is skipped and the program stays.
source "$(dirname "$0")/lib.sh"
setup_all 12:00  # the noon slot

printf 'not a jpeg' >"$prog/broken.jpg"
sed -i "s|slot2\\.jpg|broken.jpg|" "$prog/tapesto.ini"

set_desktop_value Wallpaper marker
set_desktop_value TileWallpaper marker
start_tapesto -EXIT
out_win=$(win_path "$work/box")
wine "$probe_exe" errorbox "$out_win" tapesto 60000 >/dev/null 2>&1 || fail "no error box: $(cat "$work/box")"
text=$(cat "$work/box")
[[ "$text" =~ ^JPEG\ エラー\ #[0-9]+\.$ ]] || fail "error box text: '$text'"
echo "ok: error box '$text'"

# A program that wrongly ends after the box does so at once; a few seconds show it.
if wait_tapesto 3; then fail "the program ended ($exit_code) after the error"; fi
read_desktop
[ "$(desktop_value Wallpaper)" = marker ] || fail "the wallpaper was set"
[ "$(desktop_value TileWallpaper)" = marker ] || fail "TileWallpaper was written"
[ ! -e "$prog/tapesto.bmp" ] || fail "a tapesto.bmp was left"
kill "$tapesto_pid"
echo "ok: the program stayed after the error box"
