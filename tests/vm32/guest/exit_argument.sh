#!/usr/bin/env bash
# "-EXIT": the shipped tapesto.exe applies the present slot's image (the noon JPEG,
# converted to tapesto.bmp) and ends with 0; then the same from a folder named outside the
# code page, with a picture named outside it.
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

# The same from C:\ツール\한국, a folder whose name code page 932 cannot hold: the noon JPEG
# (.jpe) named without a folder in a tapesto.ini of UTF-16 LE with a byte-order mark, as a
# user's editor saves such names. Started from that folder; the probe reads the registry in
# Unicode (reg's output is in the code page).
step "tapesto.exe -EXIT in C:\\ツール\\한국"
uprog=$WINEPREFIX/drive_c/ツール/한국
uprog_win='C:\ツール\한국'
mkdir -p "$uprog"
cp /job/tapesto.exe "$uprog/"
cp /job/slot2.jpg "$uprog/夕焼け 한.jpe"
cp /job/unicode.ini "$uprog/tapesto.ini"
set +e
(cd "$uprog" && timeout 300 wine tapesto.exe -EXIT >/tmp/tapesto.out 2>&1)
code=$?
set -e
[ "$code" != 124 ] || fail "$uprog_win: tapesto.exe -EXIT still ran after 300 s"
[ "$code" = 0 ] || fail "$uprog_win: tapesto.exe -EXIT ended with $code"
probe regvalue /tmp/out Wallpaper || fail "$uprog_win: no Wallpaper value ($(cat /tmp/out 2>/dev/null))"
[ "$(cat /tmp/out)" = "$uprog_win\\tapesto.bmp" ] || fail "$uprog_win: Wallpaper is '$(cat /tmp/out)'"
[ -f "$uprog/tapesto.bmp" ] || fail "no tapesto.bmp in $uprog_win"
cp "$uprog/tapesto.bmp" /results/tapesto-unicode.bmp
echo "ok: tapesto.exe -EXIT in $uprog_win ended with 0, Wallpaper $(cat /tmp/out)"

# Pictures of today: a PNG fitted under XP, whose desktop cannot fit (tapesto makes the
# 1024x768 picture the monitor shows, the background colour around it), and a photo filled
# under 10, decoded at the smallest of libjpeg's scales that covers the screen.
exit_with() {  # VERSION FILE POSITION
  reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d "$1" /f >/dev/null 2>&1
  printf '[Bmp2]\r\nfile=%s\\%s\r\nPosition=%s\r\n' "$prog_win" "$2" "$3" >"$prog/tapesto.ini"
  rm -f "$prog/tapesto.bmp"
  set +e
  (cd "$prog" && timeout 300 wine tapesto.exe -EXIT >/tmp/tapesto.out 2>&1)
  code=$?
  set -e
  [ "$code" = 0 ] || fail "$1 $2 $3: tapesto.exe -EXIT ended with $code"
  read_desktop
  [ "$(desktop_value Wallpaper)" = "$prog_win\\tapesto.bmp" ] ||
    fail "$1 $2 $3: Wallpaper is '$(desktop_value Wallpaper)'"
}
reg add 'HKCU\Control Panel\Colors' /v Background /t REG_SZ /d '40 60 90' /f >/dev/null 2>&1
cp /job/wide.png /job/wide.jpg "$prog/"

step "a PNG fitted under XP"
exit_with winxp wide.png fit
[ "$(desktop_value TileWallpaper)/$(desktop_value WallpaperStyle)" = 0/0 ] ||
  fail "XP fit: TileWallpaper/WallpaperStyle $(desktop_value TileWallpaper)/$(desktop_value WallpaperStyle)"
cp "$prog/tapesto.bmp" /results/fit-png.bmp
echo "ok: a PNG fitted under XP, made for the screen and applied centred"

step "a photo filled under 10"
exit_with win10 wide.jpg fill
[ "$(desktop_value TileWallpaper)/$(desktop_value WallpaperStyle)" = 0/10 ] ||
  fail "10 fill: TileWallpaper/WallpaperStyle $(desktop_value TileWallpaper)/$(desktop_value WallpaperStyle)"
cp "$prog/tapesto.bmp" /results/fill-jpeg.bmp
echo "ok: a photo filled under 10 by the desktop itself"
