#!/usr/bin/env bash
# scripts/check-format.sh: fails, naming each place, when a C++ file of the tree differs
# from what clang-format makes of it with the repository's .clang-format. The build
# folders are not part of the tree.
set -euo pipefail
# shellcheck source=scripts/setup.sh
source "$(dirname "$0")/setup.sh"
kelvora_install_missing_packages "${kelvora_format_packages[@]}"

find "$kelvora_root" -path "$kelvora_root/build*" -prune -o -path "$kelvora_root/.git" -prune \
    -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run --Werror
