#!/usr/bin/env bash
# Runs a test program on a virtual X server of its own, so that the tests need no display.
# The first display number tried is random, so that parallel runs seldom race for one; a
# server that fails to start is tried again, and the program's own exit code is returned.
unset VEKO_HEADLESS WAYLAND_DISPLAY
started="$(mktemp -u "${TMPDIR:-/tmp}/veko-xvfb.XXXXXX")"
for attempt in 1 2 3 4 5; do
  xvfb-run -a -n $((100 + RANDOM % 4000)) -s "-screen 0 1920x1080x24 -nolisten tcp" \
    sh -c 'touch "$0"; exec "$@"' "$started" "$@"
  code=$?
  if [ -e "$started" ]; then
    rm -f "$started"
    exit "$code"
  fi
  sleep 0.$((RANDOM % 9 + 1))
done
echo "run_under_xvfb: no X server could be started" >&2
exit 1
