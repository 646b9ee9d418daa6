#!/usr/bin/env bash
# The clock jumps past a slot's start while tapesto runs, as after a sleep that no resume
# notice told of: at 15:40 the noon picture, then the clock set to 16:05 with nothing posted
# to the program, and the evening picture within two seconds of the jump on that clock. The
# clock is faked through libfaketime's offset file, which every Wine process reads anew, so
# the jump reaches the wineserver and the program while they run.
source "$(dirname "$0")/lib.sh"
preload=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
offset_file=$work/faketime
out=$(win_path "$work/out")

# Every Wine process, this shell's date included, sees today's hour:minute:second now.
move_clock() {
  local real
  real=$(env -u LD_PRELOAD date +%s)
  echo "+$(($(env -u LD_PRELOAD date -d "today $1" +%s) - real))" >"$offset_file"
}
# Milliseconds since midnight of HH:MM:SS.mmm.
ms_of() {
  local h m s ms
  IFS=':.' read -r h m s ms <<<"$1"
  echo $(((((10#$h * 60) + 10#$m) * 60 + 10#$s) * 1000 + 10#$ms))
}

make_prefix
start_xvfb
move_clock 15:40:00
wineserver -k 2>/dev/null || true
unset FAKETIME
export LD_PRELOAD=$preload FAKETIME_TIMESTAMP_FILE=$offset_file FAKETIME_NO_CACHE=1
export DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1
wine_tool cmd /c exit 0 >/dev/null  # starts the faked wineserver
"$e2e_root/scripts/wine-desktop" start "$probe_exe" "$work/wine-desktop" || fail "no desktop"
make_program_dir  # the default starts: noon (a JPEG) from 7:30, the evening from 16:00

move_clock 15:40:00
start_tapesto
wait_value Wallpaper "$prog_win\\tapesto.bmp" "start at $(date +%T) (noon)"
probe trayicon "$out" 1 30000 || fail "no icon in the tray ($(result))"
echo "ok: noon's picture at $(date +%T)"

# The ten-minute tick is minutes away: only the wait for the start's moment can be in time.
move_clock 16:05:00
jumped=$(date +%H:%M:%S.%3N)
probe desktopvalue "$out" Wallpaper "$prog_win\\slot3.bmp" 120000 ||
  fail "the evening's picture did not come after the jump to $jumped: Wallpaper '$(result)'"
seen=$(result)
late=$(($(ms_of "$seen") - $(ms_of "$jumped")))
[ "$late" -le 2000 ] || fail "the evening's picture came at $seen, $late ms after the jump to $jumped"
echo "ok: the clock jumped to $jumped, the evening's picture at $seen ($late ms)"

probe post '朝昼夕夜，壁紙ﾁｪﾝｼﾞｬｰ' 16  # WM_CLOSE: as the menu's exit command
wait_tapesto 30 || fail "tapesto.exe still runs after WM_CLOSE"
