#!/usr/bin/env bash
# fuzz/run.sh [seconds]: builds the fuzzers with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ and runs each one for the given time
# (10 seconds by default, the short run of the test suite). Each fuzzer starts from its
# committed seeds in fuzz/corpus/NAME/ (real files, settings files, edit scripts: see
# fuzz/seeds.py), which it runs first, and from the corpus it grew in earlier runs, which
# stays in build-fuzz/corpus/. A failing input is saved in build-fuzz/crashes/; the fuzzer
# given that file alone replays it, and once fixed it goes into fuzz/corpus/NAME/.
set -euo pipefail
# shellcheck source=scripts/setup.sh
source "$(dirname "$0")/../scripts/setup.sh"
kelvora_install_missing_packages "${kelvora_fuzzer_packages[@]}"

seconds=${1:-10}
build="$kelvora_root/build-fuzz"
fuzzers=(fuzz_strRepAll fuzz_Profile fuzz_Codec fuzz_TextBuffer)

kelvora_configure "$build" -DCMAKE_CXX_COMPILER=clang++-14 \
    -DKELVORA_BUILD_FUZZERS=ON -DKELVORA_SANITIZE=ON -DKELVORA_WARNINGS_AS_ERRORS=ON \
    -DKELVORA_BUILD_TESTS=OFF -DKELVORA_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target "${fuzzers[@]}"

# Every fuzzer runs even when one fails, so that one run shows all the failures. Inputs stay
# under 1 KB: the properties are about how a few characters or lines meet, and the plain
# step-by-step replace-all that strRepAll is compared with slows down with the square of the
# length.
mkdir -p "$build/crashes" "$build/logs"
ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer-14)
export ASAN_SYMBOLIZER_PATH
failed=()
for fuzzer in "${fuzzers[@]}"; do
    corpus="$build/corpus/$fuzzer"
    log="$build/logs/$fuzzer.log"
    mkdir -p "$corpus"
    options=(-max_total_time="$seconds" -max_len=1024 -print_final_stats=1
             -artifact_prefix="$build/crashes/$fuzzer-")
    dictionary="$kelvora_root/fuzz/$fuzzer.dict"
    [ -f "$dictionary" ] && options+=(-dict="$dictionary")
    echo "== $fuzzer, $seconds s"
    if "$build/fuzz/$fuzzer" "${options[@]}" "$corpus" "$kelvora_root/fuzz/corpus/$fuzzer" \
        >"$log" 2>&1; then
        grep -E '^#[0-9]+[[:space:]]+DONE|^stat::(number_of_executed_units|peak_rss_mb)' "$log"
    else
        grep -E '^Property failed|ERROR|^SUMMARY|Test unit written' "$log" ||
            tail -n 40 "$log"
        failed+=("$fuzzer")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "Failed: ${failed[*]}; their whole output is in $build/logs/" >&2
    exit 1
fi
