#!/usr/bin/env bash
# Builds the editor with warnings as errors and runs the whole test suite: the unit and
# widget tests offscreen, the real-window tests under an X server they start themselves.
source "$(dirname "$0")/scripts/setup.sh"
kelvora_build "$kelvora_root/build" -DKELVORA_WARNINGS_AS_ERRORS=ON
ctest --test-dir "$kelvora_root/build" --output-on-failure -j "$(nproc)"
