#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the program on its default
# database (created on first run). Extra arguments go to the program, e.g. --database FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIRSA_BENCHMARKS=OFF
cmake --build build/release --target tirsa tirsa_sqlite
exec ./build/release/tirsa "$@"
