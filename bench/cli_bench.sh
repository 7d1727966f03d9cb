#!/usr/bin/env bash
# Whole-process figures of quellin-cli:
#  1. the 64 MB typical mix from standard input (a redirected file, and a pipe) beside the
#     same file as an argument, side by side in one run;
#  2. --write over a copy of 6,000 small pages.
# Usage: bench/cli_bench.sh BUILD_DIR [DATA_DIR]   (the data from bench/make_inputs.sh)
set -euo pipefail
cli=$1/cli/quellin-cli
data=${2:-/tmp/quellin-bench}
input=$data/typical-64.asp
runs=7
[ -s "$input" ] || { echo "missing $input: run bench/make_inputs.sh first" >&2; exit 1; }

# Seconds of wall time of one shell command, output to /dev/null.
seconds() {
  local start end
  start=$(date +%s.%N)
  bash -c "$1" > /dev/null
  end=$(date +%s.%N)
  awk "BEGIN { print $end - $start }"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "== 64 MB typical mix, median of $runs (s), the three ways in turn each round"
declare -A times
for ((i = 0; i < runs + 1; ++i)); do
  file=$(seconds "'$cli' --no-stamp '$input'")
  redirect=$(seconds "'$cli' --no-stamp < '$input'")
  pipe=$(seconds "cat '$input' | '$cli' --no-stamp")
  ((i == 0)) && continue  # warm-up
  times[file]+="$file "
  times[redirect]+="$redirect "
  times[pipe]+="$pipe "
done
file=$(tr ' ' '\n' <<< "${times[file]}" | grep . | median)
redirect=$(tr ' ' '\n' <<< "${times[redirect]}" | grep . | median)
pipe=$(tr ' ' '\n' <<< "${times[pipe]}" | grep . | median)
printf 'quellin-cli FILE          %.3f\n' "$file"
ratio() { awk "BEGIN { print $1 / $2 }"; }
printf 'quellin-cli < FILE        %.3f  (%.2f x FILE)\n' "$redirect" "$(ratio "$redirect" "$file")"
printf 'cat FILE | quellin-cli    %.3f  (%.2f x FILE)\n' "$pipe" "$(ratio "$pipe" "$file")"

echo "== --write over 6,000 small pages"
pages=$data/cli-pages-6000
if [ ! -d "$pages" ]; then
  mkdir -p "$pages"
  python3 - "$pages" "$(dirname "$0")/../../shared/tools" <<'PY'
import random, sys
sys.path.insert(0, sys.argv[2])
import gen_asp
rng = random.Random(6000)
for k in range(6000):
    folder = "%s/site%02d" % (sys.argv[1], k % 60)
    if k < 60:
        import os; os.makedirs(folder, exist_ok=True)
    with open("%s/page%04d.asp" % (folder, k), "w", newline="") as f:
        f.write(gen_asp.page(rng, k))
PY
fi
for ((i = 0; i < 3; ++i)); do
  rm -rf "$data/cli-pages-copy" && cp -r "$pages" "$data/cli-pages-copy" && sync
  printf 'run %d: %.2f s\n' "$i" "$(seconds "'$cli' --write '$data/cli-pages-copy'")"
done
printf 'files a second run changes: '
"$cli" --write "$data/cli-pages-copy" | wc -l
