#!/usr/bin/env bash
# Input-to-ink latency of Tavri against the floor of Qt Quick on this machine, in the same run,
# through ../shared/tools/ink-latency (read its header): once with the default pen and once with
# the brush panel's first brush. Usage: bench/app/ink-latency.sh [-n ROUNDS] [PROGRAM]
# Goal: median within 1.1 and p95 within 1.2 times the floor's. Run by hand, never in CTest.
set -u
rounds=5
while [ $# -gt 0 ]; do
  case "$1" in -n) rounds=$2; shift 2;; *) break;; esac
done
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$root/build/tavri}
. "$root/bench/app/common.sh"
echo "default pen:";       "$tools/ink-latency" -n "$rounds" -- "$program"
echo "first brush:";       "$tools/ink-latency" -n "$rounds" -- "$root/bench/app/first-brush.sh" "$program"
