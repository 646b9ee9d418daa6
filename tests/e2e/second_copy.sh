#!/usr/bin/env bash
# While a copy holds "EX_Mutex", a second one ends at once with 0 and touches nothing,
# also when started with "-EXIT".
source "$(dirname "$0")/lib.sh"
setup_all 20:00  # the night slot

start_tapesto
for _ in $(seq 120); do
  read_desktop
  [ "$(desktop_value Wallpaper)" = "$prog_win\\slot4.bmp" ] && break
  sleep 0.5
done
[ "$(desktop_value Wallpaper)" = "$prog_win\\slot4.bmp" ] || fail "the first copy applied nothing"

set_desktop_value TileWallpaper marker
set_desktop_value Wallpaper marker
out_win=$(win_path "$work/out")
wine "$probe_exe" run "$out_win" 60000 "\"$prog_win\\tapesto.exe\" -EXIT" >/dev/null 2>&1 || true
read_desktop
[ "$(cat "$work/out")" = "exit 0" ] || fail "second copy: $(cat "$work/out")"
[ "$(desktop_value Wallpaper)" = marker ] || fail "the second copy set the wallpaper"
[ "$(desktop_value TileWallpaper)" = marker ] || fail "the second copy wrote TileWallpaper"
[ ! -e "$prog/tapesto.bmp" ] || fail "the second copy wrote tapesto.bmp"
kill -0 "$tapesto_pid" 2>/dev/null || fail "the first copy is gone"
echo "ok: the second copy ended with 0 and touched nothing; the first one runs on"
