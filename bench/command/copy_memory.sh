#!/usr/bin/env bash
# Usage: copy_memory.sh COMMAND.COM [MEGABYTES...]
# Peak resident memory of the command interpreter's COPY of one file (COMMAND.COM
# /C COPY) against cp's, for files of 1, 10 and 100 MB; with the time of each, side
# by side (medians of five alternating runs).
set -euo pipefail

here=$(dirname "$(realpath "$0")")
source "$here/../support/side_by_side.sh"
interpreter=$(realpath "$1")
shift
if [ $# -gt 0 ]; then sizes=("$@"); else sizes=(1 10 100); fi
# DOS must be able to name the directory: an 8.3 name.
work=$(mktemp -d /tmp/vbXXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"

copy_with_interpreter() { "$interpreter" /C COPY SOURCE.DAT TARGET.DAT; }
copy_with_cp() { cp SOURCE.DAT TARGET.DAT; }

echo "COPY / cp: peak RSS of one run each; time, medians of 5 alternating runs"
printf '%6s %10s %10s %7s %10s %10s %7s\n' MB "ours KB" "cp KB" ratio "ours ms" "cp ms" ratio
for mb in "${sizes[@]}"; do
  head -c $((mb * 1024 * 1024)) /dev/urandom > SOURCE.DAT
  ours_kb=$(peak_rss_kb "$interpreter" /C COPY SOURCE.DAT TARGET.DAT)
  cmp -s SOURCE.DAT TARGET.DAT || { echo "COPY changed the file" >&2; exit 1; }
  cp_kb=$(peak_rss_kb cp SOURCE.DAT TARGET.DAT)
  times=$(side_by_side 5 copy_with_interpreter copy_with_cp)
  printf '%6s %10s %10s %7s %s\n' "$mb" "$ours_kb" "$cp_kb" \
    "$(awk -v o="$ours_kb" -v p="$cp_kb" 'BEGIN { printf "%.2f", o / p }')" "$times"
done
