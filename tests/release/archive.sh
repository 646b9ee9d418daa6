#!/usr/bin/env bash
# Makes the release archive of a Windows build and checks what a user unpacks: one folder
# tapesto\ with exactly tapesto.exe, help.chm and readme.txt; the exe is this build's,
# stripped, a GUI program of the build's width that needs no DLL beyond the system's;
# readme.txt is Shift-JIS with CR LF and names the version.
# Usage: archive.sh CPACK CPACK_CONFIG OBJDUMP STRIP BUILT_EXE ZIP_NAME PE_FORMAT VERSION [OUT]
# With OUT the archive is made there and left unpacked in OUT/unpacked.
set -euo pipefail
export LC_ALL=C  # the tools' messages are matched below
cpack=$1 config=$2 objdump=$3 strip=$4 built_exe=$5 zip_name=$6 pe_format=$7 version=$8
out=${9:-}
[ -z "$out" ] || mkdir -p "$out"
if [ -z "$out" ]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" --config "$config" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log" >&2; fail "cpack"; }
zip=$out/$zip_name
[ -f "$zip" ] || fail "no $zip_name; made: $(ls "$out")"

# Folder entries aside, the archive holds these three files and nothing else.
entries=$(cmake -E tar tf "$zip" | grep -v '/$' | sort | tr '\n' ' ')
[ "$entries" = "tapesto/help.chm tapesto/readme.txt tapesto/tapesto.exe " ] ||
  fail "archive holds: $entries"
echo "ok: $zip_name holds tapesto/ with tapesto.exe, help.chm, readme.txt"

rm -rf "$out/unpacked" && mkdir -p "$out/unpacked"
(cd "$out/unpacked" && cmake -E tar xf "$zip")
dir=$out/unpacked/tapesto
exe=$dir/tapesto.exe

headers=$("$objdump" -p "$exe")
grep -q "file format $pe_format\$" <<<"$headers" || fail "tapesto.exe is not $pe_format"
grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$headers" || fail "tapesto.exe is not a GUI program"
symbols=$("$objdump" -t "$exe")
grep -q '^no symbols' <<<"$symbols" || fail "tapesto.exe keeps its symbols"
sections=$("$objdump" -h "$exe")
! grep -q ' \.debug' <<<"$sections" || fail "tapesto.exe keeps debug sections"
# Only DLLs that every Windows has; a runtime DLL (libstdc++, winpthread, libjpeg) fails here.
dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort -u)
[ -n "$dlls" ] || fail "no imports found"
for dll in $dlls; do
  case $dll in
    kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | shell32.dll | comctl32.dll | \
      comdlg32.dll | ole32.dll | msvcrt.dll) ;;
    *) fail "tapesto.exe imports $dll" ;;
  esac
done
# The build's own program, only stripped (strip stamps a new time, so compare the code).
"$strip" -o "$out/expected.exe" "$built_exe"
cmp -s <("$objdump" -s -j .text "$exe" | tail -n +4) \
  <("$objdump" -s -j .text "$out/expected.exe" | tail -n +4) ||
  fail "tapesto.exe is not the build's program"
echo "ok: tapesto.exe is the build's, stripped ($(stat -c %s "$exe") bytes), $pe_format GUI, imports $(echo $dlls)"
# What users download stays small: the 32-bit program at most 640 KiB.
size=$(stat -c %s "$exe")
[ "$pe_format" != pei-i386 ] || [ "$size" -le 655360 ] ||
  fail "tapesto.exe is $size bytes, more than 640 KiB (tools/size-table shows the parts)"

[ "$(head -c 4 "$dir/help.chm")" = ITSF ] || fail "help.chm is not a compiled help file"
echo "ok: help.chm is a compiled help file"

readme=$dir/readme.txt
text=$(iconv -f CP932 -t UTF-8 "$readme") || fail "readme.txt is not Shift-JIS"
lf=$(tr -cd '\n' <"$readme" | wc -c)
cr=$(tr -cd '\r' <"$readme" | wc -c)
crlf=$(grep -c $'\r$' "$readme" || true)
[ "$lf" -gt 0 ] && [ "$lf" = "$crlf" ] && [ "$cr" = "$lf" ] ||
  fail "readme.txt lines are not all CR LF ($lf LF, $cr CR, $crlf CR LF)"
[ "$(tail -c 2 "$readme" | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "readme.txt's last line is open"
for word in "タペスト" "バージョン $version" "tapesto.ini" "-EXIT" "スタートアップ" "削除" \
  "Control Panel\\Desktop"; do
  grep -qF -- "$word" <<<"$text" || fail "readme.txt does not mention $word"
done
echo "ok: readme.txt is Shift-JIS with CR LF and names version $version"
