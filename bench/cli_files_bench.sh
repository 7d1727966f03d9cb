#!/usr/bin/env bash
# Per-file cost of quellin-cli, whole process, paired runs against a yardstick:
#  1. --check over 6,000 small pages against one cat of the same files;
#  2. --check over 200 files under a 5,000-property .editorconfig against --no-editorconfig.
# Usage: bench/cli_files_bench.sh BUILD_DIR TIMER [WORK_DIR]
#   TIMER: a command that times "TIMER -n RUNS -- A --vs B" pairwise.
set -euo pipefail
cli=$(realpath "$1/cli/quellin-cli")
timer=$2
work=${3:-/tmp/quellin-files-bench}
rm -rf "$work"
mkdir -p "$work/pages" "$work/config"

# 6,000 small pages in 60 folders, formatted already, as a repository kept so.
page='<%\nDim total\nFor Each item In list\n  total = total + item.Price\nNext\n%>\n<p><%= total %></p>\n'
for ((d = 0; d < 60; ++d)); do
  mkdir -p "$work/pages/f$d"
  for ((f = 0; f < 100; ++f)); do printf "%b" "$page" > "$work/pages/f$d/page$f.asp"; done
done
"$cli" --write -q "$work/pages" > /dev/null || true

# 200 files under one .editorconfig of 1,000 sections of 5 properties each.
{
  echo "root = true"
  for ((s = 0; s < 1000; ++s)); do
    printf '[*.ext%d]\nindent_style = space\nindent_size = 4\nend_of_line = lf\ncharset = utf-8\ncustom_%d = x\n' "$s" "$s"
  done
} > "$work/config/.editorconfig"
for ((f = 0; f < 200; ++f)); do printf "%b" "$page" > "$work/config/page$f.asp"; done

cd "$work/pages"
echo "== --check over 6,000 small pages against cat of the same files"
$timer -n 11 --vs "sh -c 'find . -name \"*.asp\" -print0 | sort -z | xargs -0 cat > /dev/null'" -- sh -c "exec '$cli' --check -q ."
echo "== --check, one thread"
$timer -n 11 --vs "sh -c 'find . -name \"*.asp\" -print0 | sort -z | xargs -0 cat > /dev/null'" -- sh -c "exec '$cli' --check -q -j 1 ."
cd "$work/config"
echo "== 200 files under a 5,000-property .editorconfig against --no-editorconfig"
$timer -n 11 --vs "sh -c 'exec $cli --check -q --no-editorconfig .'" -- sh -c "exec '$cli' --check -q ."
