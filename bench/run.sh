#!/bin/sh
# Builds the benchmark program in a Release build (build-bench/ at the repository root)
# and prints its table. An argument runs one topic only: start, file, cores, save, replace, send,
# drop, view.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELVORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target kelvora-bench -j2 >/dev/null
exec "$build/bench/kelvora-bench" "$@"
