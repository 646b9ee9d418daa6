# Shared by the end-to-end tests of bad input, sourced after lib.sh and setup_all.

out_win=$(win_path "$work/out")
box_win=$(win_path "$work/box")

# Markers in the desktop key and an earlier tapesto.bmp, to see what a run touches.
reset_outputs() {
  set_desktop_value Wallpaper marker
  set_desktop_value TileWallpaper marker
  set_desktop_value WallpaperStyle marker
  printf 'earlier bitmap' >"$prog/tapesto.bmp"
}

# Runs tapesto.exe with the arguments; it must end with 0 by itself, without a box.
expect_exit() {
  local what=$1
  shift
  rm -f "$work/out"
  wine "$probe_exe" run "$out_win" 60000 "\"$prog_win\\tapesto.exe\" $*" >/dev/null 2>&1 || true
  [ "$(cat "$work/out" 2>/dev/null)" = "exit 0" ] ||
    fail "$what: $(cat "$work/out" 2>/dev/null), expected exit 0"
}

# Starts tapesto.exe with "-EXIT"; the error box must show the text (UTF-8, with its
# full stop), and the program must stay after it is closed. "~BEFORE*AFTER" stands for a
# text that holds the system's own words between BEFORE and AFTER.
expect_error_box() {
  local what=$1 expected=$2 text
  start_tapesto -EXIT
  wine "$probe_exe" errorbox "$box_win" tapesto 60000 >/dev/null 2>&1 ||
    fail "$what: no error box"
  text=$(cat "$work/box")
  if [[ $expected == "~"* ]]; then
    local before=${expected#"~"} after=${expected#*"*"}
    before=${before%%"*"*}
    [[ $text == "$before"*"$after" ]] && [ "${#text}" -gt $((${#before} + ${#after})) ] ||
      fail "$what: error box '$text', expected '$before<the system's text>$after'"
  else
    [ "$text" = "$expected" ] || fail "$what: error box '$text', expected '$expected'"
  fi
  # Closing the box must not end the program: the "-EXIT" test was skipped. A program
  # that wrongly ends does so at once; a few seconds show it.
  if wait_tapesto 5; then fail "$what: the program ended ($exit_code) after the error box"; fi
  end_tapesto
}
