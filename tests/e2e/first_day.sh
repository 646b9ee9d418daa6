#!/usr/bin/env bash
# A new user's first day with tapesto under Wine, with tapesto.exe in a folder whose name the
# code page cannot hold (C:\ツール Pokémon ☀ 한국\tapesto under 932):
# - the first start, without tapesto.ini, greets with one balloon from the icon, and the
#   balloon's click opens the settings dialog;
# - Windows の起動時に実行(W) adds the Run value naming the exe, deletes it, and replaces a
#   value that names another copy; the value is read back with the W function;
# - a start while the Run value names the program, still without tapesto.ini, shows no
#   greeting;
# - a picture that is set but missing is told in a balloon at start-up and when chosen, and
#   is applied at the next clock change once put back; the slot applied last is marked in
#   the menu, and "-EXIT" tells the missing picture in its file error box and stays in the
#   tray.
# Screenshots: build/screenshots/first-day-*.png.
source "$(dirname "$0")/lib.sh"
make_prefix
start_xvfb
set_clock 12:00  # the noon slot
wine_tool cmd /c exit 0 >/dev/null  # starts the faked wineserver
"$e2e_root/scripts/wine-desktop" start "$probe_exe" "$work/wine-desktop" || fail "no desktop"
use_windows_font

folder='ツール Pokémon ☀ 한국'
dir=$WINEPREFIX/drive_c/$folder/tapesto
dir_win="C:\\$folder\\tapesto"
mkdir -p "$dir"
cp "$tapesto_exe" "$dir/tapesto.exe"
our_value="\"$dir_win\\tapesto.exe\""
out=$(win_path "$work/out")
main_caption='朝昼夕夜，壁紙ﾁｪﾝｼﾞｬｰ'
dialog='タペスト<設定>'
shots=$e2e_root/build/screenshots
mkdir -p "$shots"

start_here() {
  wine "$dir/tapesto.exe" "$@" >"$work/tapesto.out" 2>&1 &
  tapesto_pid=$!
  started_pids+=("$tapesto_pid")
}
find_icon() {
  probe trayicon "$out" 1 30000 || fail "$1: no icon in the tray ($(result))"
  read -r icon_x icon_y <"$work/out" || true  # no newline at the end
}
# A click on the icon right after a menu closed can go astray under Wine; a user clicks again.
# Two right presses within the double-click time are a double click, which removes the
# wallpaper: a press comes at least that long (500 ms, and some room) after the last one.
last_press=0
press_icon() {
  local now
  now=$(date +%s%3N)
  [ $((now - last_press)) -ge 700 ] || sleep "0.$(printf '%03d' $((700 - (now - last_press))))"
  xdotool mousemove "$icon_x" "$icon_y" click 3
  last_press=$(date +%s%3N)
}
open_menu() {
  local try
  for try in 1 2 3; do
    press_icon
    probe menu "$out" 1 5000 && return 0
  done
  fail "$1: no menu after a right press"
}
close_menu() {
  xdotool key "$1"
  probe menu "$out" 0 10000 || fail "the menu stayed open after $1"
}
choose() {
  open_menu "key $1"
  close_menu "$1"
}
# Waits for a balloon and sets balloon_text; $1 names the step.
wait_balloon() {
  probe balloon "$out" 1 30000 || fail "$1: no balloon ($(result))"
  balloon_text=$(tail -n +2 "$work/out")
}
# Wine's balloon goes when its time is up (20 s); a click on it does nothing here.
balloon_gone() {
  probe balloon "$out" 0 60000 || fail "$1: the balloon stayed"
}
run_value() {
  probe runvalue "$out" "$1" 15000 || fail "$2: the Run value is '$(result)', expected '$1'"
}
end_here() {
  choose x
  wait_tapesto 30 || fail "$1: tapesto.exe still runs after key X"
  wine "$probe_exe" nomutex EX_Mutex 60000 >/dev/null 2>&1 || fail "EX_Mutex outlived its program"
}

# The first start: no tapesto.ini beside the program.
start_here
find_icon "first start"
wait_balloon "first start"
first_text='タペストは通知領域 (タスクバーの右端。隠れているときは「∧」の中) で動いています。
アイコンを右クリックするとメニューが開きます。
「設定(S)...」で、朝・昼・夕・夜の画像と時刻を選べます。'
[ "$balloon_text" = "$first_text" ] || fail "first start: the balloon says '$balloon_text'"
import -window root "$shots/first-day-balloon.png"
echo "ok: the first start shows a balloon from the icon (build/screenshots/first-day-balloon.png)"
# Wine's tray does not tell the program of a click on its balloon: the shell's notice of the
# click (NIN_BALLOONUSERCLICK) is posted as Windows posts it.
probe traynotify "$main_caption" 0x405 || fail "no notify window to post the balloon's click to"
probe window "$out" "$dialog" 1 15000 || fail "the balloon's click showed no settings dialog"
probe post "$dialog" 16  # WM_CLOSE: the close box
probe window "$out" "$dialog" 0 15000 || fail "the settings dialog stayed"
[ ! -e "$dir/tapesto.ini" ] || fail "the first start wrote tapesto.ini"
echo "ok: the balloon's click opens the settings dialog; nothing is written"
balloon_gone "first start"

# Windows の起動時に実行: nothing is written before it is chosen.
run_value "(none)" "first start"
open_menu "the first menu"
import -window root "$shots/first-day-menu.png"
close_menu Escape
run_value "(none)" "a menu opened and closed"
choose w
run_value "$our_value" "key W"
echo "ok: key W writes $our_value into the Run key"
choose w
run_value "(none)" "key W again"
echo "ok: key W again deletes it"
wine_tool reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v tapesto \
  /d '"C:\old\tapesto\tapesto.exe"' /f >/dev/null
run_value '"C:\old\tapesto\tapesto.exe"' "another copy's value"
choose w
run_value "$our_value" "key W over another copy's value"
echo "ok: key W replaces another copy's value"
end_here "first start"

# Started again by Windows at logon, still without tapesto.ini: the Run value names this
# program, so no greeting (the user has seen it and chose to start with Windows). The menu
# opens only after the start-up sequence, which would have asked for the balloon.
start_here
find_icon "the start with the Run value"
open_menu "the start with the Run value"
close_menu Escape
probe balloon "$out" 0 5000 || fail "the start with the Run value greeted: $(tail -n +2 "$work/out")"
echo "ok: a start while the Run value names the program shows no first-start balloon"
end_here "the start with the Run value"

# The next start, with pictures: noon's is set but missing, the others are there.
(cd "$dir" && convert -size 32x24 xc:red BMP3:morning.bmp && convert -size 32x24 xc:blue BMP3:evening.bmp &&
  convert -size 32x24 xc:black BMP3:night.bmp)
# UTF-16 with its byte-order mark: the folder's name has no Shift-JIS form.
{
  printf '\xFF\xFE'
  printf '[Bmp1]\r\nfile=morning.bmp\r\n[Bmp2]\r\nfile=%s\\昼の写真.bmp\r\n[Bmp3]\r\nfile=evening.bmp\r\n[Bmp4]\r\nfile=night.bmp\r\n' \
    "$dir_win" | iconv -f UTF-8 -t UTF-16LE
} >"$dir/tapesto.ini"
missing="$dir_win\\昼の写真.bmp"
missing_text="$missing
ファイルを元の場所に戻すか、「設定(S)...」で画像を選び直してください。"
start_here
find_icon "the next start"
# Its only balloon tells the missing picture: no greeting, since tapesto.ini is there.
wait_balloon "the next start"
[ "$balloon_text" = "$missing_text" ] || fail "the next start: the balloon says '$balloon_text'"
import -window root "$shots/first-day-missing.png"
echo "ok: the missing noon picture is told in a balloon (build/screenshots/first-day-missing.png)"
balloon_gone "the missing picture"

choose 3
wait_value Wallpaper "$dir_win\\evening.bmp" "key 3"
choose 2
wait_balloon "key 2"
[ "$balloon_text" = "$missing_text" ] || fail "key 2: the balloon says '$balloon_text'"
balloon_gone "key 2"
wait_value Wallpaper "$dir_win\\evening.bmp" "key 2 (the evening stays)"
echo "ok: choosing the missing picture by hand tells it again, the evening stays"
# The stick put back: the next clock change (or resume, or tick) applies noon's picture.
(cd "$dir" && convert -size 32x24 xc:yellow "BMP3:昼の写真.bmp")
probe post "$main_caption" 0x1E || fail "no main window to post WM_TIMECHANGE to"
wait_value Wallpaper "$missing" "the noon picture put back, then a clock change"
echo "ok: the noon picture put back is applied at the next clock change"
(cd "$dir" && rm "昼の写真.bmp")
choose 3
wait_value Wallpaper "$dir_win\\evening.bmp" "key 3 again"
# The evening's image is on the desktop, and tapesto starts with Windows: the menu shows
# both (a process cannot read another's menu: the screenshot is looked at).
open_menu "the marked menu"
import -window root "$shots/first-day-menu-marked.png"
close_menu Escape
echo "ok: the menu marks 夕 and Windows の起動時に実行 (build/screenshots/first-day-menu-marked.png)"
end_here "the next start"

# "-EXIT" has no time for a balloon: the missing picture's file error box, and it stays.
start_here -EXIT
probe window "$out" tapesto 1 60000 || fail "-EXIT: no error box ($(result))"
import -window root "$shots/first-day-exit-box.png"
probe errorbox "$out" tapesto 10000 || fail "-EXIT: the error box went ($(result))"
box=$(result)
[[ "$box" == "ファイル \"$missing\". "*" は開けません." ]] || fail "-EXIT: error box '$box'"
echo "ok: -EXIT names the missing picture in its error box: $box"
find_icon "-EXIT after the box"
end_here "-EXIT"
[ "$exit_code" = 0 ] || fail "-EXIT: exit code $exit_code"
run_value "$our_value" "the end"
echo "ok: -EXIT stays in the tray after the box; the Run value is still there"
