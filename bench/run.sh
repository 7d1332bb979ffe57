#!/bin/sh
# bench/run.sh [--check] [topic]: builds the benchmark program in a Release build
# (build-bench/ at the repository root) and prints its table. A topic runs its rows only:
# start, file, encoding, cores, save, replace, send, drop, view, copy. --check then exits with status
# 1, naming the rows, when a row misses its goal or could not be measured (see
# bench/README.md).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELVORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target kelvora-bench -j2 >/dev/null
exec "$build/bench/kelvora-bench" "$@"
