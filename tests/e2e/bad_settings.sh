#!/usr/bin/env bash
# Settings files that are no settings files, with "-EXIT": a folder, 10 MB of random bytes,
# paths of 5000 bytes, and a companion program that is a folder. Each reads as what it
# can, applies what exists and ends with 0, without an error box, but for the path too long
# for Windows' file calls, which the error box names; the registry and tapesto.bmp are
# touched only by a wallpaper that is really applied.
source "$(dirname "$0")/lib.sh"
setup_all 20:00  # the night slot: slot4.bmp
source "$(dirname "$0")/bad_input.sh"

# Nothing to apply: every value stays as it was, tapesto.bmp included.
expect_untouched() {
  read_desktop
  [ "$(desktop_value Wallpaper)" = marker ] || fail "$1: Wallpaper is '$(desktop_value Wallpaper)'"
  [ "$(desktop_value TileWallpaper)" = marker ] || fail "$1: TileWallpaper was written"
  [ "$(desktop_value WallpaperStyle)" = marker ] || fail "$1: WallpaperStyle was written"
  [ "$(cat "$prog/tapesto.bmp")" = "earlier bitmap" ] || fail "$1: tapesto.bmp was touched"
}

good_ini=$(cat "$prog/tapesto.ini")

# The settings file is a folder.
rm "$prog/tapesto.ini"
mkdir "$prog/tapesto.ini"
reset_outputs
expect_exit "a folder" -EXIT
expect_untouched "a folder"
echo "ok: a settings file that is a folder reads as defaults"
rmdir "$prog/tapesto.ini"

# Ten megabytes of random bytes.
head -c 10485760 /dev/urandom >"$prog/tapesto.ini"
reset_outputs
expect_exit "random bytes" -EXIT
expect_untouched "random bytes"
echo "ok: 10 MB of random bytes read as defaults"

# Paths of 5000 bytes are read as their first 2047, too long for the file calls: the box
# names the path (its first thousand characters, as much as the box's text is read).
long=$(printf 'C:\\%04998d' 0)
printf '[Bmp4]\r\nfile=%s\r\n[Exec]\r\nFile=%s\r\n' "$long" "$long" >"$prog/tapesto.ini"
reset_outputs
expect_error_box "5000-byte paths" "~ファイル \"${long:0:200}*"
expect_untouched "5000-byte paths"
echo "ok: 5000-byte paths are named in the error box, and nothing is applied"

# A companion program that is a folder: the wallpaper is applied, nothing is launched.
printf '%s\r\n' "$good_ini" >"$prog/tapesto.ini"
mkdir "$prog/companion.exe"
printf '[Exec]\r\nFile=%s\\companion.exe\r\nOption=-x\r\n' "$prog_win" >>"$prog/tapesto.ini"
reset_outputs
expect_exit "companion folder" -EXIT
read_desktop
[ "$(desktop_value Wallpaper)" = "$prog_win\\slot4.bmp" ] || fail "companion folder: Wallpaper is '$(desktop_value Wallpaper)'"
[ "$(desktop_value TileWallpaper)" = 0 ] || fail "companion folder: TileWallpaper not written"
[ ! -e "$prog/tapesto.bmp" ] || fail "companion folder: tapesto.bmp stayed"
echo "ok: a companion program that is a folder is not launched; the wallpaper is applied"
