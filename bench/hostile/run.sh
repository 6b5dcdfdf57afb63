#!/usr/bin/env bash
# Opens each hostile file kind that bench_makehostile writes (see makehostile.cpp) in the real
# Tavri program, and a legitimate lesson of 50 slides of 8 full-HD layers, on a private
# 1920x1080 Xvfb screen, beside an empty start in the same run (interleaved rounds, medians).
# For each: the time from the program's start until the lesson is open and the main screen shown
# (the log lines "lesson open" and "main screen shown"; for an empty start the second alone), then
# the slide panel is opened, and 3 s later
# the peak resident memory (VmHWM from /proc). The bookmark is placed in the bookmark folder of
# a temporary HOME and read by opening the browser; its reference is the same with no bookmark,
# timed from the click until "bookmarks loaded".
# Usage: bench/hostile/run.sh [-n ROUNDS] [PROGRAM]   (default build/tavri; needs the build's
# bench/hostile/bench_makehostile). Run by hand, never in CTest.
set -u
rounds=3
while [ $# -gt 0 ]; do
  case "$1" in -n) rounds=$2; shift 2;; *) break;; esac
done
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$root/build/tavri}
maker=$root/build/bench/hostile/bench_makehostile
[ -x "$maker" ] || { echo "build bench_makehostile first (cmake --build build --target bench_makehostile)"; exit 2; }
command -v xdotool >/dev/null || { echo "needs xdotool"; exit 2; }
work=$(mktemp -d)
xpid=
cleanup() { [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
"$maker" "$work/files" >/dev/null 2>&1 || { echo "bench_makehostile failed"; exit 2; }
for n in $(seq 150 199); do [ -e /tmp/.X$n-lock ] || { disp=:$n; break; }; done
Xvfb "$disp" -screen 0 1920x1080x24 -br -nolisten tcp >/dev/null 2>&1 & xpid=$!
sleep 1

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# wait_log LOG PID PATTERN SECONDS: 0 when the pattern is logged, 1 when the program is gone or time is up
wait_log() {
  local until=$(( $(now_ms) + $4 * 1000 ))
  while [ "$(now_ms)" -lt "$until" ]; do
    grep -q "$3" "$1" 2>/dev/null && return 0
    kill -0 "$2" 2>/dev/null || return 1
    sleep 0.01
  done
  return 1
}
click() { DISPLAY=$disp xdotool mousemove "$1" "$2" click 1; }

one() { # one KIND: prints "ms hwm_mb note"
  local kind=$1 home=$work/home
  rm -rf "$home"; mkdir -p "$home/data/Tavri/tavri/bookmarks"
  local log=$home/data/Tavri/tavri/tavri.log args=() marker="main screen shown" browser=
  case $kind in
    empty) ;;
    bookmark-none) browser=1 ;;
    bookmark) browser=1; cp "$work/files/gif.bookmark" "$home/data/Tavri/tavri/bookmarks/2026_01_01_00_00_00_x.bookmark" ;;
    *) args=(-f "$work/files/$kind.tavri"); marker="lesson open:\|failed to open file" ;;
  esac
  local start; start=$(now_ms)
  HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$work/cache" \
    DISPLAY=$disp "$program" "${args[@]}" >/dev/null 2>&1 &
  local pid=$! ms=none note=
  # The lesson is opened before the first frame is shown: both lines are waited for.
  if wait_log "$log" $pid "$marker" 120 && wait_log "$log" $pid "main screen shown" 120; then
    ms=$(( $(now_ms) - start ))
    if [ -n "$browser" ]; then
      sleep 1
      # The right menu, its grid of tools, then "Интернет"; the browser lists the bookmarks.
      click 1860 932; sleep 0.5; click 1860 98; sleep 0.5; start=$(now_ms); click 1283 98
      if wait_log "$log" $pid "bookmarks loaded" 120; then ms=$(( $(now_ms) - start )); else ms=none; fi
    else
      click 20 540 # the slide panel, with its stored previews
    fi
    sleep 3
    note=$(grep -o "lesson open:.*\|failed to open file.*\|bookmarks loaded:.*" "$log" | head -1 | tr ' ' '_')
    [ -n "$note" ] || note=main_screen_shown
  fi
  local hwm; hwm=$(awk '/VmHWM/ {printf "%d", $2 / 1024}' /proc/$pid/status 2>/dev/null)
  kill $pid 2>/dev/null; wait $pid 2>/dev/null
  echo "$ms ${hwm:-none} ${note:-gone}"
}

# One start first fills the QML and shader caches, as a user's second start finds them.
one empty >/dev/null
kinds="empty gif-previews gif-background library-gif library-svg library-empty png1bit-one png1bit-two png1bit-edge legit-50x8 bookmark-none bookmark"
for i in $(seq 1 "$rounds"); do
  for k in $kinds; do one "$k" >>"$work/$k"; done
done
med() { sort -n | awk '{a[NR]=$1} END{if(NR==0){print "none"; exit} print a[int((NR+1)/2)]}'; }
size() { [ -f "$work/files/$1.tavri" ] && stat -c %s "$work/files/$1.tavri" || { [ "$1" = bookmark ] && stat -c %s "$work/files/gif.bookmark" || echo -; }; }
e_ms=$(cut -d' ' -f1 "$work/empty" | med); e_mb=$(cut -d' ' -f2 "$work/empty" | med)
b_ms=$(cut -d' ' -f1 "$work/bookmark-none" | med); b_mb=$(cut -d' ' -f2 "$work/bookmark-none" | med)
printf "%-15s %11s %9s %8s %9s %8s  %s\n" kind "file bytes" "open ms" "+ms" "VmHWM MB" "+MB" "outcome (first round)"
for k in $kinds; do
  ms=$(cut -d' ' -f1 "$work/$k" | med); mb=$(cut -d' ' -f2 "$work/$k" | med)
  case $k in bookmark*) rms=$b_ms; rmb=$b_mb;; *) rms=$e_ms; rmb=$e_mb;; esac
  dms=-; dmb=-
  [ "$ms" != none ] && [ "$rms" != none ] && dms=$(( ms - rms ))
  [ "$mb" != none ] && [ "$rmb" != none ] && dmb=$(( mb - rmb ))
  printf "%-15s %11s %9s %8s %9s %8s  %s\n" "$k" "$(size "$k")" "$ms" "$dms" "$mb" "$dmb" "$(head -1 "$work/$k" | cut -d' ' -f3 | tr '_' ' ')"
done
echo "medians of $rounds rounds; + is beyond the empty start (bookmarks: beyond the browser opened with no bookmark)"
