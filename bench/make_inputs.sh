#!/usr/bin/env bash
# Writes the typical-page inputs of engine_bench into a folder (default /tmp/quellin-bench).
set -euo pipefail
out=${1:-/tmp/quellin-bench}
generator=$(dirname "$0")/../../shared/tools/gen_asp.py
mkdir -p "$out"
for mb in 1 8 10 64; do
  [ -s "$out/typical-$mb.asp" ] || python3 "$generator" "$mb" "$out/typical-$mb.asp"
done
echo "export QUELLIN_BENCH_DATA=$out"
