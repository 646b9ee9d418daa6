# Shared by the end-to-end tests: a Wine prefix, an X server and a clock of the test's own,
# and the cleanup of every process the test started. A test that ends unexpectedly says
# which command failed where, and leaves a screenshot and Wine's window list of that moment
# in build/e2e-failures/.
# Usage: source lib.sh TAPESTO_EXE PROBE_EXE
# -E: the ERR trap below also sees failures inside functions.
set -Eeuo pipefail

e2e_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
tapesto_exe=$1
probe_exe=$2
work=$(mktemp -d "$e2e_root/build/e2e.XXXXXX")
started_pids=()
xvfb_pid=

export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Code page 932 unless the test asks for another (TAPESTO_CODE_PAGE), and the display
# language that goes with it unless it asks for Japanese (TAPESTO_DISPLAY_LANGUAGE=ja);
# scripts/wine-locale.
. "$e2e_root/scripts/wine-locale"
wine_locale "${TAPESTO_CODE_PAGE:-932}" "${TAPESTO_DISPLAY_LANGUAGE:-}"

cleanup() {
  local pid
  for pid in "${started_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}

fail() { echo "FAIL: $*" >&2; exit 1; }

# The Windows name of a Linux path, as winepath -w gives it for this prefix (C: is its
# drive_c, Z: is /), without starting a Wine process: one start fewer per path, and one
# fewer that a busy machine can make fail.
win_path() {
  local path
  path=$(realpath -ms "$1")
  case $path in
    "$WINEPREFIX/drive_c") path='C:\' ;;
    "$WINEPREFIX/drive_c/"*) path="C:/${path#"$WINEPREFIX/drive_c/"}" ;;
    *) path="Z:$path" ;;
  esac
  printf '%s\n' "${path//\//\\}"
}

e2e_main_pid=$BASHPID
# A command that fails where the script does not test it ends the script (set -e): name the
# command, its status and where it ran, with the functions it ran in. Failures that the
# script tests for (if, ||, set +e) do not come here or are let pass; so are those of
# background subshells, whose end is no failure of the test.
e2e_on_error() {
  local status=$1 command=$2
  [[ $- == *e* ]] && [ "$BASHPID" = "$e2e_main_pid" ] || return 0
  echo "FAIL: '$command' exited with $status at $(e2e_where)" >&2
}
# Where the caller of the caller is: file:line, and the functions it runs in.
e2e_where() {
  local i where="${BASH_SOURCE[2]##*/}:${BASH_LINENO[1]}"
  for ((i = 2; i < ${#FUNCNAME[@]} - 1; i++)); do
    where+=" in ${FUNCNAME[i]}, called at ${BASH_SOURCE[i + 1]##*/}:${BASH_LINENO[i]}"
  done
  echo "$where"
}
e2e_on_signal() {
  echo "FAIL: stopped by a signal while running '$BASH_COMMAND' at $(e2e_where)" >&2
  exit 143
}
trap 'e2e_on_error $? "$BASH_COMMAND"' ERR
# A test stopped from outside (ctest's time limit) says what it was waiting for.
trap e2e_on_signal TERM INT

# The screen and Wine's windows at the moment of a failure, kept after the work folder goes.
save_failure_state() {
  local dir name
  name=$(basename "$0" .sh)
  # The real time: the test may fake the clock.
  dir=$e2e_root/build/e2e-failures/$name-$(env -u LD_PRELOAD date +%Y%m%d-%H%M%S)-$$
  mkdir -p "$dir" || return 0
  if [ -n "$xvfb_pid" ] && [ -n "${DISPLAY:-}" ]; then
    timeout 30 import -window root "$dir/screen.png" 2>/dev/null ||
      echo "note: no screenshot of display $DISPLAY" >&2
  fi
  if [ -f "$WINEPREFIX/system.reg" ] && [ -n "$probe_exe" ]; then
    timeout 60 wine "$probe_exe" windows "$(win_path "$dir/windows.txt")" \
      >/dev/null 2>&1 || echo "note: no window list from Wine" >&2
  fi
  # A test's own logs (*.log in its work folder) go with them.
  cp "$work"/*.log "$dir"/ 2>/dev/null || true
  echo "FAIL: screen and Wine's windows at the failure: $dir/" >&2
  ls "$dir" 2>/dev/null | sed "s|^|  $dir/|" >&2
}

e2e_on_exit() {
  local status=$?
  # The cleanup runs to its end: a stop from outside now would leave Xvfb and Wine behind.
  trap - ERR
  trap '' TERM INT
  set +e
  [ "$status" = 0 ] || save_failure_state
  cleanup
  exit "$status"
}
trap e2e_on_exit EXIT

# A prefix copied from the project's, or made like it.
make_prefix() {
  if [ -f "$e2e_root/build/wine/system.reg" ]; then
    cp -a "$e2e_root/build/wine" "$WINEPREFIX"
  else
    mkdir -p "$WINEPREFIX"
    wine wineboot -i >/dev/null 2>&1 || true
    wineserver -w
  fi
  # Wine refuses a prefix that belongs to someone else.
  [ -O "$WINEPREFIX" ] || fail "prefix not ours"
  . "$e2e_root/scripts/wine-fonts"
  wine_fonts "$WINEPREFIX"
}

start_xvfb() {
  local fd_file=$work/display
  # 1024 x 768 unless the test asks for another size (E2E_SCREEN, WxH).
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768}x24" -nolisten tcp 3>"$fd_file" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 300); do [ -s "$fd_file" ] && break; sleep 0.1; done
  [ -s "$fd_file" ] || fail "Xvfb did not start"
  export DISPLAY=:$(head -n1 "$fd_file")
}

# Every Wine process, the wineserver included, sees the clock at hour:minute today
# (tomorrow when that has passed), as an offset from the real clock. Files keep their real
# times (NO_FAKE_STAT): with faked ones, Wine took its own wine.inf for newer than the
# prefix and installed the prefix anew at the first start.
set_clock() {
  local now target
  now=$(date +%s)
  target=$(date -d "today $1" +%s)
  [ "$target" -gt "$now" ] || target=$(date -d "tomorrow $1" +%s)
  wineserver -k 2>/dev/null || true
  export LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
  export FAKETIME=+$((target - now)) DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1
}

# The program's folder: tapesto.exe, four images (the noon one a JPEG, the others bitmaps)
# and a settings file naming them.
make_program_dir() {
  prog=$work/prog
  mkdir -p "$prog"
  cp "$tapesto_exe" "$prog/tapesto.exe"
  images=(slot1.bmp slot2.jpg slot3.bmp slot4.bmp)
  local colours=(red green blue black) n image
  for n in 1 2 3 4; do
    image=${images[$((n - 1))]}
    [ "${image##*.}" = bmp ] && image=BMP3:$image
    (cd "$prog" && convert -size 32x24 "xc:${colours[$((n - 1))]}" "$image")
  done
  prog_win=$(win_path "$prog")
  : >"$prog/tapesto.ini"
  for n in 1 2 3 4; do
    printf '[Bmp%s]\r\nfile=%s\\%s\r\nTile=0\r\nStretch=0\r\n' "$n" "$prog_win" "${images[$((n - 1))]}" >>"$prog/tapesto.ini"
  done
}

# Starts tapesto.exe with the given arguments in the background; sets tapesto_pid.
start_tapesto() {
  wine "$prog/tapesto.exe" "$@" >"$work/tapesto.out" 2>&1 &
  tapesto_pid=$!
  started_pids+=("$tapesto_pid")
}

# Waits up to $1 seconds for the last started tapesto.exe; sets exit_code, or fails.
wait_tapesto() {
  local i
  for i in $(seq $(($1 * 10))); do
    if ! kill -0 "$tapesto_pid" 2>/dev/null; then
      set +e; wait "$tapesto_pid"; exit_code=$?; set -e
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Ends the last started tapesto.exe and waits until its "EX_Mutex" is gone, so that the
# next copy does not take itself for a second one.
end_tapesto() {
  kill "$tapesto_pid" 2>/dev/null || true
  wait "$tapesto_pid" 2>/dev/null || true
  wine "$probe_exe" nomutex EX_Mutex 60000 >/dev/null 2>&1 || fail "EX_Mutex outlived its program"
}

# The probe (tests/e2e/probe.cpp) under the test's Wine, and what it wrote to $work/out
# (UTF-8, whatever the code page).
probe() { wine "$probe_exe" "$@" >>"$work/wine.log" 2>&1; }
result() { cat "$work/out"; }

# One of Wine's own programs (reg, cmd), started by its path in the system folder.
# Named without a path, Wine does not find it as a file and starts it through start.exe and
# the shell, which now and then fails on a busy machine ("ShellExecuteEx failed: internal
# error", exit code 1) before the program has run. What it says goes to $work/wine.log.
wine_tool() {
  local name=$1
  shift
  wine "C:\\windows\\system32\\$name.exe" "$@" 2>>"$work/wine.log"
}

# Windows' own font for the program's windows, and the fonts that Windows links to its
# interface fonts for the characters they lack: here the IPA fonts for Japanese and Nanum
# for Korean. Without them a prefix of a Western or the UTF-8 code page draws Japanese in a
# message box (Tahoma) as boxes, and no prefix draws Korean. Wine links the fonts of every
# window to Gulim's under 932 and to those of its SystemLink key under the others.
use_windows_font() {
  local links='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
  wine_tool reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' /d IPAPGothic /f >/dev/null
  wine_tool reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Gulim /d NanumGothic /f >/dev/null
  wine_tool reg add "$links" /v IPAPGothic /t REG_MULTI_SZ /d 'NanumGothic.ttf,NanumGothic' /f >/dev/null
  wine_tool reg add "$links" /v Tahoma /t REG_MULTI_SZ \
    /d 'ipagp.ttf,IPAPGothic\0NanumGothic.ttf,NanumGothic' /f >/dev/null
}

# Reads the desktop key once: desktop_value NAME then answers from it. A read that failed
# (reg's words, on its standard output, go to $work/wine.log) is tried again: once in some
# thousand starts under load, Wine's reg has exited with 1 without a word on its error
# output, and a read changes nothing.
read_desktop() {
  local try
  for try in 1 2 3; do
    if wine_tool reg query 'HKCU\Control Panel\Desktop' >"$work/desktop.raw"; then
      tr -d '\r' <"$work/desktop.raw" >"$work/desktop"
      return 0
    fi
    { echo "note: reg query failed (try $try):"; cat "$work/desktop.raw"; } >>"$work/wine.log"
  done
  fail "reg query failed 3 times: $(tail -n 3 "$work/desktop.raw" | tr '\r\n' '  ')"
}
desktop_value() {
  awk -v name="$1" '$1 == name && $2 == "REG_SZ" { sub(/^[ \t]*[^ \t]+[ \t]+REG_SZ[ \t]*/, ""); print; exit }' "$work/desktop"
}
# Waits until the desktop's value NAME is VALUE; WHAT names what should have set it. One
# probe reads the value every 10 ms for up to 40 s.
wait_value() {
  probe desktopvalue "$(win_path "$work/value")" "$1" "$2" 40000 ||
    fail "$3: $1 is '$(cat "$work/value" 2>/dev/null)', expected '$2'"
}

set_desktop_value() {
  wine_tool reg add 'HKCU\Control Panel\Desktop' /v "$1" /t REG_SZ /d "$2" /f >>"$work/wine.log"
}

# The test prepares its prefix, display and clock in this order.
setup_all() {
  make_prefix
  start_xvfb
  set_clock "$1"
  wine_tool cmd /c exit 0 >/dev/null  # starts the faked wineserver
  # The desktop, up before tapesto.exe makes its first window; ends with the wineserver.
  "$e2e_root/scripts/wine-desktop" start "$probe_exe" "$work/wine-desktop" || fail "no desktop"
  make_program_dir
}
