#!/bin/bash
# Takes the screenshot of the classic look: Quillo, with classic colours on, showing the colour
# table guide (tools/guide-writer/colour_table.h) under a virtual X server.
#   scripts/shoot-classic-colours.sh [BUILD-DIR] [OUTPUT]     (default: build docs/classic-colours.png)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-docs/classic-colours.png}
for tool in xvfb-run xdotool import; do
    command -v "$tool" >/dev/null || { echo "$tool is needed (packages xvfb, xdotool, imagemagick)" >&2; exit 1; }
done
cmake --build "$build" --target quillo quillo-write-colour-table >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/guide-writer/quillo-write-colour-table" "$work/colours.ng"
mkdir -p "$work/config/quillo"
# A frame of 1120 by 880 pixels; the look-up searches texts too, so that it opens the table.
cat >"$work/config/quillo/QUILLO.INI" <<INI
[Position]
Top=1
Left=1
Bottom=56
Right=141

[Misc.]
ConfirmExit=.F.
GlobalShort=.F.
ClassicColours=.T.

[LongFont]
Name=DejaVu Sans Mono
Width=0
Height=-13

[ShortFont]
Name=DejaVu Sans Mono
Width=0
Height=-13
INI

cat >"$work/shoot.sh" <<'SHOT'
#!/bin/bash
# Inside the virtual server: the table found by a look-up, the list opened from the guide's menu
# "Colours" and its third line made current, the two tiled side by side; then a picture of the
# whole screen. The clicks are at the places of the menu and the buttons in this frame.
set -eu
"$1" "$2" "Every foreground" &
quillo=$!
sleep 3
xdotool mousemove 69 24 click 1
sleep 0.5
xdotool key Down Down Return
sleep 1
xdotool key Down Down
xdotool mousemove 286 52 click 1
sleep 1
xdotool mousemove 1130 900
sleep 0.5
import -window root "$3"
kill "$quillo"
wait "$quillo" 2>/dev/null || true
SHOT
chmod +x "$work/shoot.sh"
XDG_CONFIG_HOME="$work/config" LC_ALL=C.UTF-8 xvfb-run -a -s "-screen 0 1136x904x24" \
    "$work/shoot.sh" "$PWD/$build/src/app/quillo" "$work/colours.ng" "$work/shot.png"
cp "$work/shot.png" "$out"
echo "$out"
