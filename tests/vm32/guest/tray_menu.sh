#!/usr/bin/env bash
# The shipped tapesto.exe in Wine's tray: the icon, the menu on a right press, the access
# keys applying their slots, and 終了(X) ending the program with 0 and taking the icon out.
# shellcheck source=tests/vm32/guest/lib.sh
source /job/lib.sh
setup_job 10:00  # the noon slot

step "the icon"
(cd "$prog" && exec wine tapesto.exe >/tmp/tapesto.out 2>&1) &
tapesto_pid=$!
probe trayicon /tmp/out 1 180000 || fail "no icon in the tray"
read -r icon_x icon_y </tmp/out || true  # no newline at the end
wait_value Wallpaper "$prog_win\\tapesto.bmp" "start (the noon JPEG)"
echo "ok: the icon is in the tray at $icon_x $icon_y and the noon image on the desktop"

# A click on the icon right after a menu closed can go astray under Wine; a user clicks again.
open_menu() {
  for _ in 1 2 3; do
    xdotool mousemove "$icon_x" "$icon_y" click 3
    probe menu /tmp/out 1 20000 && return 0
  done
  fail "no menu after a right press ($1)"
}
# The next press counts only once the menu has closed.
close_menu() {
  xdotool key "$1"
  probe menu /tmp/out 0 30000 || fail "the menu stayed open after $1"
}

step "the menu"
open_menu "first"
screenshot tray_menu
close_menu Escape
echo "ok: a right press pops the menu (tray_menu.png)"

for key in 1 3 4 2 0; do
  step "key $key"
  open_menu "key $key"
  close_menu "$key"
  case $key in
    2) wait_value Wallpaper "$prog_win\\tapesto.bmp" "key 2" ;;
    0) wait_value Wallpaper "" "key 0" ;;
    *) wait_value Wallpaper "$prog_win\\slot$key.bmp" "key $key" ;;
  esac
  echo "ok: key $key applied '$(desktop_value Wallpaper)'"
done
[ ! -e "$prog/tapesto.bmp" ] || fail "key 0: tapesto.bmp is left"

step "key X"
open_menu "key X"
screenshot tray_menu_last
close_menu x
for _ in $(seq 300); do kill -0 "$tapesto_pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$tapesto_pid" 2>/dev/null && fail "key X: tapesto.exe still runs"
set +e; wait "$tapesto_pid"; code=$?; set -e
[ "$code" = 0 ] || fail "key X: exit code $code"
probe trayicon /tmp/out 0 30000 || fail "key X: the icon stayed in the tray"
echo "ok: key X ends the program with 0 and takes the icon out"
screenshot tray_end
