#!/usr/bin/env bash
# Runs the scenarios of tests/scenarios on the release build (scripts/test.sh builds it first):
# the program under an X server of its own, driven by real key presses and clicks. Names the
# failed step and the screenshot taken at it; screenshots and the program's output go to
# SCENARIO_OUT (a temporary folder unless given). Arguments: scenario files (all when none).
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/release/tirsa
if [ ! -x "$program" ]; then
  echo "Önce sürüm derlemesi gerekir: cmake --build build/release --target tirsa" >&2
  exit 2
fi
for tool in Xvfb openbox xdotool xmodmap import xprop; do
  command -v "$tool" >/dev/null || { echo "Eksik: $tool (bash scripts/install-deps.sh)" >&2; exit 2; }
done
# The scenarios of two clerks on a server need one (scripts/pg-cluster.sh start DIR prints its
# address); without TIRSA_PG_URL they are reported as skipped.
if [ -n "${TIRSA_PG_URL:-}" ]; then
  command -v psql >/dev/null || { echo "Eksik: psql (bash scripts/install-deps.sh)" >&2; exit 2; }
fi
out=${SCENARIO_OUT:-$(mktemp -d -t tirsa-scenarios-XXXXXX)}
# Each step waits at most 20 s; a hung X server or program cannot hold the run longer than this.
exec timeout 1200 python3 tests/scenarios/driver.py --program "$program" --out "$out" "$@"
