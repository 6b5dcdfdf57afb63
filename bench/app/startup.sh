#!/usr/bin/env bash
# Time until Tavri's main screen is usable (its pen button drawn) and its resident memory 5 s
# after start, beside a bare full-window Qt Quick item (the floor of the stack: its first frame
# and its memory), interleaved runs on a private 1920x1080 Xvfb screen with Mesa's OpenGL.
# Usage: bench/app/startup.sh [-n ROUNDS] [PROGRAM]   (default build/tavri; needs the build's
# bench/app/bench_startupwatch). Prints medians. Run by hand, never in CTest.
set -u
rounds=5
while [ $# -gt 0 ]; do
  case "$1" in -n) rounds=$2; shift 2;; *) break;; esac
done
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$root/build/tavri}
watch=$root/build/bench/app/bench_startupwatch
[ -x "$watch" ] || { echo "build bench_startupwatch first (cmake --build build --target bench_startupwatch)"; exit 2; }
. "$root/bench/app/common.sh"
floor_program
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

one() { # one MODE CACHE PROGRAM... : prints "usable_ms rss_mb"
  local mode=$1 cache=$2; shift 2
  for n in $(seq 150 199); do [ -e /tmp/.X$n-lock ] || { disp=:$n; break; }; done
  Xvfb "$disp" -screen 0 1920x1080x24 -br -nolisten tcp >/dev/null 2>&1 & local xpid=$!
  sleep 1
  rm -rf "$work/home"; mkdir -p "$work/home/Pictures"
  # The region is where Tavri's pen button sits on a 1920x1080 screen.
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_CACHE_HOME="$cache" DISPLAY=$disp "$watch" "$mode" 1830 995 60 50 5000 -- "$@"
  kill $xpid 2>/dev/null; wait $xpid 2>/dev/null
}
# The caches (Qt's QML cache, Mesa's shader cache) are kept between the runs of one program, as
# a user's second start keeps them; the first run of each (cold caches) is reported apart.
: >"$work/prog"; : >"$work/floor"
cold_prog=$(one drawn "$work/cache-prog" "$program"); cold_floor=$(one plain "$work/cache-floor" "$floor")
for i in $(seq 1 "$rounds"); do
  one drawn "$work/cache-prog" "$program" >>"$work/prog"; one plain "$work/cache-floor" "$floor" >>"$work/floor"
done
med() { sort -n | awk '{a[NR]=$1} END{if(NR==0){print "none"; exit} print a[int((NR+1)/2)]}'; }
echo "cold caches (usable ms, RSS MB): tavri: $cold_prog; floor: $cold_floor"
echo "runs (usable ms, RSS MB): tavri: $(tr '\n' ';' <"$work/prog") floor: $(tr '\n' ';' <"$work/floor")"
printf "tavri: usable after %s ms, RSS %s MB; bare Qt Quick window: first frame %s ms, RSS %s MB (medians of %s)\n" \
  "$(cut -d' ' -f1 "$work/prog" | med)" "$(cut -d' ' -f2 "$work/prog" | med)" \
  "$(cut -d' ' -f1 "$work/floor" | med)" "$(cut -d' ' -f2 "$work/floor" | med)" "$rounds"
