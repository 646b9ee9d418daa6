#!/usr/bin/env bash
# The file dialog's preview of a picture that the system's codec reads: a PNG with
# transparent parts, shown by 参照... over the desktop's background colour, on a virtual
# desktop under code page 932, with a screenshot.
# Usage: picture_preview.sh TAPESTO_EXE PROBE_EXE DIALOG_HOST_EXE
source "$(dirname "$0")/lib.sh"
host_exe=$3
caption='タペスト<設定>'
shots=$e2e_root/build/screenshots
mkdir -p "$shots"

setup_all 12:00
use_windows_font
wine_tool reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
wine_tool reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null
# The desktop's background colour, which the transparent parts show.
wine_tool reg add 'HKCU\Control Panel\Colors' /v Background /d '0 128 128' /f >/dev/null
wineserver -k 2>/dev/null || true
"$e2e_root/scripts/wine-desktop" start "$probe_exe" "$work/wine-desktop" || fail "no desktop"
cp "$host_exe" "$prog/tapesto_dialog_host.exe"
# Transparent around an orange disc, a half-transparent blue band across it.
(cd "$prog" && convert -size 240x160 xc:none -fill '#ff8000' -draw 'circle 120,80 120,20' \
  -fill '#2060ff80' -draw 'rectangle 10,60 230,100' PNG32:picture.png)
sed -i 's/slot1\.bmp/picture.png/' "$prog/tapesto.ini"

probe() { wine "$probe_exe" "$@" >/dev/null 2>>"$work/probe.log"; }
act() {
  local try
  for try in 1 2 3; do
    probe "$@" && return 0
    echo "note: probe $1 failed (try $try)" >&2
  done
  fail "probe $* failed 3 times: $(tail -n 5 "$work/probe.log" 2>/dev/null | tr '\n' '|')"
}
out=$(win_path "$work/out")

(cd "$prog" && wine tapesto_dialog_host.exe >"$work/host.out" 2>&1) &
started_pids+=($!)
act window "$out" "$caption" 1 40000
# 参照... on the morning row opens on its file, the PNG.
act click "$caption" 320 45
# The preview follows the first selection, once GDI+ is loaded: asked until it shows.
for _ in $(seq 40); do
  act filedialog "$out" 20000 leave
  grep -qx 'preview \[240 × 160\]' <<<"$(result)" && break
  sleep 0.5
done
grep -qx 'preview \[240 × 160\]' <<<"$(result)" || fail "PNG preview: $(result | tr '\n' '|')"
grep -qx 'name picture.png' <<<"$(result)" || fail "file name: $(result | tr '\n' '|')"
# Whole on the screen: opened beside the settings dialog, it reaches past the desktop's edge.
act move '開く' 0 100
sleep 1  # the pane is drawn after its size line is set
import -window root "$shots/picture_preview.png"
act filedialog "$out" 5000 cancel
echo "ok: a PNG is previewed at 240 × 160 by the system's codec"
echo "screenshot: $shots/picture_preview.png"
