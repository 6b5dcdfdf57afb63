#!/usr/bin/env bash
# CPU that Tavri burns while nothing changes on screen, in the states a teacher leaves it in,
# beside a bare full-window Qt Quick item at rest (the floor of the stack) in the same run.
# Usage: bench/app/idle-cpu.sh [-n ROUNDS] [-w SECONDS] [PROGRAM]   (default build/tavri)
# Each round starts the program on a private 1920x1080 Xvfb screen (Mesa's OpenGL), drives it
# with xdotool and reads its CPU time (all threads) from /proc over a window of seconds.
# Prints, per state, the median over the rounds in percent of one core. Run by hand, never in CTest.
set -u
rounds=3; window=5
while [ $# -gt 0 ]; do
  case "$1" in -n) rounds=$2; shift 2;; -w) window=$2; shift 2;; *) break;; esac
done
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$root/build/tavri}
. "$root/bench/app/common.sh"
floor_program
hz=$(getconf CLK_TCK)
work=$(mktemp -d)
xpid=""; app=""
cleanup() { [ -n "$app" ] && kill "$app" 2>/dev/null; [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
# measure NAME: CPU of the program over the window, in percent of one core
measure() {
  local a b; a=$(ticks "$app"); sleep "$window"; b=$(ticks "$app")
  kill -0 "$app" 2>/dev/null || { echo "$1 exited" >>"$work/res"; return; }
  awk -v n="$1" -v a="$a" -v b="$b" -v hz="$hz" -v w="$window" 'BEGIN{printf "%s %.2f\n", n, (b-a)/hz/w*100}' >>"$work/res"
}
x() { DISPLAY=$disp xdotool "$@"; }
click() { x mousemove "$1" "$2" click 1; sleep "${3:-1.5}"; }

start() { # start PROGRAM...
  for n in $(seq 150 199); do [ -e /tmp/.X$n-lock ] || { disp=:$n; break; }; done
  Xvfb "$disp" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 & xpid=$!
  sleep 1
  rm -rf "$work/home"; mkdir -p "$work/home/Pictures"
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    DISPLAY=$disp "$@" >"$work/log" 2>&1 & app=$!
}
stop() { kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; app=""; xpid=""; }

# Places on a 1920x1080 screen: the right menu's column, the slide panel's handle, the top menu.
col=1861; menu_y=932; tools_y=98; instruments_y=526; figures_y=607; pencil_y=687; eraser_y=769
palette_y=849; handle_x=20; handle_y=541; switch_x=1789; switch_y=29

round_program() {
  start "$program"
  sleep 8; measure "after-start"
  x mousemove 500 600 mousedown 1
  for i in $(seq 1 40); do x mousemove $((500 + i * 15)) $((600 + i * 5)); done
  x mouseup 1; sleep 2; measure "after-stroke"
  click $handle_x $handle_y; click $handle_x $handle_y; measure "slide-panel"
  click $col $menu_y; measure "right-menu-open"
  click $col $tools_y; click $col $tools_y; measure "tools-row"
  click $col $palette_y; click $col $palette_y; measure "palette"
  click $col $figures_y; click $col $figures_y; measure "figures"
  click $col $pencil_y; click $col $pencil_y; measure "pen-settings"
  click $col $eraser_y; click $col $eraser_y; click $col $pencil_y; click $col $pencil_y; measure "eraser-settings"
  click $col $instruments_y; click $col $instruments_y; measure "instruments"
  click $col $menu_y; measure "right-menu-closed"
  click $col $menu_y; click $switch_x $switch_y 2; measure "desktop-mode"
  stop
}
round_floor() { start "$floor"; sleep 8; measure "floor-at-rest"; stop; }

: >"$work/res"
for r in $(seq 1 "$rounds"); do round_program; round_floor; done
echo "CPU in percent of one core, median of $rounds rounds, ${window} s windows:"
awk '{v[$1] = v[$1] " " $2; if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 } }
     END { for (i = 1; i <= n; i++) { k = order[i]; m = split(v[k], a, " ");
             for (p = 1; p <= m; p++) for (q = p + 1; q <= m; q++) if (a[q] + 0 < a[p] + 0) { t = a[p]; a[p] = a[q]; a[q] = t }
             printf "  %-18s %6.2f %%   (runs:%s)\n", k, a[int((m + 1) / 2)], v[k] } }' "$work/res"
