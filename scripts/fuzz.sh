#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each for SECONDS (default 60), printing its executions and findings.
#   scripts/fuzz.sh [SECONDS]        mutate from the seed corpus for SECONDS per target
#   scripts/fuzz.sh --smoke          run every target once over its seed corpus, no mutation
# New inputs found go to build/fuzz/corpus/<target>, crashes to build/fuzz/findings/<target>;
# the seeds under fuzz/corpus are never changed.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
smoke=0
[ "$seconds" = "--smoke" ] && smoke=1
build=build/fuzz
targets=(jet_sql filter date_time number version_file mdb picture command_line)

bash scripts/install-deps.sh --fuzz || exit 1
CC=clang CXX=clang++ cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= >/dev/null || exit 1
cmake --build "$build" -j"${FUZZ_JOBS:-$(nproc)}" || exit 1

export QT_QPA_PLATFORM=offscreen
# Qt keeps caches until exit and libmdb does not free all it allocates; leaks are not looked for.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=0
printf '%-14s %12s %9s  %s\n' target executions findings result
for t in "${targets[@]}"; do
  seeds=fuzz/corpus/$t
  log=$build/logs/$t.log
  mkdir -p "$build/logs"
  if [ $smoke = 1 ]; then
    "$build/fuzz_$t" -runs=0 "$seeds" >"$log" 2>&1
    rc=$?
    execs=$(sed -n 's/^#\([0-9]*\)[[:space:]]*INITED.*/\1/p' "$log" | tail -1)
    # Seeds the target turns away all give no coverage: the door would go untested.
    grep -q 'INITED cov:' "$log" || rc=1
  else
    work=$build/corpus/$t
    findings=$build/findings/$t/
    mkdir -p "$work" "$findings"
    "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings" "$work" "$seeds" >"$log" 2>&1
    rc=$?
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  fi
  found=0
  if [ $rc -ne 0 ]; then
    found=1
    failed=1
  fi
  printf '%-14s %12s %9s  %s\n' "$t" "${execs:-?}" "$found" "$([ $rc = 0 ] && echo ok || echo "FAILED, see $log")"
done
exit $failed
