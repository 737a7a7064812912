#!/usr/bin/env bash
# Usage: tape_listing.sh TAPE.EXE [SIZES...]
# TAPE.EXE's listing of every volume ("search *.* /s") against "tar -tvf" of the same
# volumes, side by side (time and peak resident memory), on tapes of three labelled
# tar volumes (bench/support/make_tape.sh, files of 0-8 KB, one long name in four)
# of 25,999 and 200,000 files, and on one of 200,000 empty files with long names,
# each volume's in one directory ("200000/1").
set -euo pipefail

here=$(dirname "$(realpath "$0")")
source "$here/../support/side_by_side.sh"
tape_program=$(realpath "$1")
shift
# A size N/1 puts every file of a volume in one directory and gives each a long name.
if [ $# -gt 0 ]; then sizes=("$@"); else sizes=(25999 200000 200000/1); fi
runs=5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

list_with_tape() { TAPE="$work/tape" "$tape_program" search '*.*' /s /p; }
list_with_tar() { for v in 1 2 3; do tar -tvf "$work/tape/vol$v.tar"; done; }
# GNU tar's peak over the three volumes, one process each.
tar_peak_kb() {
  local most=0 kb
  for v in 1 2 3; do
    kb=$(peak_rss_kb tar -tvf "$work/tape/vol$v.tar")
    if [ "$kb" -gt "$most" ]; then most=$kb; fi
  done
  echo "$most"
}

echo "TAPE.EXE / tar -tvf, medians of $runs alternating runs; peak RSS of one run each"
printf '%8s %10s %10s %7s %10s %10s %7s\n' files "ours ms" "tar ms" ratio "ours KB" "tar KB" ratio
for files in "${sizes[@]}"; do
  rm -rf "$work/tape"
  if [[ $files == */1 ]]; then
    bash "$here/../support/make_tape.sh" "$work" "${files%/1}" 0 1 flat
  else
    bash "$here/../support/make_tape.sh" "$work" "$files" 8192 4
  fi
  times=$(side_by_side "$runs" list_with_tape list_with_tar)
  ours_kb=$(TAPE="$work/tape" peak_rss_kb "$tape_program" search '*.*' /s /p)
  tar_kb=$(tar_peak_kb)
  printf '%8s %s %10s %10s %7s\n' "$files" "$times" "$ours_kb" "$tar_kb" \
    "$(awk -v o="$ours_kb" -v p="$tar_kb" 'BEGIN { printf "%.2f", o / p }')"
done
