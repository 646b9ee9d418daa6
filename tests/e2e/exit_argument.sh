#!/usr/bin/env bash
# "-EXIT" as the first argument, in any letter case or quoted, applies the present slot's
# image and ends with 0; elsewhere or spelled otherwise it does not, and the program stays.
source "$(dirname "$0")/lib.sh"
setup_all 10:00  # the noon slot

out_win=$(win_path "$work/out")
exe_win="$prog_win\\tapesto.exe"
work_bitmap="$prog_win\\tapesto.bmp"  # the noon slot's JPEG, converted

# Runs tapesto.exe with the command line after the program's quoted name and prints how
# it ended; one that has not ended after a minute is "running".
run_with() {
  rm -f "$work/out"
  wine "$probe_exe" run "$out_win" 60000 "\"$exe_win\" $1" >/dev/null 2>&1 || true
  read_desktop
  cat "$work/out" 2>/dev/null
}

for arguments in '-EXIT' '-exit' '"-EXIT"'; do
  set_desktop_value Wallpaper ""
  set_desktop_value TileWallpaper 7
  rm -f "$prog/tapesto.bmp"
  result=$(run_with "$arguments")
  [ "$result" = "exit 0" ] || fail "[$arguments]: $result, expected exit 0"
  [ "$(desktop_value Wallpaper)" = "$work_bitmap" ] || fail "[$arguments]: Wallpaper is '$(desktop_value Wallpaper)'"
  [ "$(desktop_value TileWallpaper)" = "0" ] || fail "[$arguments]: TileWallpaper not written"
  [ "$(head -c 2 "$prog/tapesto.bmp")" = BM ] || fail "[$arguments]: no tapesto.bmp"
  echo "ok: [$arguments] applied $(desktop_value Wallpaper) and ended with 0"
done

# These stay: once the start-up sequence has applied the wallpaper, a quit request would
# follow at once, so a program still there a few seconds later has stayed.
for arguments in '/EXIT' 'x -EXIT'; do
  set_desktop_value Wallpaper ""
  # shellcheck disable=SC2086  # the arguments are split as a command line would be
  start_tapesto $arguments
  for _ in $(seq 600); do
    read_desktop
    [ "$(desktop_value Wallpaper)" = "$work_bitmap" ] && break
    kill -0 "$tapesto_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ "$(desktop_value Wallpaper)" = "$work_bitmap" ] || fail "[$arguments]: the start-up sequence did not run"
  if wait_tapesto 3; then fail "[$arguments]: ended with $exit_code, expected the program to stay"; fi
  end_tapesto
  echo "ok: [$arguments] applied the wallpaper and stayed"
done
