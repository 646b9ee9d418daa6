#!/usr/bin/env bash
# The folders' arrows point down only, and <windows.h> stays in win32/ folders:
#   app -> tray -> ui -> platform -> base,  app -> core -> platform.
# Reports each include that climbs or reaches sideways.
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

declare -A allowed=(
  [base]="base"
  [platform]="platform base"
  [ui]="ui platform base"
  [core]="core platform base"
  [tray]="tray ui platform base"
  [app]="app tray core ui platform base"
)

bad=0
for folder in "${!allowed[@]}"; do
  while IFS=: read -r file line text; do
    target=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^/"]*\)\/.*/\1/p' <<<"$text")
    [ -n "$target" ] || continue
    case " ${allowed[$folder]} " in
      *" $target "*) ;;
      *) echo "$file:$line: $folder must not include $target: $text"; bad=1 ;;
    esac
  done < <(grep -rn --include='*.h' --include='*.cpp' --include='*.c' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$folder")
done

# The system's headers only where the system is adapted.
while IFS= read -r file; do
  case "$file" in
    */win32/*) ;;
    *) echo "$file: <windows.h> outside a win32/ folder"; bad=1 ;;
  esac
done < <(grep -rlE --include='*.h' --include='*.cpp' --include='*.c' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(windows|shellapi|commctrl|commdlg)\.h>' \
  base platform ui core tray app)

[ $bad = 0 ] && echo "layers: every include points down"
exit $bad
