#!/usr/bin/env bash
# Shared by the jobs inside the i386 machine (sourced by job.sh, run as root in /job).
# The machine's init gives `step`, `start_display` and `screenshot`; each job runs on a fresh
# copy of the machine, so nothing here needs cleaning up.
set -euo pipefail
fail() { echo "FAIL: $*"; screenshot failure 2>/dev/null || true; exit 1; }

# The clock at hour:minute today: the machine's clock is the job's own.
set_clock() { date -s "$(date +%Y-%m-%d) $1" >/dev/null; }

# Wine's desktop, up before a program makes its first window: one started by the first window
# waits only 10 s for it, too short in an emulated PC. The probe holds it while it runs.
start_desktop() {
  for _ in 1 2 3 4 5; do
    : >/tmp/desktop.out
    wine /job/probe.exe desktop </dev/null >/tmp/desktop.out 2>&1 &
    desktop_pid=$!
    while kill -0 "$desktop_pid" 2>/dev/null && ! grep -q ready /tmp/desktop.out; do sleep 0.2; done
    grep -q ready /tmp/desktop.out && return 0
  done
  fail "Wine's desktop did not start"
}

# The program's folder C:\tapesto: the shipped tapesto.exe, four images (the noon one a
# JPEG) and a settings file naming them.
prog=$WINEPREFIX/drive_c/tapesto
prog_win='C:\tapesto'
make_program_dir() {
  local n images=(slot1.bmp slot2.jpg slot3.bmp slot4.bmp)
  mkdir -p "$prog"
  cp /job/tapesto.exe /job/slot* "$prog/"
  : >"$prog/tapesto.ini"
  for n in 1 2 3 4; do
    printf '[Bmp%s]\r\nfile=%s\\%s\r\nTile=0\r\nStretch=0\r\n' "$n" "$prog_win" "${images[$((n - 1))]}" >>"$prog/tapesto.ini"
  done
}

# The job prepares its clock, display, Wine's desktop and program folder in this order.
setup_job() {
  step "clock and display"
  set_clock "$1"
  start_display
  step "Wine's desktop"
  start_desktop
  make_program_dir
}

probe() { wine /job/probe.exe "$@" >/dev/null 2>&1; }

# Wine's reg by its path: named without one, Wine starts it through start.exe and the shell,
# one more process that can fail on a busy machine before reg has run.
reg() { wine 'C:\windows\system32\reg.exe' "$@"; }

read_desktop() {
  reg query 'HKCU\Control Panel\Desktop' 2>/dev/null | tr -d '\r' >/tmp/desktop
}
desktop_value() {
  awk -v name="$1" '$1 == name && $2 == "REG_SZ" { sub(/^[ \t]*[^ \t]+[ \t]+REG_SZ[ \t]*/, ""); print; exit }' /tmp/desktop
}
# Waits until the desktop's value NAME is VALUE; STEP names what should have set it.
wait_value() {
  for _ in $(seq 120); do
    read_desktop
    [ "$(desktop_value "$1")" = "$2" ] && return 0
    sleep 0.5
  done
  fail "$3: $1 is '$(desktop_value "$1")', expected '$2'"
}
