#!/usr/bin/env bash
# A picture and a companion program named without a folder, beside tapesto.exe as on a USB
# stick, applied with "-EXIT" from the program's folder and from the system folder (where a
# scheduled task starts): the registry gets the picture's full path, and the companion is
# found beside tapesto.exe and gets its option with the quotes that the dialog saved. The
# picture named from the root ("\...\noon.bmp") or relative to the program's drive
# ("Z:noon.bmp") is found on the program's drive too, not on the current one (C:).
# Usage: relative_paths.sh TAPESTO_EXE PROBE_EXE COMPANION_EXE
source "$(dirname "$0")/lib.sh"
companion_exe=$3
setup_all 12:00  # the noon slot

cp "$companion_exe" "$prog/companion.exe"
(cd "$prog" && convert -size 32x24 xc:orange BMP3:noon.bmp)
# The option as the dialog saves "C:\comp dir\memo file.txt": with a pair of quotes more.
write_ini() {
  printf '[Bmp2]\r\nfile=%s\r\nTile=1\r\nStretch=0\r\n[Exec]\r\nFile=companion.exe\r\nOption=""C:\\comp dir\\memo file.txt""\r\n' \
    "$1" >"$prog/tapesto.ini"
}
out_win=$(win_path "$work/out")
system_dir=$WINEPREFIX/drive_c/windows/system32

drive=${prog_win%%:*}
from_root=${prog_win#*:}\\noon.bmp
for run in "$prog|noon.bmp" "$system_dir|noon.bmp" "$system_dir|$from_root" "$system_dir|$drive:noon.bmp"; do
  from=${run%%|*} file=${run#*|}
  write_ini "$file"
  set_desktop_value Wallpaper marker
  set_desktop_value TileWallpaper 7
  rm -f "$work/out" "$prog/args.txt"
  (cd "$from" && wine "$probe_exe" run "$out_win" 60000 "\"$prog_win\\tapesto.exe\" -EXIT" >/dev/null 2>&1) || true
  [ "$(cat "$work/out" 2>/dev/null)" = "exit 0" ] || fail "from $from, $file: tapesto.exe -EXIT gave '$(cat "$work/out" 2>/dev/null)'"
  read_desktop
  [ "$(desktop_value Wallpaper)" = "$prog_win\\noon.bmp" ] ||
    fail "from $from, $file: Wallpaper is '$(desktop_value Wallpaper)'"
  [ "$(desktop_value TileWallpaper)" = 1 ] || fail "from $from, $file: TileWallpaper not written"
  for _ in $(seq 300); do [ -s "$prog/args.txt" ] && break; sleep 0.1; done
  [ -s "$prog/args.txt" ] || fail "from $from, $file: the companion did not run"
  args=$(cat "$prog/args.txt")
  grep -qiF "$prog_win\\companion.exe" <<<"$args" || fail "from $from, $file: companion started as [$args]"
  [[ "$args" == *' "C:\comp dir\memo file.txt"' ]] || fail "from $from, $file: the companion got [$args]"
  echo "ok: from $from, $file, Wallpaper $(desktop_value Wallpaper); the companion got [$args]"
done
