#!/usr/bin/env bash
# Slots that start at a sun event, under Wine in Berlin's time zone in summer time, at
# Berlin (52.52 N, 13.405 E) on 2027-06-20, whose sunrise (04:42:54 CEST) rounds up to 04:43:
# 朝 starts at the sunrise, 昼 at 10:00, 夕 half an hour before the sunset, 夜 at dusk.
# - "-EXIT" a minute before the sunrise's minute applies the night, a minute after it the
#   morning;
# - the running program applies the morning within the second from 04:43:00, and its tip
#   names the morning's start as computed;
# - the settings dialog shows the starts, the positions (noon's the longest item) and the
#   place, before and after a prefectural seat is chosen: screenshots
#   build/screenshots/sun-dialog-VARIANT.png and sun-dialog-VARIANT-seat.png; and the place
#   group's note without [Place] (Tokyo's place in Berlin's zone) and with a value it cannot
#   read: sun-dialog-VARIANT-zone.png and sun-dialog-VARIANT-unread.png.
# The sunrise is computed with tools/sunevent, the program's own arithmetic: this scene
# checks the time zone, the rounding and the timer around it.
# VARIANT: 932 (every step, a Japanese Windows), 1252 (a Western Windows) or 144dpi (932 at
# 144 dots per inch): the last two only the dialog. spring: the night the clocks go forward,
# a slot at 03:00 started at 01:58 CET comes two real minutes later, at 03:00:00 CEST, not
# when the wall clock's hour more has passed.
# Usage: sun_starts.sh VARIANT TAPESTO_EXE PROBE_EXE SUNEVENT
variant=$1
shift
case $variant in
  932 | 144dpi | spring) export TAPESTO_CODE_PAGE=932 ;;
  1252) export TAPESTO_CODE_PAGE=1252 ;;
  *) echo "FAIL: no variant $variant" >&2; exit 2 ;;
esac
# Every Wine process, the wineserver included, in a zone with daylight saving.
export TZ=Europe/Berlin
source "$(dirname "$0")/lib.sh"
sunevent=$3
day=2027-06-20 latitude=52.52 longitude=13.405
out=$(win_path "$work/out")
main_caption='朝昼夕夜，壁紙ﾁｪﾝｼﾞｬｰ'
dialog='タペスト<設定>'
shots=$e2e_root/build/screenshots
mkdir -p "$shots"
dpi=96
[ "$variant" = 144dpi ] && dpi=144
# The whole dialog on the screen at 144 dpi: 1.5 times its 752 pixels and a frame.
[ "$variant" = 144dpi ] && export E2E_SCREEN=1600x900
now() { date +%H:%M:%S; }  # the faked clock: LD_PRELOAD is set for this shell too
# On a loaded machine Wine now and then does not start a probe at all, which then leaves no
# answer: it is asked again. A probe that answered keeps its answer, success or not.
ask() {
  local try
  for try in 1 2 3; do
    rm -f "$work/out"
    probe "$@" && return 0
    [ -s "$work/out" ] && return 1
    echo "note: the probe gave no answer (try $try)" >&2
  done
  return 1
}
hm() { printf '%02d:%02d' $(($1 / 60)) $(($1 % 60)); }

[ -x "$sunevent" ] || fail "no sunevent tool at $sunevent (build the host preset)"
rise_utc=$("$sunevent" rise "$day" "$latitude" "$longitude") || fail "sunevent failed"
[[ $rise_utc =~ ^[0-9]+$ ]] || fail "sunevent gave '$rise_utc'"
# The program's start: the local time rounded to the nearest minute.
read -r h m s <<<"$(date -d "@$rise_utc" '+%-H %-M %-S')"
rise=$((h * 60 + m + (s >= 30 ? 1 : 0)))
rise_tip="$((rise / 60)):$(printf %02d $((rise % 60)))"
echo "note: sunrise at $(date -d "@$rise_utc" +%T) $TZ, the morning starts at $(hm "$rise")"

# Every Wine process, the wineserver included, sees the clock at that local time of the day,
# as an offset from the real clock (lib.sh's set_clock, for a day of our own).
set_moment() {
  local target offset
  target=$(date -d "$day $1" +%s) || fail "no moment $day $1"
  offset=$((target - $(env -u LD_PRELOAD -u FAKETIME date +%s)))
  wineserver -k 2>/dev/null || true
  export LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
  [ "$offset" -ge 0 ] && offset=+$offset
  export FAKETIME=$offset DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1
  wine_tool cmd /c exit 0 >/dev/null  # starts the faked wineserver
  "$e2e_root/scripts/wine-desktop" start "$probe_exe" "$work/wine-desktop" || fail "no desktop"
  [ "$(date +%F)" = "$day" ] || fail "the faked clock shows $(date +%F), not $day"
}

exit_run() {
  ask run "$out" 60000 "\"$prog_win\\tapesto.exe\" -EXIT" || true
  [ "$(result)" = "exit 0" ] || fail "$1: -EXIT gave '$(result)'"
  ask regvalue "$out" Wallpaper || fail "$1: no Wallpaper value"
  [ "$(result)" = "$2" ] || fail "$1: -EXIT applied '$(result)', expected '$2'"
}

# Waits for the Wallpaper value PATH and checks it came within the second from START.
expect_on_time() {
  probe desktopvalue "$out" Wallpaper "$1" 240000 || fail "$3: the Wallpaper stayed '$(result)'"
  seen=$(result)
  [[ ! "$seen" < "$2.000" && ! "$seen" > "$2.999" ]] || fail "$3: set at $seen, not in $2"
}

find_icon() {
  ask trayicon "$out" 1 30000 || fail "$1: no icon in the tray ($(result))"
  read -r icon_x icon_y <"$work/out" || true  # no newline at the end
}

make_prefix
start_xvfb
wine_tool cmd /c exit 0 >/dev/null
use_windows_font
# Windows framed by Wine itself, with their captions, on this display without a window
# manager.
wine_tool reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
if [ "$dpi" != 96 ]; then
  wine_tool reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
fi
make_program_dir
# Each slot's picture and flags as make_program_dir wrote them, then its start; and the place.
slot() { printf '[Bmp%s]\r\nfile=%s\\%s\r\nTile=0\r\nStretch=0\r\n' "$1" "$prog_win" "$2"; }
{
  slot 1 slot1.bmp && printf 'STime=300\r\nSun=rise\r\n'
  slot 2 slot2.jpg && printf 'STime=600\r\nPosition=fit\r\n'
  slot 3 slot3.bmp && printf 'STime=1020\r\nSun=set-30\r\n'
  slot 4 slot4.bmp && printf 'STime=1140\r\nSun=dusk\r\n'
  printf '[Place]\r\nLatitude=%s\r\nLongitude=%s\r\n' "$latitude" "$longitude"
} >"$prog/tapesto.ini"

if [ "$variant" = spring ]; then
  day=2027-03-28
  {
    slot 1 slot1.bmp && printf 'STime=180\r\n'
    slot 2 slot2.jpg && printf 'STime=600\r\n'
    slot 3 slot3.bmp && printf 'STime=1020\r\n'
    slot 4 slot4.bmp && printf 'STime=1140\r\n'
  } >"$prog/tapesto.ini"
  set_moment "01:58:00"
  start_tapesto
  wait_value Wallpaper "$prog_win\\slot4.bmp" "start at $(now) CET (the night)"
  expect_on_time "$prog_win\\slot1.bmp" "03:00:00" "the morning at 03:00 CEST"
  echo "ok: started at 01:58 CET, the morning's image at $seen CEST"
  probe post "$main_caption" 16  # WM_CLOSE: as the menu's exit command
  wait_tapesto 30 || fail "tapesto.exe still runs after WM_CLOSE"
  exit 0
fi

if [ "$variant" = 932 ]; then
  # A minute before the morning's start.
  set_moment "$(hm $((rise - 1))):00"
  exit_run "before the sunrise, at $(now)" "$prog_win\\slot4.bmp"
  [ "$(now)" \< "$(hm "$rise"):00" ] || fail "the -EXIT before the sunrise lasted until $(now)"
  echo "ok: -EXIT a minute before the sunrise applied the night"

  # The running program from two minutes before: the night at its start, the morning at the
  # sunrise's minute.
  set_desktop_value Wallpaper ''
  set_moment "$(hm $((rise - 2))):00"
  start_tapesto
  wait_value Wallpaper "$prog_win\\slot4.bmp" "start before the sunrise (the night)"
  find_icon "before the sunrise"
  xdotool mousemove "$icon_x" "$icon_y"
  ask tooltip "$out" 15000 || fail "no tip over the icon"
  tip=$(result)
  [ "$tip" = "タペスト 夜 → 朝 $rise_tip" ] || fail "the tip before the sunrise is '$tip'"
  xdotool mousemove 0 0
  [ "$(now)" \< "$(hm "$rise"):00" ] || fail "the steps before the sunrise lasted until $(now)"
  expect_on_time "$prog_win\\slot1.bmp" "$(hm "$rise"):00" "the morning at the sunrise"
  echo "ok: the tip said '$tip'; the morning's image at $seen"
  probe post "$main_caption" 16  # WM_CLOSE: as the menu's exit command
  wait_tapesto 30 || fail "tapesto.exe still runs after WM_CLOSE"
  wine "$probe_exe" nomutex EX_Mutex 60000 >/dev/null 2>&1 || fail "EX_Mutex outlived its program"
  set_desktop_value Wallpaper ''
fi

# A minute after the morning's start.
set_moment "$(hm $((rise + 1))):00"
exit_run "after the sunrise, at $(now)" "$prog_win\\slot1.bmp"
echo "ok: -EXIT a minute after the sunrise applied the morning"

# The settings dialog from a middle press on the icon.
start_tapesto
wait_value Wallpaper "$prog_win\\slot1.bmp" "start after the sunrise (the morning)"
find_icon "the dialog"
for try in 1 2 3; do
  xdotool mousemove "$icon_x" "$icon_y" click 2
  ask window "$out" "$dialog" 1 10000 && break
  [ "$try" = 3 ] && fail "no dialog after a middle press ($(result))"
done
xdotool mousemove 0 0
# Client coordinates at 96 dpi, scaled as the dialog scales them (MulDiv rounds).
at() { echo $((($1 * dpi + 48) / 96)) $((($2 * dpi + 48) / 96)); }
box_text() {
  # shellcheck disable=SC2046
  ask text "$out" "$dialog" $(at "$1" "$2") || fail "no control at ($1, $2) for $3"
  result
}
expect_box() {
  local got
  got=$(box_text "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "$3 shows '$got', expected '$4'"
}
expect_box 550 40 "the morning's start" 日の出
expect_box 550 72 "noon's start" 10:00
expect_box 550 104 "the evening's start" 日の入り-30
expect_box 550 136 "the night's start" 日暮れ
expect_box 380 40 "the morning's position" 中央に表示
expect_box 380 72 "noon's position" 画面のサイズに合わせる
expect_box 300 254 "the latitude" "$latitude"
expect_box 520 254 "the longitude" "$longitude"
expect_box 50 40 "the morning's picture" "$prog_win\\slot1.bmp"
shoot() {
  ask window "$out" "$dialog" 1 10000 || fail "the dialog went before its screenshot"
  local left top right bottom
  read -r _ left top right bottom <<<"$(head -n1 "$work/out")"
  import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$shots/$1.png"
}
shoot "sun-dialog-$variant"
echo "ok: [$variant] the dialog shows 日の出, 10:00, 日の入り-30, 日暮れ and $latitude, $longitude"

# A prefectural seat chosen with the keys: Shift+Tab from the morning box past the four
# buttons to the place list (the three stops before the buttons are the list and the two
# boxes), then Down to its first seat.
dialog_window=$(xdotool search --name "$dialog" | head -n1)
[ -n "$dialog_window" ] || fail "no X window for the dialog"
focused() {
  ask window "$out" "$dialog" 1 10000 || fail "the dialog went"
  sed -n 's/^focus //p' "$work/out"
}
# Presses a key and waits until the focus has moved; a key that Wine dropped while it
# activated the window is pressed again. Then the focus must be on the control expected.
key_until() {
  local key=$1 want=$2 before now try
  before=$(focused)
  for try in 1 2 3; do
    xdotool windowfocus --sync "$dialog_window" 2>/dev/null || true
    xdotool key --clearmodifiers "$key"
    for _ in $(seq 15); do
      now=$(focused)
      [ "$now" != "$before" ] && break 2
      sleep 0.2
    done
  done
  [[ "$now" == "$want"* ]] || fail "$key: the focus went from '$before' to '$now', expected '$want'"
}
place_list="ComboBox $(at 25 250)"
lat_box="Edit $(at 291 250)"
key_until shift+Tab "Button $(at 663 285)"
key_until shift+Tab "Button $(at 583 285)"
key_until shift+Tab "Button $(at 503 285)"
key_until shift+Tab "Button $(at 16 285)"
key_until shift+Tab "Edit $(at 499 250)"
key_until shift+Tab "$lat_box"
key_until shift+Tab "$place_list"
key_until Down "$place_list 北海道 (札幌市)"
for _ in $(seq 15); do
  [ "$(box_text 300 254 "the latitude")" = 43.0642 ] && break
  sleep 0.2
done
expect_box 300 254 "the latitude of 北海道 (札幌市)" 43.0642
expect_box 520 254 "the longitude of 北海道 (札幌市)" 141.3469
shoot "sun-dialog-$variant-seat"
echo "ok: [$variant] choosing 北海道 (札幌市) fills in 43.0642, 141.3469"
xdotool key --clearmodifiers Escape
ask window "$out" "$dialog" 0 20000 || fail "Esc did not close the dialog"
grep -q '^Latitude=52.52' <(tr -d '\r' <"$prog/tapesto.ini") || fail "Esc wrote the place"

# The place group's note: without [Place] the sun starts are Tokyo's in Berlin's zone, which
# it says when the dialog opens; a value of [Place] that cannot be read is named.
show_dialog() {
  local try
  for try in 1 2 3; do
    xdotool mousemove "$icon_x" "$icon_y" click 2
    ask window "$out" "$dialog" 1 10000 && return 0
  done
  fail "no dialog after a middle press ($(result))"
}
sed -i '/^\[Place\]/,$d' "$prog/tapesto.ini"
show_dialog
expect_box 300 238 "the place's note" "※ タイムゾーンが日本と違います。場所を選んでください"
shoot "sun-dialog-$variant-zone"
xdotool key --clearmodifiers Escape
ask window "$out" "$dialog" 0 20000 || fail "Esc did not close the dialog"
printf '[Place]\r\nLatitude=52.52\r\nLongitude=13,405\r\n' >>"$prog/tapesto.ini"
show_dialog
expect_box 300 238 "the place's note" "※ 読めない値 Longitude=13,405 (東京を使用)"
expect_box 300 254 "the latitude" 52.52
shoot "sun-dialog-$variant-unread"
xdotool key --clearmodifiers Escape
ask window "$out" "$dialog" 0 20000 || fail "Esc did not close the dialog"
echo "ok: [$variant] the place group tells Tokyo's place in another zone, and a value it cannot read"

probe post "$main_caption" 16  # WM_CLOSE: as the menu's exit command
wait_tapesto 30 || fail "tapesto.exe still runs after WM_CLOSE"
echo "screenshots: $shots/sun-dialog-$variant.png $shots/sun-dialog-$variant-seat.png" \
  "$shots/sun-dialog-$variant-zone.png $shots/sun-dialog-$variant-unread.png"
