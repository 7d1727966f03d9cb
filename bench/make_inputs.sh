#!/usr/bin/env bash
# Writes the inputs of the benchmarks into a folder (default /tmp/quellin-bench): typical pages
# of 1, 8, 10 and 64 MB, and 10 MB of very short lines.
set -euo pipefail
out=${1:-/tmp/quellin-bench}
generator=$(dirname "$0")/../../shared/tools/gen_asp.py
mkdir -p "$out"
for mb in 1 8 10 64; do
  [ -s "$out/typical-$mb.asp" ] || python3 "$generator" "$mb" "$out/typical-$mb.asp"
done
[ -s "$out/short-10.asp" ] || python3 - "$out/short-10.asp" <<'PY'
import random, sys
rng = random.Random(1)
lines = ["<%", "%>", "x = 1", "Next", "i = i + 1", "End If", "If a Then", "<td>", "</td>", "b"]
out, size = [], 0
while size < 10 * 1024 * 1024:
    line = rng.choice(lines)
    out.append(line)
    size += len(line) + 2
open(sys.argv[1], "w", newline="").write("\r\n".join(out) + "\r\n")
PY
echo "export QUELLIN_BENCH_DATA=$out"
