#!/usr/bin/env bash
# The 32-bit build's unit tests and Windows adapter tests, with Wine's desktop up first as
# the adapter tests need it.
# shellcheck source=tests/vm32/guest/lib.sh
source /job/lib.sh
step "display"
start_display
step "Wine's desktop"
start_desktop
mkdir -p "$WINEPREFIX/drive_c/build"
cp -r /job/build/. "$WINEPREFIX/drive_c/build/"
status=0
for suite in tapesto_tests tapesto_win32_tests; do
  step "$suite"
  set +e
  (cd "$WINEPREFIX/drive_c/build/tests" && timeout 900 wine "$suite.exe" --gtest_brief=1 >"/results/$suite.log" 2>&1)
  code=$?
  set -e
  # A failure with the lines that explain it (a message after "<<" has a line of its own).
  tr -d '\r' <"/results/$suite.log" | grep -E -A4 '^\[  (FAILED|PASSED)|^\[==========\]|Failure|^[^\[].*error' | head -100 || true
  if [ "$code" = 0 ]; then echo "ok: $suite passed"; else echo "FAIL: $suite ended with $code"; status=1; fi
done
exit $status
