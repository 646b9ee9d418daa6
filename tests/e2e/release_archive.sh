#!/usr/bin/env bash
# The release archive as a user meets it: made and checked like the 32-bit one, unpacked
# into a fresh Wine prefix, given a settings file and a JPEG, and started with "-EXIT" from
# its folder. The wallpaper is applied, and nothing is written outside that folder but the
# desktop values.
# Usage: release_archive.sh ARCHIVE_ARGS... (those of tests/release/archive.sh but OUT)
source "$(dirname "$0")/lib.sh" "" ""

# A prefix made for this test alone, as on a machine that never had tapesto.
mkdir -p "$WINEPREFIX"
wine wineboot -i >/dev/null 2>&1 || true
wineserver -w
[ -O "$WINEPREFIX" ] || fail "prefix not ours"
. "$e2e_root/scripts/wine-fonts"
wine_fonts "$WINEPREFIX"
start_xvfb
wine_tool cmd /c exit 0 >/dev/null

bash "$e2e_root/tests/release/archive.sh" "$@" "$work/release"
prog=$work/release/unpacked/tapesto
prog_win=$(win_path "$prog")

# The same picture for every slot: the time of day does not matter here.
convert -size 64x48 gradient:'#ffd27f-#7fb2ff' "$prog/sky.jpg"
: >"$prog/tapesto.ini"
for n in 1 2 3 4; do
  printf '[Bmp%s]\r\nfile=%s\\sky.jpg\r\nTile=0\r\nStretch=1\r\n' "$n" "$prog_win" >>"$prog/tapesto.ini"
done
set_desktop_value Wallpaper ""
set_desktop_value WallpaperStyle 0

# What the prefix holds: its files, and its registry as "[key] value" lines without the
# times that Wine stamps on keys it rewrites unchanged. The server writes the registry out
# when it ends.
registry_values() {
  awk '/^\[/ { key = $0; sub(/\] [0-9]+$/, "]", key); next }
       /^(#|;|WINE REGISTRY|$)/ { next }
       { print key " " $0 }' "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" | LC_ALL=C sort
}
wineserver -w
(cd "$WINEPREFIX/drive_c" && find . -type f | sort) >"$work/files.before"
ls "$prog" | sort >"$work/folder.before"
registry_values >"$work/registry.before"
touch "$work/marker"

# Started as a user would: from its folder.
(cd "$prog" && wine tapesto.exe -EXIT) >"$work/tapesto.out" 2>&1 &
tapesto_pid=$!
started_pids+=("$tapesto_pid")
wait_tapesto 60 || fail "tapesto.exe -EXIT did not end"
[ "$exit_code" = 0 ] || fail "exit code $exit_code"

read_desktop
[ "$(desktop_value Wallpaper)" = "$prog_win\\tapesto.bmp" ] ||
  fail "Wallpaper is '$(desktop_value Wallpaper)'"
[ "$(desktop_value WallpaperStyle)" = 2 ] || fail "WallpaperStyle is '$(desktop_value WallpaperStyle)'"
[ "$(head -c 2 "$prog/tapesto.bmp")" = BM ] || fail "no tapesto.bmp"
echo "ok: tapesto.exe -EXIT from the unpacked folder applied $(desktop_value Wallpaper) and ended with 0"

# Its own folder gained tapesto.bmp and nothing else; the prefix gained no file.
(cat "$work/folder.before"; echo tapesto.bmp) | sort >"$work/folder.expected"
ls "$prog" | sort | diff "$work/folder.expected" - >&2 || fail "the folder changed otherwise"
wineserver -w
(cd "$WINEPREFIX/drive_c" && find . -type f | sort) | diff "$work/files.before" - >&2 ||
  fail "files appeared in the prefix"
changed=$(cd "$WINEPREFIX/drive_c" && find . -type f -newer "$work/marker")
[ -z "$changed" ] || fail "files changed in the prefix: $changed"
# In the registry only the desktop values changed. Wine keeps its own keys, and those of the
# devices and drivers, which it refreshes whenever a program starts on a display.
registry_values >"$work/registry.after"
others=$(LC_ALL=C comm -3 "$work/registry.before" "$work/registry.after" | sed 's/^\t//' |
  grep -Ev '^\[Control Panel\\\\Desktop\] "(Wallpaper|TileWallpaper|WallpaperStyle)"=' |
  grep -Ev '^\[(Software\\\\Wine|System\\\\CurrentControlSet)\\\\' || true)
[ -z "$others" ] || fail "registry values changed besides the desktop ones: $others"
echo "ok: nothing written outside its folder but the desktop values"
