#!/usr/bin/env bash
# Usage: logging_pass.sh VAULTIX [SIZES...]
# A whole command-line logging pass ("vaultix BENCH", VAULTIX_SPEED=0: the whole-tape
# search, the listing of each volume, the conversion into catalog records and the
# sort) against "tar -tvf | sort -u > file" over the same volumes, side by side, on
# tapes of three labelled tar volumes (bench/support/make_tape.sh) of 1,000, 10,000
# and 25,999 files. The program needs a terminal, so each pass runs on a
# pseudo-terminal of 80 x 25 through build/bench/support/on_pty, which ends with the
# program.
set -euo pipefail

here=$(dirname "$(realpath "$0")")
source "$here/../support/side_by_side.sh"
program=$(realpath "$1")
shift
on_pty=$(dirname "$program")/../bench/support/on_pty
if [ $# -gt 0 ]; then sizes=("$@"); else sizes=(1000 10000 25999); fi
runs=11  # a pass of 1,000 files takes some 35 ms: fewer runs give medians that wander
# DOS must be able to name the directory: an 8.3 name.
work=$(mktemp -d /tmp/vbXXXXXX)
trap 'rm -rf "$work"' EXIT

# Each pass logs the tape into an empty catalog: the last pass's is removed first,
# outside the timing.
remove_catalog() { rm -f "$work"/cms/DATA/BENCH.*; }
one_pass() {
  (cd "$work" && TAPE="$work/tape" VAULTIX_SPEED=0 "$on_pty" "$program" BENCH </dev/null)
}
tar_and_sort() {
  for v in 1 2 3; do tar -tvf "$work/tape/vol$v.tar"; done | sort -u > "$work/listing.txt"
}

echo "logging pass / tar -tvf | sort -u > file, medians of $runs alternating runs"
printf '%8s %10s %10s %7s\n' files "ours ms" "peer ms" ratio
for files in "${sizes[@]}"; do
  rm -rf "$work/tape" "$work/cms"
  bash "$here/../support/make_tape.sh" "$work" "$files"
  mkdir -p "$work/cms/DATA"
  printf '%s\r\n' "$work/cms" > "$work/VAULTIX.CFG"
  result=$(side_by_side "$runs" one_pass tar_and_sort remove_catalog)
  records=$(( $(stat -c %s "$work/cms/DATA/BENCH.DTA") / 52 ))
  if [ "$records" -ne "$files" ]; then echo "the catalog holds $records records of $files" >&2; exit 1; fi
  printf '%8s %s\n' "$files" "$result"
done
