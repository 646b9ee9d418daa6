#!/usr/bin/env bash
# tapesto in a folder named in the system's own characters, under the code pages its users
# have: 932 (a Japanese Windows), 1252 (a Western Windows with the Japanese language pack)
# and 65001 (Windows' UTF-8 setting). "-EXIT" applies a bitmap with its slot's flags and
# converts a JPEG beside the program, writing nothing into the folder above; then the
# program's windows are looked at as a user sees them: an error box naming a path, the tip,
# the tray menu and the settings dialog, read back in Unicode and saved as screenshots in
# build/screenshots/code-page-<CODE_PAGE>-*.png.
# Usage: code_pages.sh CODE_PAGE TAPESTO_EXE PROBE_EXE
export TAPESTO_CODE_PAGE=$1
shift
source "$(dirname "$0")/lib.sh"
setup_all 10:00  # the noon slot
code_page=$TAPESTO_CODE_PAGE
use_windows_font
# Windows framed by Wine itself, with their captions, on this display that has no window
# manager.
wine_tool reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null

case $code_page in
  1252) folder=Café bitmap=Café.bmp jpeg=été.jpg charset=CP1252 ;;
  65001) folder=壁紙 bitmap=夕焼け.bmp jpeg=あ.jpg charset=UTF-8 ;;
  *) folder=壁紙 bitmap=夕焼け.bmp jpeg=あ.jpg charset=CP932 ;;
esac
dir=$WINEPREFIX/drive_c/$folder
dir_win="C:\\$folder"
mkdir -p "$dir"
cp "$tapesto_exe" "$dir/tapesto.exe"
(cd "$dir" && convert -size 32x24 xc:orange "BMP3:$bitmap" && convert -size 32x24 xc:purple "$jpeg")
out=$(win_path "$work/out")
shots=$e2e_root/build/screenshots
mkdir -p "$shots"

# tapesto.ini in the system's code page, as Notepad of that system saves it.
write_ini() {
  printf '[Bmp2]\r\nfile=%s\r\nTile=%s\r\nStretch=%s\r\n' "$1" "$2" "$3" |
    iconv -f UTF-8 -t "$charset" >"$dir/tapesto.ini"
}
value() {
  probe regvalue "$out" "$1" || fail "no desktop value $1 ($(result))"
  result
}
exit_run() {
  probe run "$out" 60000 "\"$dir_win\\tapesto.exe\" -EXIT" || true
  [ "$(result)" = "exit 0" ] || fail "$1: -EXIT gave '$(result)'"
}

# A bitmap by its full path: the extension is found, so the slot's flags are written.
write_ini "$dir_win\\$bitmap" 1 1
exit_run "$bitmap"
[ "$(value Wallpaper)" = "$dir_win\\$bitmap" ] || fail "$bitmap: Wallpaper is '$(value Wallpaper)'"
[ "$(value TileWallpaper)" = 1 ] && [ "$(value WallpaperStyle)" = 0 ] ||
  fail "$bitmap: TileWallpaper '$(value TileWallpaper)', WallpaperStyle '$(value WallpaperStyle)'"
echo "ok: [$code_page] $dir_win\\$bitmap applied with its tile and size flags"

# A JPEG named without a folder: taken in the program's own folder and converted there.
write_ini "$jpeg" 0 0
exit_run "$jpeg"
[ "$(value Wallpaper)" = "$dir_win\\tapesto.bmp" ] || fail "$jpeg: Wallpaper is '$(value Wallpaper)'"
[ "$(head -c 2 "$dir/tapesto.bmp")" = BM ] || fail "$jpeg: no tapesto.bmp in $dir_win"
[ ! -e "$WINEPREFIX/drive_c/tapesto.ini" ] && [ ! -e "$WINEPREFIX/drive_c/tapesto.bmp" ] ||
  fail "something was written into C:\\"
echo "ok: [$code_page] $jpeg converted into $dir_win\\tapesto.bmp, nothing written into C:\\"

# An error box naming a path: the work bitmap cannot be made where a folder of its name is.
rm -f "$dir/tapesto.bmp"
mkdir "$dir/tapesto.bmp"
wine "$dir/tapesto.exe" >"$work/tapesto.log" 2>&1 &
tapesto_pid=$!
started_pids+=("$tapesto_pid")
probe window "$out" tapesto 1 60000 || fail "no error box ($(result))"
import -window root "$shots/code-page-$code_page-error.png"
probe errorbox "$out" tapesto 10000 || fail "the error box went ($(result))"
box=$(result)
[[ "$box" == "ファイル \"$dir_win\\tapesto.bmp\". "*" を作成できません." ]] ||
  fail "error box text: '$box'"
echo "ok: [$code_page] error box: $box"
rmdir "$dir/tapesto.bmp"

# The tip, the menu and the dialog, each read back and kept on a screenshot.
probe trayicon "$out" 1 30000 || fail "no icon in the tray ($(result))"
read -r icon_x icon_y <"$work/out" || true  # no newline at the end
xdotool mousemove "$icon_x" "$icon_y"
probe tooltip "$out" 15000 || fail "no tip over the icon"
# The present slot, the next one and its start (the evening's, 16:00 unless set).
[ "$(result)" = 'タペスト 昼 → 夕 16:00' ] || fail "the tip is '$(result)'"
import -window root "$shots/code-page-$code_page-tip.png"
echo "ok: [$code_page] the tip reads $(result)"

for try in 1 2 3; do
  xdotool mousemove "$icon_x" "$icon_y" click 3
  probe menu "$out" 1 5000 && break
  [ "$try" = 3 ] && fail "no menu after a right press"
done
import -window root "$shots/code-page-$code_page-menu.png"
xdotool key Escape
probe menu "$out" 0 10000 || fail "the menu stayed open"

dialog='タペスト<設定>'
for try in 1 2 3; do
  xdotool mousemove "$icon_x" "$icon_y" click 2
  probe window "$out" "$dialog" 1 10000 && break
  [ "$try" = 3 ] && fail "no dialog after a middle press ($(result))"
done
probe text "$out" "$dialog" 50 72 || fail "no text in the noon row"
[ "$(result)" = "$jpeg" ] || fail "the noon row shows '$(result)'"
import -window root "$shots/code-page-$code_page-dialog.png"
echo "ok: [$code_page] the dialog titled $dialog shows $jpeg"
echo "screenshots: $shots/code-page-$code_page-{error,tip,menu,dialog}.png"
