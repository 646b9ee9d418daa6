#!/usr/bin/env bash
# The folders' arrows point down only, and <windows.h> stays in win32/ folders:
#   app -> tray -> ui -> platform -> base,  app -> core -> platform.
# Reports each include that climbs or reaches sideways.
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

grep -rnE --include='*.h' --include='*.cpp' --include='*.c' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' base platform ui core tray app |
  awk '
    BEGIN {
      allowed["base"] = " base "
      allowed["platform"] = " platform base "
      allowed["ui"] = " ui platform base "
      allowed["core"] = " core platform base "
      allowed["tray"] = " tray ui platform base "
      allowed["app"] = " app tray core ui platform base "
      bad = 0
    }
    {
      split($0, at, ":")
      file = at[1]
      split(file, parts, "/")
      folder = parts[1]
      text = substr($0, length(at[1]) + length(at[2]) + 3)
      if (match(text, /"[^"\/]+\//)) {
        target = substr(text, RSTART + 1, RLENGTH - 2)
        if (index(allowed[folder], " " target " ") == 0) {
          print file ":" at[2] ": " folder " must not include " target ": " text
          bad = 1
        }
      } else if (text ~ /<(windows|shellapi|commctrl|commdlg)\.h>/ && file !~ /\/win32\//) {
        print file ":" at[2] ": <windows.h> outside a win32/ folder"
        bad = 1
      }
    }
    END {
      if (!bad) print "layers: every include points down"
      exit bad
    }'
