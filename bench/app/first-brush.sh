#!/usr/bin/env bash
# Starts PROGRAM (Tavri) and, once its main screen is up, picks the first brush of the brush
# panel through the palette, then closes the palette; the drawing area is left plain for
# ../shared/tools/ink-latency, which runs this in place of the program (DISPLAY is set).
# Usage: bench/app/first-brush.sh PROGRAM [ARGS...]
set -u
"$@" & app=$!
trap 'kill $app 2>/dev/null; wait $app 2>/dev/null; exit 0' TERM INT
sleep "${FIRST_BRUSH_DELAY:-3.5}"
# Places on a 1920x1080 screen: right menu button, palette, brush tab, first brush, palette close.
for at in "1861 932" "1861 849" "828 425" "880 344" "797 314"; do
  xdotool mousemove $at click 1; sleep 0.25
done
xdotool mousemove 1500 900
wait $app
