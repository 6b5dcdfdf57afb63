# Sourced by the scripts beside it, after they set root. Finds the shared tools
# beside the checkout (../shared/tools) or beside the folder of worktrees, and
# defines floor_program, which builds the floor program of the ink-latency tool
# where that tool keeps it and sets floor to its path.
tools=${TOOLS:-}
for t in "$root/../shared/tools" "$root/../../shared/tools"; do [ -z "$tools" ] && [ -d "$t" ] && tools=$(cd "$t" && pwd); done
[ -n "$tools" ] || { echo "no ../shared/tools found (set TOOLS)"; exit 2; }

floor_program() {
  floor="${XDG_CACHE_HOME:-$HOME/.cache}/ink-latency/ink-floor"
  if [ ! -x "$floor" ]; then
    cmake -S "$tools/ink" -B "$(dirname "$floor")" -DCMAKE_BUILD_TYPE=Release >/dev/null &&
      cmake --build "$(dirname "$floor")" >/dev/null || { echo "cannot build the floor program"; exit 2; }
  fi
}
