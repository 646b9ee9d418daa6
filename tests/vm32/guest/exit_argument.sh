#!/usr/bin/env bash
# "-EXIT": the shipped tapesto.exe applies the present slot's image (the noon JPEG,
# converted to tapesto.bmp) and ends with 0.
# shellcheck source=tests/vm32/guest/lib.sh
source /job/lib.sh
setup_job 10:00  # the noon slot
reg add 'HKCU\Control Panel\Desktop' /v Wallpaper /t REG_SZ /d "" /f >/dev/null 2>&1
reg add 'HKCU\Control Panel\Desktop' /v TileWallpaper /t REG_SZ /d 7 /f >/dev/null 2>&1

step "tapesto.exe -EXIT"
set +e
(cd "$prog" && timeout 300 wine tapesto.exe -EXIT >/tmp/tapesto.out 2>&1)
code=$?
set -e
[ "$code" != 124 ] || fail "tapesto.exe -EXIT still ran after 300 s"
[ "$code" = 0 ] || fail "tapesto.exe -EXIT ended with $code"
echo "ok: tapesto.exe -EXIT ended with 0"

step "registry"
read_desktop
cp /tmp/desktop /results/desktop.txt
[ "$(desktop_value Wallpaper)" = "$prog_win\\tapesto.bmp" ] || fail "Wallpaper is '$(desktop_value Wallpaper)'"
[ "$(desktop_value TileWallpaper)" = 0 ] || fail "TileWallpaper is '$(desktop_value TileWallpaper)'"
[ "$(desktop_value WallpaperStyle)" = 0 ] || fail "WallpaperStyle is '$(desktop_value WallpaperStyle)'"
echo "ok: Wallpaper $(desktop_value Wallpaper), TileWallpaper 0, WallpaperStyle 0"
[ -f "$prog/tapesto.bmp" ] || fail "no tapesto.bmp"
cp "$prog/tapesto.bmp" /results/tapesto.bmp
