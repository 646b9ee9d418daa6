#!/usr/bin/env bash
# The start-up sequence's error box is open and the user turns to the tray icon: the box
# stands in front, 設定 shows the dialog once the start-up has ended, and 終了 ends the
# program (before, it only hid a window and the program ran on).
source "$(dirname "$0")/lib.sh"
setup_all 12:00  # the noon slot
printf 'not a jpeg' >"$prog/broken.jpg"
sed -i "s|slot2\\.jpg|broken.jpg|" "$prog/tapesto.ini"

out=$(win_path "$work/out")
dialog='タペスト<設定>'
shots=$e2e_root/build/screenshots
mkdir -p "$shots"

# A click on the icon right after a menu closed can go astray under Wine; a user clicks again.
open_menu() {
  local try
  for try in 1 2 3; do
    xdotool mousemove "$icon_x" "$icon_y" click 3
    probe menu "$out" 1 5000 && return 0
  done
  fail "$1: no menu on a right press"
}

# Starts the program, waits for its box and chooses the menu item with access key $1.
choose_during_box() {
  start_tapesto
  probe window "$out" tapesto 1 60000 || fail "$1: no error box at start"
  probe trayicon "$out" 1 30000 || fail "$1: no icon while the box is open ($(result))"
  read -r icon_x icon_y <"$work/out" || true  # no newline at the end
  [ -z "${2:-}" ] || import -window root "$shots/$2"
  open_menu "$1"
  xdotool key "$1"
  probe menu "$out" 0 10000 || fail "$1: the menu stayed open"
}

choose_during_box s startup_box.png
echo "ok: the box is open with the icon live (build/screenshots/startup_box.png)"
wine "$probe_exe" errorbox "$out" tapesto 30000 >/dev/null 2>&1 || fail "s: could not close the box"
probe window "$out" "$dialog" 1 15000 || fail "s: 設定 chosen during the box showed no dialog"
import -window root "$shots/startup_box_settings.png"
echo "ok: 設定 chosen during the box shows the dialog once the box is closed (build/screenshots/startup_box_settings.png)"
# Ended from its menu, so that its icon leaves the tray before the next copy starts.
open_menu s-end
xdotool key x
wait_tapesto 30 || fail "s: 終了 did not end the program"
wine "$probe_exe" nomutex EX_Mutex 60000 >/dev/null 2>&1 || fail "s: EX_Mutex outlived its program"
probe trayicon "$out" 0 30000 || fail "s: the icon stayed in the tray"

choose_during_box x
wait_tapesto 30 || fail "x: 終了 chosen during the box did not end the program"
[ "$exit_code" = 0 ] || fail "x: exit code $exit_code"
echo "ok: 終了 chosen during the box ends the program (exit code 0)"
