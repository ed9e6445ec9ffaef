#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite: once as a release build (with
# the benchmarks compiled), and the suites of the code below the windows once more as a debug
# build under AddressSanitizer and UndefinedBehaviorSanitizer; after the release suites, the
# scenarios drive the release program with real input events. The database, data, command-line,
# form and control suites run twice, the second time against a throwaway PostgreSQL server
# started here.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

# A server that does not start fails the run: the server suites are not skipped here.
pgdir=$(mktemp -d)
trap 'bash scripts/pg-cluster.sh stop "$pgdir"; rm -rf "$pgdir"' EXIT
TIRSA_PG_URL=$(bash scripts/pg-cluster.sh start "$pgdir" | tail -1)
export TIRSA_PG_URL

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIRSA_BENCHMARKS=ON
cmake --build build/release -j"$jobs"
ctest --test-dir build/release --output-on-failure
# The Debian package: lintian clean, and the installed program runs from its own paths.
bash scripts/package-test.sh
# The clerk's errands on the real program, under an X server of its own.
(unset QT_QPA_PLATFORM; bash scripts/scenarios.sh)

# Under the sanitizers: the program and the suites of what handles bytes, files, parsing and the
# database (the windows' suites ran above). They share no server database, so they run side by side.
# Line tables are all a sanitizer's report needs; full debug information only slows the build.
# The fuzz targets run over their seeds here too (no mutation): the doors still take their seeds.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DTIRSA_SANITIZE=ON -DTIRSA_BENCHMARKS=OFF -DTIRSA_WINDOW_TESTS=OFF -DTIRSA_FUZZ_SEEDS=ON
cmake --build build/asan -j"$jobs"
# Qt and fontconfig keep caches until exit; leaks are not what this run looks for.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j"$jobs"
