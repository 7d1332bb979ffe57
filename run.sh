#!/usr/bin/env bash
# Builds the editor and starts it. The settings file lies beside the executable.
source "$(dirname "$0")/scripts/setup.sh"
kelvora_build "$kelvora_root/build"
exec "$kelvora_root/build/app/kelvora"
