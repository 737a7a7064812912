#!/usr/bin/env bash
# Usage: tape_listing.sh TAPE.EXE [LAYOUT/SIZE...]
# TAPE.EXE's listing of every volume ("search *.* /s") against "tar -tvf" of the same
# volumes, side by side, on tapes of three labelled tar volumes made from this
# machine's /usr (bench/support/real_tape.py: its names, sizes and directories), the
# files of each directory grouped or interleaved across the directories: medians of
# alternating pairs with their min and max, the peak resident memory of one run of
# each, and for each layout the log-log slope of TAPE.EXE's time against the size.
# Tapes are kept in $BENCH_TAPES (/tmp/vaultix-bench-tapes) for the next run.
set -euo pipefail

here=$(dirname "$(realpath "$0")")
source "$here/../support/side_by_side.sh"
tape_program=$(realpath "$1")
shift
if [ $# -gt 0 ]; then cases=("$@"); else
  cases=(grouped/1000 grouped/10000 grouped/25999 grouped/200000
         interleaved/1000 interleaved/10000 interleaved/25999 interleaved/200000 interleaved/1000000)
fi
runs=${RUNS:-11}
tapes=${BENCH_TAPES:-/tmp/vaultix-bench-tapes}
# Each search of the whole tape is timed as the first of a pass: the memo the last
# one left (volume_memo.h) is removed first, untimed.
memos=$(mktemp -d)
trap 'rm -rf "$memos"' EXIT

echo "TAPE.EXE / tar -tvf, $runs alternating pairs: medians, ratio median min max; peak RSS of one run each"
printf '%-20s %10s %10s %6s %6s %6s %9s %9s %6s\n' tape "ours ms" "tar ms" ratio min max "ours KB" "tar KB" ratio
declare -A points
for case in "${cases[@]}"; do
  layout=${case%/*} files=${case#*/}
  tape="$tapes/$layout-$files/tape"
  if [ ! -e "$tape/vol3.tar" ]; then python3 "$here/../support/real_tape.py" "${tape%/tape}" "$files" "$layout"; fi
  ours="TMPDIR='$memos' TAPE='$tape' '$tape_program' search '*.*' /s /p"
  peer="for v in 1 2 3; do tar -tvf '$tape'/vol\$v.tar; done"
  result=$(python3 "$here/../support/pairs.py" "$runs" "$ours" "$peer" "rm -f '$memos'/*")
  rm -f "$memos"/*
  ours_kb=$(TMPDIR="$memos" TAPE="$tape" peak_rss_kb "$tape_program" search '*.*' /s /p)
  tar_kb=0
  for v in 1 2 3; do kb=$(peak_rss_kb tar -tvf "$tape/vol$v.tar"); [ "$kb" -gt "$tar_kb" ] && tar_kb=$kb; done
  printf '%-20s %s %9s %9s %6.2f\n' "$case" "$result" "$ours_kb" "$tar_kb" "$(echo "$ours_kb / $tar_kb" | bc -l)"
  points[$layout]+=" $files $(echo "$result" | awk '{ print $1 }')"
done
for layout in "${!points[@]}"; do
  echo "log-log slope of TAPE.EXE's time, $layout: $(python3 "$here/../support/slope.py" ${points[$layout]})"
done
