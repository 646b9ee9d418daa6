#!/usr/bin/env bash
# tapesto in a folder whose name the system's code page cannot hold, with pictures named
# outside it too, under the code pages its users have: 932 (a Japanese Windows), 1252 (a
# Western Windows whose display language is Japanese, from its language pack) and 65001
# (Windows' UTF-8 setting, which holds every name: a mix of scripts). The system's words
# are Japanese under each.
# - in the settings dialog a name outside the code page is pasted into a path box and saved:
#   a tapesto.ini that was in the code page becomes UTF-16 LE with a byte-order mark, every
#   line kept (under 65001 it stays UTF-8), and the next "-EXIT" applies that name;
# - "-EXIT" applies a bitmap by its full path with its slot's flags, and converts JPEGs
#   named without a folder (.jpeg, .jpe, in any letter case) into tapesto.bmp beside the
#   program, from a tapesto.ini in UTF-16 LE with a byte-order mark as a user saves it when
#   the names do not fit the code page (under 65001 in UTF-8, which holds them);
# - a .bmp that is no bitmap gives an error box naming it, with the system's own Japanese
#   words and no "。" before " は開けません", and the program stays.
# The error box and the dialog with the pasted name are saved as screenshots in
# build/screenshots/unicode-names-<CODE_PAGE>-{error,dialog}.png.
# Usage: unicode_names.sh CODE_PAGE TAPESTO_EXE PROBE_EXE
export TAPESTO_CODE_PAGE=$1
shift
if [ "$TAPESTO_CODE_PAGE" = 1252 ]; then export TAPESTO_DISPLAY_LANGUAGE=ja; fi
source "$(dirname "$0")/lib.sh"
setup_all 06:00  # the morning slot
code_page=$TAPESTO_CODE_PAGE
use_windows_font
# Windows framed by Wine itself, with their captions, on this display that has no window
# manager.
wine_tool reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null

# The folder, the pictures (a bitmap, two JPEGs, a .bmp that is text), what the code page
# has of its own for the lines that fit it, and the file's encoding for names outside it.
case $code_page in
  1252)
    parent=ツール folder=ツール/tapesto bitmap=Dvořák.bmp jpegs=(壁紙.jpg 한.JPE) broken=壊れた.bmp
    own='Café à l'\''été' charset=CP1252 unicode=1
    ;;
  932)
    parent='Pokémon ☀' folder='Pokémon ☀/한국' bitmap=Dvořák.bmp jpegs=('Pokémon ☀.jpeg' 한.jpe)
    broken='壊れた 한.bmp' own='壁紙の設定' charset=CP932 unicode=1
    ;;
  65001)
    parent=ツール folder='ツール/Pokémon ☀ 한국' bitmap='Dvořák 夕焼け.bmp'
    jpegs=('壁紙 ☀.JPEG' 한.jpe) broken='壊れた Ž.bmp' own='壁紙 Café 한' charset=UTF-8 unicode=0
    ;;
  *) fail "no names for code page $code_page" ;;
esac
dir=$WINEPREFIX/drive_c/$folder
dir_win=$(win_path "$dir")
mkdir -p "$dir"
cp "$tapesto_exe" "$dir/tapesto.exe"
(cd "$dir" && convert -size 32x24 xc:orange "BMP3:$bitmap" && convert -size 32x24 xc:teal BMP3:start.bmp &&
  convert -size 32x24 xc:purple "jpeg:${jpegs[0]}" && convert -size 32x24 xc:olive "jpeg:${jpegs[1]}")
printf 'not a bitmap' >"$dir/$broken"
out=$(win_path "$work/out")
shots=$e2e_root/build/screenshots
mkdir -p "$shots"

# tapesto.ini from the lines given (UTF-8), as a user's editor saves it: names outside the
# code page in UTF-16 LE with a byte-order mark, all else in the code page.
write_unicode_ini() {
  if [ "$unicode" = 1 ]; then
    { printf '\xff\xfe'; printf '%s\r\n' "$@" | iconv -f UTF-8 -t UTF-16LE; } >"$dir/tapesto.ini"
  else
    printf '%s\r\n' "$@" | iconv -f UTF-8 -t "$charset" >"$dir/tapesto.ini"
  fi
}
write_code_page_ini() { printf '%s\r\n' "$@" | iconv -f UTF-8 -t "$charset" >"$dir/tapesto.ini"; }
value() {
  probe regvalue "$out" "$1" || fail "no desktop value $1 ($(result))"
  result
}
# Starts this folder's tapesto.exe in the background, as lib.sh's start_tapesto does.
start_here() {
  wine "$dir/tapesto.exe" "$@" >"$work/tapesto.log" 2>&1 &
  tapesto_pid=$!
  started_pids+=("$tapesto_pid")
}
exit_run() {
  probe run "$out" 60000 "\"$dir_win\\tapesto.exe\" -EXIT" || true
  [ "$(result)" = "exit 0" ] || fail "$1: -EXIT gave '$(result)'"
}

# The settings dialog: tapesto.ini in the code page (a comment, a section of the user's own
# and text of the code page's own), a name outside it pasted into the morning box and saved.
write_code_page_ini "; $own" '[Bmp1]' file=start.bmp Tile=0 Stretch=0 STime=300 '[Exec]' File= \
  "Option=-$own" '[Memo]' "note=$own"
start_here
probe trayicon "$out" 1 30000 || fail "no icon in the tray ($(result))"
read -r icon_x icon_y <"$work/out" || true  # no newline at the end
wait_value Wallpaper "$dir_win\\start.bmp" "the start in $dir_win"
dialog='タペスト<設定>'
for try in 1 2 3; do
  xdotool mousemove "$icon_x" "$icon_y" click 2
  probe window "$out" "$dialog" 1 10000 && break
  [ "$try" = 3 ] && fail "no dialog after a middle press ($(result))"
done
# The dialog opens with the focus in the morning box, which shows the file's name.
for _ in $(seq 50); do
  probe window "$out" "$dialog" 1 1000 && grep -q '^focus Edit 40 36 ' "$work/out" && break
  sleep 0.2
done
grep -qx 'focus Edit 40 36 start.bmp' "$work/out" || fail "the dialog opened with: $(result)"
# Pasted into the morning box with Ctrl+V, as a name copied from Explorer: xdotool can type
# characters that no key has, but under Wine's Japanese locale it dropped the "á" of Dvořák.
# The keys go to the dialog's X window.
pasted=$dir_win\\$bitmap
probe clipboard "$pasted" || fail "the clipboard did not take '$pasted'"
dialog_window=$(xdotool search --name "$dialog" | head -n1)
[ -n "$dialog_window" ] || fail "no X window for the dialog"
# Keys that Wine dropped while it activated the window are pressed again.
morning_box() {
  for _ in $(seq 15); do
    probe text "$out" "$dialog" 50 40 || fail "no text in the morning box"
    [ "$(result)" = "$1" ] && return 0
    sleep 0.2
  done
  return 1
}
for try in 1 2 3; do
  xdotool windowfocus --sync "$dialog_window"
  xdotool key --clearmodifiers Home shift+End ctrl+v
  morning_box "$pasted" && break
  [ "$try" = 3 ] && fail "pasted '$pasted', the morning box shows '$(result)'"
done
import -window root "$shots/unicode-names-$code_page-dialog.png"
echo "ok: [$code_page] pasted into the morning box: $pasted"
xdotool key --clearmodifiers Return
probe window "$out" "$dialog" 0 20000 || fail "Enter did not close the dialog"

# The older flags beside each position: Bmp1 was centred; the new slots fill.
expected=("; $own" '[Bmp1]' "file=$pasted" Tile=0 Stretch=0 STime=300 Position=center '[Exec]' \
  File= "Option=-$own" '[Memo]' "note=$own" '[Bmp2]' file= Tile=0 Stretch=1 Position=fill '[Bmp3]' \
  file= Tile=0 Stretch=1 Position=fill '[Bmp4]' file= Tile=0 Stretch=1 Position=fill)
printf '%s\n' "${expected[@]}" >"$work/expected.ini"
if [ "$unicode" = 1 ]; then
  [ "$(head -c 2 "$dir/tapesto.ini" | od -An -tx1 | tr -d ' ')" = fffe ] ||
    fail "tapesto.ini is not UTF-16 LE with a byte-order mark: $(head -c 16 "$dir/tapesto.ini" | od -An -tx1)"
  tail -c +3 "$dir/tapesto.ini" | iconv -f UTF-16LE -t UTF-8 | tr -d '\r' >"$work/saved.ini" ||
    fail "tapesto.ini is no UTF-16"
  what="UTF-16 LE with a byte-order mark"
else
  [ "$(head -c 3 "$dir/tapesto.ini")" != $'\xef\xbb\xbf' ] || fail "tapesto.ini got a byte-order mark"
  tr -d '\r' <"$dir/tapesto.ini" >"$work/saved.ini"
  what="UTF-8 without a byte-order mark"
fi
diff "$work/expected.ini" "$work/saved.ini" >&2 || fail "tapesto.ini as saved"
# The file was made anew beside the old one and put in its place: nothing of that is left.
if compgen -G "$dir/tapesto.ini?*" >/dev/null; then fail "left beside tapesto.ini: $(ls "$dir")"; fi
echo "ok: [$code_page] saved: tapesto.ini is $what, every line kept"

# The name comes back from the file as it was pasted. The program is ended by a kill, which
# leaves its icon in Wine's tray for a while: no later step looks at the tray.
end_tapesto
exit_run "the saved name"
[ "$(value Wallpaper)" = "$pasted" ] || fail "after the save: Wallpaper is '$(value Wallpaper)'"
echo "ok: [$code_page] the next -EXIT applied $pasted"

# A bitmap by its full path, with its slot's flags.
write_unicode_ini '[Bmp1]' "file=$dir_win\\$bitmap" Tile=1 Stretch=1
exit_run "$bitmap"
[ "$(value Wallpaper)" = "$dir_win\\$bitmap" ] || fail "$bitmap: Wallpaper is '$(value Wallpaper)'"
[ "$(value TileWallpaper)" = 1 ] && [ "$(value WallpaperStyle)" = 0 ] ||
  fail "$bitmap: TileWallpaper '$(value TileWallpaper)', WallpaperStyle '$(value WallpaperStyle)'"
echo "ok: [$code_page] $dir_win\\$bitmap applied with its tile and size flags"

# JPEGs named without a folder: taken in the program's folder and converted there, each
# into a new tapesto.bmp; nothing is written into the folders above.
for jpeg in "${jpegs[@]}"; do
  write_unicode_ini '[Bmp1]' "file=$jpeg" Tile=0 Stretch=0
  rm -f "$dir/tapesto.bmp"
  exit_run "$jpeg"
  [ "$(value Wallpaper)" = "$dir_win\\tapesto.bmp" ] || fail "$jpeg: Wallpaper is '$(value Wallpaper)'"
  [ "$(head -c 2 "$dir/tapesto.bmp" 2>/dev/null)" = BM ] || fail "$jpeg: no tapesto.bmp in $dir_win"
  echo "ok: [$code_page] $jpeg converted into $dir_win\\tapesto.bmp"
done
for above in "$WINEPREFIX/drive_c" "$WINEPREFIX/drive_c/$parent"; do
  [ "$above" = "$dir" ] && continue
  [ ! -e "$above/tapesto.ini" ] && [ ! -e "$above/tapesto.bmp" ] ||
    fail "something was written into $(win_path "$above")"
done
echo "ok: [$code_page] nothing written into the folders above"

# A .bmp that is text: the box names it, in the system's words of the display language.
write_unicode_ini '[Bmp1]' "file=$dir_win\\$broken" Tile=0 Stretch=0
start_here -EXIT
probe boxshown tapesto 60000 || fail "$broken: no error box"
import -window root "$shots/unicode-names-$code_page-error.png"
probe errorbox "$out" tapesto 10000 || fail "$broken: the error box went ($(result))"
box=$(result)
# Wine's Japanese words for ERROR_INVALID_DATA, without their "。".
[ "$box" = "ファイル \"$dir_win\\$broken\". データは正しくありません は開けません." ] ||
  fail "$broken: error box '$box'"
echo "ok: [$code_page] error box: $box"
if wait_tapesto 5; then fail "$broken: the program ended ($exit_code) after the error box"; fi

echo "screenshots: $shots/unicode-names-$code_page-{error,dialog}.png"
