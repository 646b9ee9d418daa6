#!/usr/bin/env bash
# Windows' light or dark mode with the slots, in a prefix set to Windows 10 with the
# Personalize values as 1903 has them (light apps, a dark taskbar), the night saying
# ダークモード: "-EXIT" at night makes both dark and tells another program's window; "-EXIT"
# at noon makes both light; the running program makes them dark at the night's start.
source "$(dirname "$0")/lib.sh"
setup_all 22:00  # the night
out=$(win_path "$work/out")
listened=$work/listened
personalize='HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize'
dialog='タペスト<設定>'
shots=$e2e_root/build/screenshots
mkdir -p "$shots"
use_windows_font

wine_tool reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null
wine_tool reg add "$personalize" /v AppsUseLightTheme /t REG_DWORD /d 1 /f >/dev/null
wine_tool reg add "$personalize" /v SystemUsesLightTheme /t REG_DWORD /d 0 /f >/dev/null
sed -i 's/^\(file=.*slot4\.bmp\r\)$/\1\nDark=1\r/' "$prog/tapesto.ini"
grep -q '^Dark=1' "$prog/tapesto.ini" || fail "no Dark=1 in the night's section"

# "AppsUseLightTheme SystemUsesLightTheme" as reg shows them now ("0x0 0x1"; "-" for none).
theme_values() {
  local try raw
  for try in 1 2 3; do
    if wine_tool reg query "$personalize" >"$work/theme.raw"; then
      raw=$(tr -d '\r' <"$work/theme.raw")
      printf '%s %s\n' \
        "$(awk '$1 == "AppsUseLightTheme" { print $3 }' <<<"$raw" | grep . || echo -)" \
        "$(awk '$1 == "SystemUsesLightTheme" { print $3 }' <<<"$raw" | grep . || echo -)"
      return 0
    fi
  done
  fail "reg query of the Personalize key failed 3 times"
}

# tapesto.exe -EXIT, to its end with 0.
run_exit() {
  rm -f "$work/out"
  probe run "$out" 60000 "\"$prog_win\\tapesto.exe\" -EXIT" || true
  [ "$(result)" = "exit 0" ] || fail "$1: -EXIT gave '$(result)'"
}

# A window of another program, listening for the notice.
rm -f "$listened"
wine "$probe_exe" settingchange "$(win_path "$listened")" 60000 >>"$work/wine.log" 2>&1 &
listener=$!
started_pids+=("$listener")
for _ in $(seq 300); do [ -s "$listened" ] && break; sleep 0.1; done
[ "$(cat "$listened" 2>/dev/null)" = listening ] || fail "the listening window did not come up"

run_exit "the night"
read_desktop
[ "$(desktop_value Wallpaper)" = "$prog_win\\slot4.bmp" ] || fail "the night's picture is not applied"
[ "$(theme_values)" = "0x0 0x0" ] || fail "the night: the values are $(theme_values), expected both 0"
wait "$listener" || true
[ "$(cat "$listened")" = ImmersiveColorSet ] ||
  fail "another program's window got '$(cat "$listened")', expected ImmersiveColorSet"
echo "ok: -EXIT at night: both values 0, ImmersiveColorSet told to another program's window"

# Noon: the clock moved, every Wine process started again.
"$e2e_root/scripts/wine-desktop" stop "$work/wine-desktop"
unset LD_PRELOAD FAKETIME  # the offset is taken from the real clock
set_clock 12:00
wine_tool cmd /c exit 0 >/dev/null
"$e2e_root/scripts/wine-desktop" start "$probe_exe" "$work/wine-desktop" || fail "no desktop at noon"
run_exit "noon"
read_desktop
[ "$(desktop_value Wallpaper)" = "$prog_win\\tapesto.bmp" ] || fail "noon's picture is not applied"
[ "$(theme_values)" = "0x1 0x1" ] || fail "noon: the values are $(theme_values), expected both 1"
echo "ok: -EXIT at noon: both values 1"

# The running program at the night's start, moved with the evening's to two minutes ahead
# (three late in a minute: time for the program to start).
now=$(date +%H:%M:%S)
night=$((10#${now:0:2} * 60 + 10#${now:3:2} + (10#${now:6:2} < 30 ? 2 : 3)))
# The evening starts with it and so gives way to it (the starts go round in order).
sed -i "s/^\(Dark=1\r\)$/\1\nSTime=$night\r/" "$prog/tapesto.ini"
sed -i "0,/\[Bmp4\]/s//STime=$night\r\n[Bmp4]/" "$prog/tapesto.ini"
[ "$(grep -c "^STime=$night" "$prog/tapesto.ini")" = 2 ] || fail "the starts were not moved"
start_tapesto
wait_value Wallpaper "$prog_win\\tapesto.bmp" "noon at start-up"
[ "$(theme_values)" = "0x1 0x1" ] || fail "noon at start-up: the values are $(theme_values)"
probe desktopvalue "$out" Wallpaper "$prog_win\\slot4.bmp" 240000 ||
  fail "the night's picture did not come at its start: Wallpaper '$(result)'"
seen=$(result)
for _ in $(seq 50); do [ "$(theme_values)" = "0x0 0x0" ] && break; sleep 0.2; done
[ "$(theme_values)" = "0x0 0x0" ] || fail "the night's start: the values are $(theme_values)"
echo "ok: the running program: the night's picture at $seen, both values 0 with it"

# The dialog as this Windows shows it: the boxes to choose, the night's checked.
probe trayicon "$out" 1 30000 || fail "no icon in the tray ($(result))"
read -r icon_x icon_y <"$work/out" || true  # no newline at the end
shown=
for _ in 1 2 3; do
  xdotool mousemove "$icon_x" "$icon_y" click 2
  probe window "$out" "$dialog" 1 5000 && shown=1 && break
done
[ -n "$shown" ] || fail "a middle press showed no dialog"
read -r _ left top right bottom <<<"$(head -n1 "$work/out")"
sleep 1  # drawn
import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
  "$shots/dark-mode-dialog.png"
echo "screenshot: $shots/dark-mode-dialog.png"

probe post '朝昼夕夜，壁紙ﾁｪﾝｼﾞｬｰ' 16  # WM_CLOSE
wait_tapesto 30 || fail "tapesto.exe still runs after WM_CLOSE"
