#!/usr/bin/env bash
# Runs one test program in a home of its own that is removed afterwards.
#   run-test.sh [--xvfb] PROGRAM [ARGS...]
# --xvfb: on a private X server with Mesa's software OpenGL (Qt Quick
# rendering, shader effects); otherwise on the offscreen platform.
set -u
xvfb=0
if [ "${1:-}" = --xvfb ]; then xvfb=1; shift; fi
here=$(cd "$(dirname "$0")" && pwd)
sandbox=$(mktemp -d "${TMPDIR:-/tmp}/tavri-test.XXXXXX")
trap 'rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox/home" "$sandbox/config" "$sandbox/data" "$sandbox/cache" "$sandbox/runtime" "$sandbox/tmp"
chmod 700 "$sandbox/runtime"
export HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/config" XDG_DATA_HOME="$sandbox/data" \
       XDG_CACHE_HOME="$sandbox/cache" XDG_RUNTIME_DIR="$sandbox/runtime" TMPDIR="$sandbox/tmp" \
       TEST_SANDBOX="$sandbox"
export FONTCONFIG_FILE="${TAVRI_BUILD_DIR:-$here/../build}/fonts.conf"
export QT_QUICK_CONTROLS_STYLE=Basic QTWEBENGINE_DISABLE_SANDBOX=1
unset DISPLAY WAYLAND_DISPLAY
if [ $xvfb = 1 ]; then
  export QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 QT_XCB_GL_INTEGRATION=xcb_glx
  # The server picks a free display itself (-displayfd), so tests running
  # side by side never race for one.
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$sandbox/display" >"$sandbox/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$sandbox/display" ] && break; sleep 0.1; done
  if [ ! -s "$sandbox/display" ]; then echo "Xvfb did not start:"; cat "$sandbox/xvfb.log"; exit 1; fi
  export DISPLAY=":$(head -n1 "$sandbox/display")"
  trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$sandbox"' EXIT
  "$@"
else
  export QT_QPA_PLATFORM=offscreen
  "$@"
fi
