#!/usr/bin/env bash
# Each slot's image within a second of its start, not at the ten-minute tick after it, under
# Wine with the faked clock: started at 05:59:00 with the morning at 06:00; then noon's start
# moved to a few minutes ahead in the file and saved with OK in the settings dialog, which
# applies the present slot's new picture at once; and a resume from sleep that sets the timer
# for the next start anew.
source "$(dirname "$0")/lib.sh"
setup_all 05:58:30
out=$(win_path "$work/out")
main_caption='朝昼夕夜，壁紙ﾁｪﾝｼﾞｬｰ'
dialog='タペスト<設定>'
now() { date +%H:%M:%S; }  # the faked clock: LD_PRELOAD is set for this shell too

# Waits for the Wallpaper value PATH and checks it came within the second from START.
expect_on_time() {
  probe desktopvalue "$out" Wallpaper "$1" 240000 || fail "$3: the Wallpaper stayed '$(result)'"
  seen=$(result)
  [[ ! "$seen" < "$2.000" && ! "$seen" > "$2.999" ]] || fail "$3: set at $seen, not in $2"
}

# Started at the first whole minute after the set-up, 05:59:00 unless it was slow, with the
# morning a minute later.
now=$(now)
start=$((10#${now:0:2} * 60 + 10#${now:3:2} + 1))
start_at=$(printf '%02d:%02d:00' $((start / 60)) $((start % 60)))
morning_at=$(printf '%02d:%02d:00' $(((start + 1) / 60)) $(((start + 1) % 60)))
sed -i "0,/\[Bmp2\]/s//STime=$((start + 1))\r\n[Bmp2]/" "$prog/tapesto.ini"
for _ in $(seq 700); do [[ "$(now)" < "$start_at" ]] || break; sleep 0.1; done
started=$(now)
[[ "$started" < "$morning_at" ]] || fail "the clock stands at $started, past the morning's start"
start_tapesto
wait_value Wallpaper "$prog_win\\slot4.bmp" "start before the morning (the night)"
expect_on_time "$prog_win\\slot1.bmp" "$morning_at" "the morning"
echo "ok: started at $started, the morning's image at $seen"

# The user moves noon's start in the file, types another morning picture and saves with OK.
# The present slot's picture changed: OK applies it at once. A resume then runs the tick,
# which computes the day's starts again and sets the timer for noon anew.
# Noon's start two minutes ahead, three late in a minute: time for the dialog's steps.
now=$(now)
noon=$((10#${now:0:2} * 60 + 10#${now:3:2} + (10#${now:6:2} < 30 ? 2 : 3)))
noon_at=$(printf '%02d:%02d:00' $((noon / 60)) $((noon % 60)))
sed -i "0,/\[Bmp3\]/s//STime=$noon\r\n[Bmp3]/" "$prog/tapesto.ini"
probe trayicon "$out" 1 30000 || fail "no icon in the tray ($(result))"
read -r icon_x icon_y <"$work/out" || true  # no newline at the end
shown=
for _ in 1 2 3; do
  xdotool mousemove "$icon_x" "$icon_y" click 2
  probe window "$out" "$dialog" 1 5000 && shown=1 && break
done
[ -n "$shown" ] || fail "a middle press showed no dialog"
probe settext "$dialog" 50 40 "$prog_win\\slot3.bmp" || fail "no morning box in the dialog"
probe click "$dialog" 539 297 || fail "no OK button in the dialog"
probe window "$out" "$dialog" 0 15000 || fail "OK left the dialog open"
wait_value Wallpaper "$prog_win\\slot3.bmp" "OK with a new picture for the present slot"
grep -qx "STime=$noon" <(tr -d '\r' <"$prog/tapesto.ini") || fail "OK lost noon's start in the file"
# WM_POWERBROADCAST with PBT_APMRESUMEAUTOMATIC, posted as Wine's own broadcast of it
# reaches no other process's window.
probe post "$main_caption" 0x218 0x12
[[ "$(now)" < "$noon_at" ]] || fail "the dialog's steps lasted until $(now), past noon's start"
echo "ok: OK saved the new morning picture and applied it at once, at $(now)"

# Noon, a JPEG, is converted into tapesto.bmp at its new start (after the resume), before the
# tick at 06:09.
expect_on_time "$prog_win\\tapesto.bmp" "$noon_at" "noon at its new start"
echo "ok: noon moved to $noon_at, its image at $seen"

probe post "$main_caption" 16  # WM_CLOSE: as the menu's exit command
wait_tapesto 30 || fail "tapesto.exe still runs after WM_CLOSE"
