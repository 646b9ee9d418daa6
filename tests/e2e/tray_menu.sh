#!/usr/bin/env bash
# tapesto in a real tray under Wine, used as a user uses it: the icon with its tip, the menu
# on a right press with its ten items chosen by their access keys, a middle press, a left
# double click, a slot's start passing, a restarted taskbar, and the end.
source "$(dirname "$0")/lib.sh"
setup_all 15:50  # noon
cp "$(dirname "$tapesto_exe")/help.chm" "$prog/"
# The evening begins at 15:52 here, so that a slot's start passes while the test runs.
sed -i '0,/\[Bmp4\]/s//STime=952\r\n[Bmp4]/' "$prog/tapesto.ini"

out=$(win_path "$work/out")
main_caption='朝昼夕夜，壁紙ﾁｪﾝｼﾞｬｰ'
dialog='タペスト<設定>'

find_icon() {
  probe trayicon "$out" 1 30000 || fail "$1: no icon in the tray ($(result))"
  read -r icon_x icon_y <"$work/out" || true  # no newline at the end
}
# A click on the icon right after a menu closed can go astray under Wine; a user clicks again.
click_icon() {
  local try
  for try in 1 2 3; do
    xdotool mousemove "$icon_x" "$icon_y" click $1
    "${@:2}" && return 0
  done
  return 1
}
open_menu() {
  click_icon 3 probe menu "$out" 1 5000 || fail "no menu after a right press"
}
# The next press counts only once the menu has closed: the tray drops it while one is open.
close_menu() {
  xdotool key "$1"
  probe menu "$out" 0 10000 || fail "the menu stayed open after $1"
}
choose() {
  open_menu
  close_menu "$1"
}
wait_dialog() {
  probe window "$out" "$dialog" "$1" 15000 || fail "$2: the dialog did not become $([ "$1" = 1 ] && echo visible || echo hidden)"
}
close_dialog() {
  probe post "$dialog" 16  # WM_CLOSE: the close box
  wait_dialog 0 "$1"
}

start_tapesto
find_icon start
wait_value Wallpaper "$prog_win\\tapesto.bmp" "start (the noon JPEG)"
echo "ok: the icon is in the tray and the noon image on the desktop"

xdotool mousemove "$icon_x" "$icon_y"
probe tooltip "$out" 15000 || fail "no tip over the icon"
# The present slot, the next one and its start.
[ "$(result)" = 'タペスト 昼 → 夕 15:52' ] || fail "the tip is '$(result)'"
echo "ok: the tip is $(result)"

open_menu
# The captions are read back in the screenshot; the keys below choose every item.
mkdir -p "$e2e_root/build/screenshots"
import -window root "$e2e_root/build/screenshots/tray_menu.png"
close_menu Escape
echo "ok: a right press pops the menu (build/screenshots/tray_menu.png)"

for n in 1 3 4; do
  choose "$n"
  wait_value Wallpaper "$prog_win\\slot$n.bmp" "key $n"
done
read_desktop
[ "$(desktop_value TileWallpaper)" = 0 ] && [ "$(desktop_value WallpaperStyle)" = 0 ] ||
  fail "key 4: TileWallpaper $(desktop_value TileWallpaper), WallpaperStyle $(desktop_value WallpaperStyle)"
[ ! -e "$prog/tapesto.bmp" ] || fail "key 4: tapesto.bmp is left"
choose 2
wait_value Wallpaper "$prog_win\\tapesto.bmp" "key 2"
[ "$(head -c 2 "$prog/tapesto.bmp")" = BM ] || fail "key 2: no tapesto.bmp"
choose 0
wait_value Wallpaper "" "key 0"
read_desktop
[ "$(desktop_value TileWallpaper)" = 0 ] && [ "$(desktop_value WallpaperStyle)" = 0 ] ||
  fail "key 0: TileWallpaper $(desktop_value TileWallpaper), WallpaperStyle $(desktop_value WallpaperStyle)"
[ ! -e "$prog/tapesto.bmp" ] || fail "key 0: tapesto.bmp is left"
echo "ok: keys 1, 3, 4, 2 and 0 apply their slots and remove the wallpaper"

choose s
wait_dialog 1 "key S"
close_dialog "key S"
click_icon 2 probe window "$out" "$dialog" 1 5000 || fail "a middle press showed no dialog"
close_dialog "a middle press"
echo "ok: key S and a middle press show the settings dialog"

# The help viewer of this test's own prefix, started by the shell for our help.chm.
help_viewer() { pgrep -f "hh\.exe.*${work##*/}.*help\.chm" || pgrep -f "${work##*/}.*help\.chm"; }
choose h
for _ in $(seq 150); do help_viewer >/dev/null && break; sleep 0.1; done
viewer=$(help_viewer) || fail "key H: help.chm was not opened"
echo "ok: key H hands help.chm to the shell ($(ps -o args= -p "${viewer%%$'\n'*}" | tr -d '\r'))"
# Closed again, so that the keys go to the menus that follow.
kill $viewer
for _ in $(seq 50); do help_viewer >/dev/null || break; sleep 0.1; done

choose 1
wait_value Wallpaper "$prog_win\\slot1.bmp" "key 1"
removed() { read_desktop && [ -z "$(desktop_value Wallpaper)" ]; }
click_icon "--repeat 2 --delay 60 1" removed || fail "a left double click left the wallpaper"
echo "ok: a left double click removes the wallpaper ($(date +%T) on the clock)"

# The evening begins at 15:52: its image comes at its start, not at the next tick, though
# the wallpaper was removed by hand.
[[ "$(date +%H:%M)" < 15:52 ]] || fail "the steps before lasted past 15:52"
for _ in $(seq 1500); do [[ "$(date +%H:%M)" > 15:51 ]] && break; sleep 0.1; done
[[ "$(date +%H:%M)" > 15:51 ]] || fail "the clock did not reach 15:52"
wait_value Wallpaper "$prog_win\\slot3.bmp" "the evening's start at 15:52"
echo "ok: the evening's image comes at its start"

probe trayforget "$main_caption" || fail "could not take the icon out behind the program's back"
probe trayicon "$out" 0 10000 || fail "the icon stayed in the tray"
probe broadcast "$out" TaskbarCreated 0
find_icon "a restarted taskbar"
echo "ok: a restarted taskbar gets the icon back"

choose x
wait_tapesto 30 || fail "key X: tapesto.exe still runs"
[ "$exit_code" = 0 ] || fail "key X: exit code $exit_code"
probe trayicon "$out" 0 10000 || fail "key X: the icon stayed in the tray"
echo "ok: key X ends the program with 0 and takes the icon out"
