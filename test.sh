#!/usr/bin/env bash
# Checks that every C++ file is formatted as .clang-format says, builds the editor with
# warnings as errors and runs the whole test suite: the unit and widget tests offscreen,
# the real-window tests under an X server they start themselves. Then the same suite built
# with AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of each fuzzer.
source "$(dirname "$0")/scripts/setup.sh"
kelvora_install_missing_packages "${kelvora_fuzzer_packages[@]}"
"$kelvora_root/scripts/check-format.sh"
kelvora_build "$kelvora_root/build" -DKELVORA_WARNINGS_AS_ERRORS=ON -DKELVORA_ASSERTIONS=ON
ctest --test-dir "$kelvora_root/build" --output-on-failure -j "$(nproc)"

# A sanitizer report aborts the program, so that a report in the editor that a
# real-window test started shows as a crash there too, not as an ordinary exit.
kelvora_build "$kelvora_root/build-asan" -DKELVORA_WARNINGS_AS_ERRORS=ON \
    -DKELVORA_SANITIZE=ON -DKELVORA_BUILD_BENCH=OFF
asan_options=abort_on_error=1:detect_stack_use_after_return=1
asan_options+=:check_initialization_order=1:strict_init_order=1
# This toolchain's leak checker reads bogus thread-local ranges of plugins Qt loads at run
# time and crashes scanning them at exit; it scans no dynamic thread-local storage instead.
asan_options+=:intercept_tls_get_addr=0
ASAN_OPTIONS=$asan_options UBSAN_OPTIONS=abort_on_error=1:print_stacktrace=1 \
    ctest --test-dir "$kelvora_root/build-asan" --output-on-failure -j "$(nproc)"

"$kelvora_root/fuzz/run.sh"
