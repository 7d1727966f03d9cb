#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test. The engine's tests
# then run twice more: built for the portable path (no SSE2 blocks), which no x86-64 compiler
# takes by itself, and built with clang, each in a folder of its own. Last, the opt-in
# profile-guided build is configured, which is where its faults show.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja
cmake --build build
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2)

engine_only=(-G Ninja -DQUELLIN_GUI=OFF -DQUELLIN_BENCH=OFF)
cmake -S . -B build-portable "${engine_only[@]}" -DCMAKE_CXX_FLAGS=-U__SSE2__
cmake -S . -B build-clang "${engine_only[@]}" -DCMAKE_CXX_COMPILER=clang++
for folder in build-portable build-clang; do
  cmake --build "$folder" --target engine_test
  ctest --test-dir "$folder/tests/engine" --output-on-failure -j2
done

# The profile-guided build is opt-in: its copies of quellin-cli's libraries are made while the
# build is configured, so a configure run shows that they still fit.
cmake -S . -B build-pgo-check "${engine_only[@]}" -DQUELLIN_PGO=ON > /dev/null
