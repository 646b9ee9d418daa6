#!/usr/bin/env bash
# help.chm as built beside tapesto.exe: its topics, its Japanese language ID and title, and
# pages in Shift-JIS. Usage: help_chm.sh HELP_CHM
set -euo pipefail
chm=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$chm" ] || fail "no $chm"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

chmls -n list "$chm" >"$work/list" 2>/dev/null || fail "chmls cannot read it"
for topic in index slots sun dialog tray startup exit companion errors files; do
  grep -qx "/$topic.html" "$work/list" || fail "topic $topic.html missing"
done
grep -qx "/tapesto.hhc" "$work/list" || fail "no table of contents"
echo "ok: $(grep -c '\.html$' "$work/list") topics"

# The system record: language 0x0411 and the title, in Shift-JIS.
chmls extract "$chm" /#SYSTEM "$work/system" >/dev/null 2>&1 || fail "no #SYSTEM"
python3 - "$work/system" <<'PY' || fail "language or title"
import struct, sys
data = open(sys.argv[1], "rb").read()
records, at = {}, 4
while at + 4 <= len(data):
    code, length = struct.unpack("<HH", data[at:at + 4])
    records[code] = data[at + 4:at + 4 + length]
    at += 4 + length
lcid = struct.unpack("<I", records[4][:4])[0]
title = records[3].rstrip(b"\0").decode("cp932")
assert lcid == 0x411, hex(lcid)
assert title == "タペスト ヘルプ", title
PY
echo "ok: Japanese (0x0411), titled タペスト ヘルプ"

chmls extract "$chm" /errors.html "$work/errors.html" >/dev/null 2>&1 || fail "no errors.html"
iconv -f CP932 -t UTF-8 "$work/errors.html" >"$work/errors.utf8" || fail "errors.html is not Shift-JIS"
grep -q 'charset=Shift_JIS' "$work/errors.utf8" || fail "errors.html does not say Shift_JIS"
grep -q 'JPEG エラー #番号' "$work/errors.utf8" || fail "errors.html lacks the JPEG errors"
echo "ok: pages in Shift-JIS"
