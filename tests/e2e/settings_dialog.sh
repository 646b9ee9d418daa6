#!/usr/bin/env bash
# The settings dialog under Wine on a virtual desktop, driven as a user drives it: Tab,
# Shift+Tab, Enter and Esc pressed with xdotool, the file dialog on each filter with its
# preview, a real tapesto.ini written through the profile functions, and screenshots.
# Usage: settings_dialog.sh TAPESTO_EXE PROBE_EXE DIALOG_HOST_EXE COMPANION_EXE
source "$(dirname "$0")/lib.sh"
host_exe=$3
companion_exe=$4
caption='タペスト<設定>'
shots=$e2e_root/build/screenshots
mkdir -p "$shots"

setup_all 12:00
use_windows_font
# Every program of the prefix, the probe included, on one virtual desktop that draws frames.
wine_tool reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
wine_tool reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null
wineserver -k 2>/dev/null || true
# The virtual desktop, up before the dialog makes its first window: a program that has to
# start it itself waits only 10 s for it and then can make no window at all.
"$e2e_root/scripts/wine-desktop" start "$probe_exe" "$work/wine-desktop" || fail "no desktop"
cp "$host_exe" "$prog/tapesto_dialog_host.exe"
(cd "$prog" && convert -size 320x200 gradient:'#ff8000-#0040ff' -fill white \
  -draw 'circle 160,100 160,60' scene.jpg)
# Slot 1 tiles with "2" and stretches with "2"; its start time is the user's own.
sed -i '0,/Tile=0/s//Tile=2/; 0,/Stretch=0/s//Stretch=2/' "$prog/tapesto.ini"
sed -i '0,/\[Bmp2\]/s//STime=300\r\n[Bmp2]/' "$prog/tapesto.ini"
cp "$prog/tapesto.ini" "$work/before.ini"

# What Wine says about a probe is kept for the failure folder (lib.sh).
probe() { wine "$probe_exe" "$@" >/dev/null 2>>"$work/probe.log"; }
# A probe that acts (click, settext, post, move, text, filedialog) either acts or fails
# without touching anything: the window is not there, or, on a loaded machine, Wine did
# not start the probe at all. Unchecked, such a failure ended this script under set -e
# without a word. It is tried again, and a step that still fails is named.
act() {
  local try
  for try in 1 2 3; do
    probe "$@" && return 0
    echo "note: probe $1 failed (try $try)" >&2
  done
  fail "probe $* failed 3 times: $(tail -n 5 "$work/probe.log" 2>/dev/null | tr '\n' '|')"
}
out=$(win_path "$work/out")
result() { cat "$work/out"; }
# Waits until the dialog is shown (1) or hidden (0); its state is then in $state.
# A probe that Wine failed to start leaves no answer at all: it is started again.
wait_dialog() {
  local try
  for try in 1 2 3; do
    rm -f "$work/out"
    probe window "$out" "$caption" "$1" 20000 && { state=$(result); return 0; }
    [ -s "$work/out" ] && break
    echo "note: the probe gave no answer (try $try)" >&2
  done
  fail "the dialog did not become $([ "$1" = 1 ] && echo visible || echo hidden): $(cat "$work/out" 2>/dev/null)"
}
focused() { wait_dialog 1; sed -n 's/^focus //p' <<<"$state"; }
press() {
  local key
  for key in "$@"; do xdotool key --clearmodifiers "$key"; done
}
# Presses a key that moves the focus and waits for the focus to move; a key that Wine
# dropped while the window was being activated is pressed again. Sets $now.
step() {
  local before try i
  before=$(focused)
  for try in 1 2; do
    press "$1"
    for i in $(seq 15); do
      now=$(focused)
      [ "$now" != "$before" ] && return 0
      sleep 0.2
    done
  done
  fail "$1 did not move the focus from '$before'"
}
steps() {
  local key
  for key in "$@"; do step "$key"; done
}
expect_focus() {
  local got
  got=$(focused)
  [[ "$got" == "$1"* ]] || fail "focus on '$got', expected '$1'"
}
unchanged_ini() { cmp -s "$work/before.ini" "$prog/tapesto.ini" || fail "tapesto.ini was written"; }

(cd "$prog" && wine tapesto_dialog_host.exe >"$work/host.out" 2>&1) &
started_pids+=($!)
wait_dialog 1
read -r _ left top right bottom <<<"$(head -n1 <<<"$state")"
# Centred on the 1024 x 768 desktop at the first show.
[ "$left" = $(((1024 - (right - left)) / 2)) ] && [ "$top" = $(((768 - (bottom - top)) / 2)) ] ||
  fail "not centred: $left $top $right $bottom"
expect_focus "Edit 40 36 $(win_path "$prog")\\slot1.bmp"
echo "ok: shown centred, the morning path in the first box"

# The keys reach the desktop's X window; Wine hands them to the focused control.
desktop_window=$(xdotool search --name 'Wine desktop' 2>/dev/null | head -n1 || true)
[ -n "$desktop_window" ] || fail "no Wine desktop window among: $(xdotool search --name . getwindowname %@ 2>&1 | tr '\n' '|')"
xdotool windowfocus --sync "$desktop_window" 2>/dev/null || xdotool windowfocus "$desktop_window"
sleep 1
import -window root "$shots/settings_dialog.png"

# The whole tab order, by each control's kind and place, and back to the start: row by row
# (path, 参照..., position list, start box), the companion, the place, then the buttons
# left to right.
walked=()
for _ in $(seq 26); do
  step Tab
  walked+=("$(cut -d' ' -f1-3 <<<"$now")")
done
expected_walk="Button 303 35|ComboBox 368 36|Edit 541 39|\
Edit 40 68|Button 303 67|ComboBox 368 68|Edit 541 71|\
Edit 40 100|Button 303 99|ComboBox 368 100|Edit 541 103|\
Edit 40 132|Button 303 131|ComboBox 368 132|Edit 541 135|\
Edit 25 188|Button 288 187|Edit 354 188|ComboBox 25 250|Edit 291 250|Edit 499 250|\
Button 16 285|Button 503 285|Button 583 285|Button 663 285|Edit 40 36"
[ "$(IFS='|'; echo "${walked[*]}")" = "$expected_walk" ] || fail "tab walk: ${walked[*]}"
steps shift+Tab shift+Tab
expect_focus "Button 583 285"
steps Tab Tab
expect_focus "Edit 40 36"
echo "ok: Tab and Shift+Tab follow the tab order"

# Esc cancels; moved before, the dialog comes back where it was hidden.
act move "$caption" 30 40
act settext "$caption" 50 72 'typed but cancelled'
press Escape
wait_dialog 0
unchanged_ini
act post "dialog host" 1025
wait_dialog 1
read -r _ left top _ <<<"$(head -n1 <<<"$state")"
[ "$left $top" = "30 40" ] || fail "shown again at $left $top, not where it was hidden"
act text "$out" "$caption" 50 72
[ "$(result)" = "$(win_path "$prog")\\slot2.jpg" ] || fail "the cancelled text came back: $(result)"
echo "ok: Esc discards, the next show refills and opens where the dialog was hidden"

# Enter on a focused button presses that button: ｷｬﾝｾﾙ, two before the first box.
expect_focus "Edit 40 36"
steps shift+Tab shift+Tab
expect_focus "Button 583 285 ｷｬﾝｾﾙ"
press Return
wait_dialog 0
unchanged_ini
echo "ok: Enter on ｷｬﾝｾﾙ cancels"

# The night's position chosen with the keys: F4 drops the list (every item whole: a
# screenshot), Up three times from 中央に表示 to 画面のサイズに合わせる, Enter takes it and
# closes the list; Enter on the closed list presses OK: the profile functions write
# tapesto.ini.
act post "dialog host" 1025
expect_focus "Button 583 285"  # the focus comes back where it was
steps shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
expect_focus "Edit 354 188"
act settext "$caption" 50 104 'C:\夕焼け\空.bmp'
act settext "$caption" 360 192 '-start'
steps shift+Tab shift+Tab shift+Tab shift+Tab
expect_focus "ComboBox 368 132 中央に表示"
dropped() {
  local want=$1 i
  for i in $(seq 25); do
    wait_dialog 1
    grep -qx "dropped $want" <<<"$state" && return 0
    sleep 0.2
  done
  return 1
}
for _ in 1 2; do
  press F4
  dropped 1 && break
done
grep -qx "dropped 1" <<<"$state" || fail "F4 did not drop the position list: $state"
import -window root "$shots/settings_dialog_positions.png"
press Up Up Up
press Return
dropped 0 || fail "Enter did not close the position list: $state"
expect_focus "ComboBox 368 132 画面のサイズに合わせる"
press Return
wait_dialog 0
iconv -f CP932 -t UTF-8 "$prog/tapesto.ini" | tr -d '\r' >"$work/saved.ini"
dir_win=$(win_path "$prog")
cat >"$work/expected.ini" <<EXPECTED
[Bmp1]
file=$dir_win\\slot1.bmp
Tile=0
Stretch=1
STime=300
Position=stretch
[Bmp2]
file=$dir_win\\slot2.jpg
Tile=0
Stretch=0
Position=center
[Bmp3]
file=C:\\夕焼け\\空.bmp
Tile=0
Stretch=0
Position=center
[Bmp4]
file=$dir_win\\slot4.bmp
Tile=0
Stretch=1
Position=fit
[Exec]
File=
Option=-start
EXPECTED
diff "$work/expected.ini" "$work/saved.ini" >&2 || fail "tapesto.ini as saved"
echo "ok: a position chosen with the keys; Enter on the list saves it (fit: Stretch 1), Tile 2 and Stretch 2 as stretch, keeps STime, and hides"

# 参照... on the morning row: the images filter, opened on the row's file, a bitmap preview.
act post "dialog host" 1025
wait_dialog 1
act click "$caption" 320 45
act filedialog "$out" 20000 leave
state=$(result)
grep -qx 'filter 対応ﾌｫｰﾏｯﾄ (\*.bmp;\*.jpg;\*.jpeg;\*.jpe;\*.png;\*.gif;\*.tif;\*.tiff)' <<<"$state" ||
  fail "filter: $state"
grep -qx "name slot1.bmp" <<<"$state" || fail "file name: $state"
grep -qx 'readonly 0' <<<"$state" || fail "read-only box shown: $state"
grep -qx 'sizeable 1' <<<"$state" || fail "not resizable: $state"
grep -qx 'preview \[32 × 24\]' <<<"$state" || fail "bitmap preview: $state"
act filedialog "$out" 5000 "$dir_win\\scene.jpg"
wait_dialog 1
act text "$out" "$caption" 50 40
[ "$(result)" = "$dir_win\\scene.jpg" ] || fail "the confirmed file is not in the box: $(result)"
echo "ok: 参照... opens on the images filter and the row's file, previews it; the row takes the file"

# Opened on a JPEG: our decoder previews it. A broken one previews nothing and says nothing.
act click "$caption" 320 45
act filedialog "$out" 20000 leave
grep -qx 'preview \[320 × 200\]' <<<"$(result)" || fail "JPEG preview: $(result | tr '\n' '|')"
import -window root "$shots/settings_file_dialog.png"
act filedialog "$out" 5000 cancel
wait_dialog 1
printf 'not a jpeg' >"$prog/broken.jpg"
act settext "$caption" 50 136 "$dir_win\\broken.jpg"
act click "$caption" 320 141
act filedialog "$out" 20000 cancel
grep -qx 'preview \[\]' <<<"$(result)" || fail "broken JPEG preview: $(result | tr '\n' '|')"
wait_dialog 1
probe errorbox "$out" tapesto 1000 && fail "an error box for a broken preview"
act text "$out" "$caption" 50 40
[ "$(result)" = "$dir_win\\scene.jpg" ] || fail "cancelling changed the row: $(result)"
echo "ok: a JPEG is previewed at 320 × 200, a broken one shows an empty preview"

# The companion row: the programs filter; cancelling leaves the box.
act click "$caption" 305 198
act filedialog "$out" 20000 cancel
grep -qx 'filter 実行ﾌｧｲﾙ (\*.exe)' <<<"$(result)" || fail "filter: $(result)"
sleep 1
act text "$out" "$caption" 30 192
[ -z "$(result)" ] || fail "the companion box changed: $(result)"
echo "ok: the companion row's 参照... opens on the programs filter"

# An option quoted for its spaces: saved with one pair more, shown again as typed.
option='"C:\comp dir\memo file.txt"'
probe settext "$caption" 360 192 "$option"
probe click "$caption" 539 297  # OK
wait_dialog 0
grep -qxF "Option=\"$option\"" <(tr -d '\r' <"$prog/tapesto.ini") ||
  fail "the option as saved: $(grep -a Option "$prog/tapesto.ini")"
probe post "dialog host" 1025
wait_dialog 1
probe text "$out" "$caption" 360 192
[ "$(result)" = "$option" ] || fail "the option came back as [$(result)]"
import -window root "$shots/settings_dialog_quoted_option.png"
echo "ok: a quoted option is saved with a pair more and comes back with its quotes"

# 詳細 without tapesto.ini: the file is made with the values in use, every start time and
# the place, then opened by the program the desktop associates with .ini files (here one that
# records its command line).
mkdir -p "$prog/editor"
cp "$companion_exe" "$prog/editor/editor.exe"
wine_tool reg add 'HKCR\.ini' /ve /d TapestoTestEditor /f >/dev/null
wine_tool reg add 'HKCR\TapestoTestEditor\shell\open\command' /ve \
  /d "\"$dir_win\\editor\\editor.exe\" \"%1\"" /f >/dev/null
rm "$prog/tapesto.ini"
probe click "$caption" 52 297  # 詳細
for _ in $(seq 300); do [ -e "$prog/editor/args.txt" ] && break; sleep 0.1; done
[ -e "$prog/editor/args.txt" ] || fail "詳細 started no editor"
grep -qiF "\"$dir_win\\tapesto.ini\"" "$prog/editor/args.txt" ||
  fail "the editor was given: $(cat "$prog/editor/args.txt")"
iconv -f CP932 -t UTF-8 "$prog/tapesto.ini" | tr -d '\r' >"$work/made.ini"
cat >"$work/expected.ini" <<EXPECTED
[Bmp1]
file=$dir_win\\scene.jpg
Tile=0
Stretch=1
Position=stretch
STime=300
[Bmp2]
file=$dir_win\\slot2.jpg
Tile=0
Stretch=0
Position=center
STime=450
[Bmp3]
file=C:\\夕焼け\\空.bmp
Tile=0
Stretch=0
Position=center
STime=960
[Bmp4]
file=$dir_win\\broken.jpg
Tile=0
Stretch=1
Position=fit
STime=1140
[Exec]
File=
Option="$option"
[Place]
Latitude=35.6895
Longitude=139.6917
EXPECTED
diff "$work/expected.ini" "$work/made.ini" >&2 || fail "tapesto.ini as 詳細 made it"
wait_dialog 1
echo "ok: 詳細 makes the missing tapesto.ini with the start times and the place, then opens it"
# ヘルプ with no help.chm beside the program (a user who copied only tapesto.exe): the
# error box names the file; the dialog stays.
[ ! -e "$prog/help.chm" ] || fail "help.chm is beside the program"
act click "$caption" 699 297  # ヘルプ
probe boxshown tapesto 30000 || fail "ヘルプ without help.chm: no error box"
import -window root "$shots/settings_dialog_no_help.png"
probe errorbox "$out" tapesto 10000 || fail "ヘルプ without help.chm: the box went"
help_box=$(result)
[[ $help_box == "ファイル \"$dir_win\\help.chm\". "?*" は開けません." ]] ||
  fail "ヘルプ without help.chm: the box says '$help_box'"
wait_dialog 1
echo "ok: ヘルプ without help.chm says '$help_box'"
echo "screenshots: $shots/settings_dialog.png $shots/settings_dialog_positions.png $shots/settings_file_dialog.png $shots/settings_dialog_quoted_option.png $shots/settings_dialog_no_help.png"
