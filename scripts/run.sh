#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds both programs and starts the desktop one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja
cmake --build build --target quellin quellin-cli
exec build/app/quellin "$@"
