#!/usr/bin/env bash
# The pictures people have today, as Windows 10 shows them, on XP and on 10: a 2:1 photo
# filled and fitted on a 4:3 screen, a phone's photo stored on its side turned upright, a
# PNG with transparent pixels, a GIF and a TIFF. Under XP, whose desktop can only centre,
# tile or stretch, tapesto makes the picture the monitor shows; the desktop that Wine draws
# is compared with the picture as it should look. Under 10 the desktop places it itself.
# Screenshots: build/screenshots/pictures-*.png.
source "$(dirname "$0")/lib.sh"
make_prefix
start_xvfb
set_clock 10:00  # the noon slot
wine_tool cmd /c exit 0 >/dev/null
# A desktop of the screen's size that draws the wallpaper, with the taskbar at its bottom.
wine_tool reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
wine_tool reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null
wine_tool reg add 'HKCU\Control Panel\Colors' /v Background /d '40 60 90' /f >/dev/null
# A desktop already up (the first process may start one) would stay the plain one: the
# server goes, and the desktop that comes with the next one reads the keys.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
"$e2e_root/scripts/wine-desktop" start "$probe_exe" "$work/wine-desktop" || fail "no desktop"
for _ in $(seq 100); do
  xdotool search --name 'Wine desktop' >/dev/null 2>&1 && break
  sleep 0.3
done
xdotool search --name 'Wine desktop' >/dev/null 2>&1 || fail "Wine's desktop is not a desktop window of its own"
make_program_dir
background='srgb(40,60,90)'

shots=$e2e_root/build/screenshots
mkdir -p "$shots"
cd "$prog"
convert -size 1600x800 gradient:'#1e6fff-#ffd27f' -fill '#ff3030' -draw 'circle 800,400 800,220' \
  -fill '#2fae2f' -draw 'rectangle 0,700 1600,800' -fill '#ffffff' -draw 'rectangle 0,0 100,100' \
  -quality 92 wide.jpg
# Upright: red above, blue below. Stored turned a quarter to the left, with the tag that
# says to turn it a quarter to the right (Exif Orientation 6), as a phone stores it.
convert -size 600x800 xc:'#2040c0' -fill '#e02020' -draw 'rectangle 0,0 599,399' upright.png
convert upright.png -rotate -90 -quality 95 phone.jpg
exiftool -q -overwrite_original -n -Orientation=6 phone.jpg
[ "$(exiftool -s3 -n -Orientation phone.jpg)" = 6 ] || fail "no orientation tag written"
convert -size 300x200 xc:none -fill '#ffcc00' -draw 'circle 150,100 150,20' alpha.png
convert -size 320x240 xc:'#00a0a0' flat.gif
convert -size 320x240 xc:'#a000a0' -compress lzw flat.tif
cd - >/dev/null

out_win=$(win_path "$work/out")
exe_win="$prog_win\\tapesto.exe"

# Applies the noon slot's FILE at POSITION with "-EXIT" under the Windows named VERSION.
apply() {
  local version=$1 file=$2 position=$3
  wine_tool reg add 'HKCU\Software\Wine' /v Version /d "$version" /f >/dev/null
  printf '[Bmp2]\r\nfile=%s\\%s\r\nPosition=%s\r\n' "$prog_win" "$file" "$position" \
    >"$prog/tapesto.ini"
  rm -f "$work/out" "$prog/tapesto.bmp"
  wine "$probe_exe" run "$out_win" 60000 "\"$exe_win\" -EXIT" >/dev/null 2>&1 || true
  [ "$(cat "$work/out" 2>/dev/null)" = "exit 0" ] ||
    fail "$version $file $position: -EXIT gave '$(cat "$work/out" 2>/dev/null)'"
  read_desktop
  [ "$(desktop_value Wallpaper)" = "$prog_win\\tapesto.bmp" ] ||
    fail "$version $file $position: the wallpaper is '$(desktop_value Wallpaper)'"
}

expect_values() {  # WHAT TILE STYLE SIZE: the desktop's values and tapesto.bmp's size
  [ "$(desktop_value TileWallpaper)/$(desktop_value WallpaperStyle)" = "$2/$3" ] ||
    fail "$1: TileWallpaper/WallpaperStyle $(desktop_value TileWallpaper)/$(desktop_value WallpaperStyle), expected $2/$3"
  local size
  size=$(identify -format '%wx%h' "$prog/tapesto.bmp")
  [ "$size" = "$4" ] || fail "$1: tapesto.bmp is $size, expected $4"
}

# The screen above the taskbar, until it looks like the picture as it should (the desktop
# redraws after the wallpaper call): RMSE against the reference below 6 %.
expect_screen() {  # NAME REFERENCE
  local name=$1 reference=$2 error=1
  convert "$reference" -crop 1024x700+0+0 +repage "$work/reference.png"
  for _ in $(seq 60); do
    import -window root "$shots/pictures-$name.png"
    convert "$shots/pictures-$name.png" -crop 1024x700+0+0 +repage "$work/screen.png"
    # compare says 1 for pictures that differ at all: the figure decides.
    error=$(compare -metric RMSE "$work/screen.png" "$work/reference.png" null: 2>&1 || true)
    error=$(sed -n 's/.*(\([0-9.e-]*\)).*/\1/p' <<<"$error")
    awk -v e="$error" 'BEGIN { exit !(e != "" && e < 0.06) }' && break
    sleep 0.5
  done
  awk -v e="$error" 'BEGIN { exit !(e != "" && e < 0.06) }' ||
    fail "$name: the desktop differs from the picture as it should look (RMSE '$error'): $shots/pictures-$name.png"
  echo "ok: $name on the desktop as it should look (RMSE $error; $shots/pictures-$name.png)"
}

# XP: tapesto makes the monitor's picture, applied centred.
apply winxp wide.jpg fill
expect_values "XP fill" 0 0 1024x768
convert "$prog/wide.jpg" -resize 1536x768 -gravity center -extent 1024x768 "$work/fill.png"
expect_screen xp-fill "$work/fill.png"

apply winxp wide.jpg fit
expect_values "XP fit" 0 0 1024x768
convert "$prog/wide.jpg" -resize 1024x512 -background "$background" -gravity center \
  -extent 1024x768 "$work/fit.png"
expect_screen xp-fit "$work/fit.png"

apply winxp phone.jpg fit
expect_values "XP upright phone photo" 0 0 1024x768
convert "$prog/upright.png" -resize 1024x768 -background "$background" -gravity center \
  -extent 1024x768 "$work/upright.png"
expect_screen xp-upright "$work/upright.png"

apply winxp alpha.png fit
expect_values "XP PNG" 0 0 1024x768
convert -size 1024x768 xc:"$background" \( "$prog/alpha.png" -resize 1024x682 \) -gravity center \
  -composite "$work/alpha.png"
expect_screen xp-png "$work/alpha.png"

# 10: the desktop fills and fits itself; the photo is decoded at the smallest of libjpeg's
# scales that still covers the screen (7/8 would be 1400x700, short of 768 rows).
apply win10 wide.jpg fill
expect_values "10 fill" 0 10 1600x800
apply win10 phone.jpg fit
expect_values "10 upright phone photo" 0 6 600x800
# Red (as the JPEG keeps it) at its top, blue at its bottom.
[ "$(convert "$prog/tapesto.bmp" -format '%[fx:p{300,100}.r > 0.7 && p{300,100}.b < 0.3]' info:)/$(
  convert "$prog/tapesto.bmp" -format '%[fx:p{300,700}.b > 0.6 && p{300,700}.r < 0.3]' info:)" = 1/1 ] ||
  fail "10: the phone's photo is not upright: red is not at its top, blue not at its bottom"
apply win10 alpha.png center
expect_values "10 PNG" 0 0 300x200
[ "$(convert "$prog/tapesto.bmp" -format '%[pixel:p{0,0}]' info:)" = "$background" ] ||
  fail "10: a transparent pixel is not the background colour"
apply win10 flat.gif tile
expect_values "10 GIF" 1 0 320x240
apply win10 flat.tif stretch
expect_values "10 TIFF" 0 2 320x240
echo "ok: under 10 the desktop is given each picture with its own style"
