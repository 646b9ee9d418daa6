#!/usr/bin/env bash
# The release archive's tapesto.exe starts on Windows XP SP3: every function it imports is
# one that XP's system DLLs export. mingw-w64's headers declare a Windows function only for
# the versions that have it, so a reference to each imported function is compiled with
# _WIN32_WINNT and WINVER 0x0501 (XP); one that came with Vista or later fails to compile.
# msvcrt.dll's functions are compiled against the C headers for XP's msvcrt (7.0); the
# C runtime's start-up entries, which no public header declares, are named below.
# Usage: xp_imports.sh CXX ARCHIVE_ARGS...   (ARCHIVE_ARGS as archive.sh takes them)
set -euo pipefail
export LC_ALL=C
cxx=$1
shift
objdump=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$(dirname "$0")/archive.sh" "$@" "$work" >"$work/archive.log" 2>&1 ||
  { cat "$work/archive.log" >&2; fail "making and unpacking the release archive"; }
exe=$work/unpacked/tapesto/tapesto.exe

# "dll:function" for every function imported by name; an import by number fails: it
# cannot be checked.
"$objdump" -p "$exe" | awk '
  /^[[:space:]]*DLL Name:/ { dll = tolower($3); next }
  /^$/ { dll = "" }
  dll && /^\t[0-9a-f]+[[:space:]]/ {
    if (NF == 3) print dll ":" $3; else print dll ":#" $0
  }' | sort -u >"$work/imports"
[ -s "$work/imports" ] || fail "no imports read from tapesto.exe"
! grep -q ':#' "$work/imports" || fail "imports by number: $(grep ':#' "$work/imports")"

# In every msvcrt.dll since Windows 2000: what mingw-w64's start-up code and its headers'
# macros (_iob, __mb_cur_max) call.
crt_startup=" __getmainargs __initenv __mb_cur_max __p__acmdln __p__commode __p__fmode
  __set_app_type __setusermatherr _amsg_exit _cexit _initterm _iob _onexit _setjmp3 "

{
  echo '#include <windows.h>'
  echo '#include <commctrl.h>'
  echo '#include <commdlg.h>'
  echo '#include <shellapi.h>'
  echo '#include <objbase.h>'
  for h in errno io locale setjmp signal stdio stdlib string; do echo "#include <$h.h>"; done
  echo 'void References() {'
  while IFS=: read -r dll function; do
    case $dll in
      msvcrt.dll) [[ $crt_startup == *" $function "* ]] && continue ;;
      kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | shell32.dll | comctl32.dll | \
        comdlg32.dll | ole32.dll) ;;
      *) fail "tapesto.exe imports from $dll" ;;
    esac
    echo "  (void)&::$function;  // $dll"
  done <"$work/imports"
  echo '}'
} >"$work/references.cpp"

if ! "$cxx" -D_WIN32_WINNT=0x0501 -DWINVER=0x0501 -D__MSVCRT_VERSION__=0x0700 -fsyntax-only \
  "$work/references.cpp" 2>"$work/errors"; then
  grep -o "'::[A-Za-z0-9_]*' has not been declared\|error: .*" "$work/errors" | sort -u >&2
  fail "tapesto.exe imports functions that Windows XP lacks"
fi
echo "ok: tapesto.exe imports $(wc -l <"$work/imports") functions, all in Windows XP's system DLLs"
