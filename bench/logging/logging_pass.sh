#!/usr/bin/env bash
# Usage: logging_pass.sh VAULTIX [SIZES...]
# A whole command-line logging pass ("vaultix BENCH": the whole-tape search, the
# listing of each volume, the conversion into catalog records and the sort) against
# "tar -tvf | sort -u > file" over the same volumes, side by side, on tapes of three
# labelled tar volumes made from this machine's /usr (bench/support/real_tape.py) of
# 1,000, 10,000 and 25,999 files, both pinned to two cores (taskset -c 0,1, or the
# two that BENCH_CORES names, such as 6,7 when other work keeps cores 0 and 1 busy). Each
# size is measured twice: with VAULTIX_SPEED=0 (no waits) and with the program's own
# pauses, as a user runs it. The program needs a terminal, so each pass runs on a
# pseudo-terminal of 80 x 25 through build/bench/support/on_pty, which ends with the
# program. Medians of alternating pairs with their min and max, and the log-log
# slope of the passes without waits.
set -euo pipefail

here=$(dirname "$(realpath "$0")")
program=$(realpath "$1")
shift
on_pty=$(dirname "$program")/../bench/support/on_pty
if [ $# -gt 0 ]; then sizes=("$@"); else sizes=(1000 10000 25999); fi
runs=${RUNS:-11}
tapes=${BENCH_TAPES:-/tmp/vaultix-bench-tapes}
cores=${BENCH_CORES:-0,1}
pin="taskset -c $cores"
# DOS must be able to name the directory: an 8.3 name.
work=$(mktemp -d /tmp/vbXXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/cms/DATA"
printf '%s\r\n' "$work/cms" > "$work/VAULTIX.CFG"

echo "logging pass / tar -tvf | sort -u > file, pinned to cores $cores, $runs alternating pairs"
printf '%8s %-8s %10s %10s %6s %6s %6s\n' files pauses "ours ms" "peer ms" ratio min max
points=()
for files in "${sizes[@]}"; do
  tape="$tapes/grouped-$files/tape"
  if [ ! -e "$tape/vol3.tar" ]; then python3 "$here/../support/real_tape.py" "${tape%/tape}" "$files" grouped; fi
  # Each pass logs the tape into an empty catalog: the last pass's is removed first, untimed.
  setup="rm -f '$work'/cms/DATA/BENCH.*"
  peer="for v in 1 2 3; do $pin tar -tvf '$tape'/vol\$v.tar; done | $pin sort -u > '$work/listing.txt'"
  for speed in 0 own; do
    setting=$([ "$speed" = 0 ] && echo "VAULTIX_SPEED=0" || echo "env -u VAULTIX_SPEED")
    ours="cd '$work' && TAPE='$tape' $setting $pin '$on_pty' '$program' BENCH </dev/null"
    result=$(python3 "$here/../support/pairs.py" "$runs" "$ours" "$peer" "$setup")
    if [ ! -s "$work/cms/DATA/BENCH.DTA" ]; then echo "the pass logged nothing" >&2; exit 1; fi
    printf '%8s %-8s %s\n' "$files" "$([ "$speed" = 0 ] && echo none || echo own)" "$result"
    if [ "$speed" = 0 ]; then points+=("$files" "$(echo "$result" | awk '{ print $1 }')"); fi
  done
done
echo "log-log slope of the passes without waits: $(python3 "$here/../support/slope.py" "${points[@]}")"
