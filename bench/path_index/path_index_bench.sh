#!/usr/bin/env bash
# Usage: path_index_bench.sh VAULTIX [MEMBERS...]
# The path index at scale, on tapes of three tar volumes (make_path_tape.sh) of
# 1,000,000 members by default:
# - a whole command-line logging pass with the path index against the same pass
#   with VAULTIX_PATH_INDEX=off, time (medians of alternating runs) and peak
#   resident memory of the pass's processes;
# - "vaultix --find" as a whole process against plocate (its database built from
#   the same tree) and grep -F over the same paths in a text file: a path found
#   once, a part found in 21 paths, a glob, and a part that no path holds (what a
#   search costs however little it finds);
# - the peak memory of a --find that matches every path, its output thrown away.
# PASS_RUNS sets the alternating runs of the passes (3 unless given).
# plocate comes from Debian's plocate package: apt-get install plocate. Without it
# its column shows "-".
set -euo pipefail

here=$(dirname "$(realpath "$0")")
source "$here/../support/side_by_side.sh"
program=$(realpath "$1")
shift
on_pty=$(dirname "$program")/../bench/support/on_pty
if [ $# -gt 0 ]; then sizes=("$@"); else sizes=(1000000); fi
pass_runs=${PASS_RUNS:-3}
find_runs=21
work=$(mktemp -d /tmp/vpXXXXXX)
trap 'rm -rf "$work"' EXIT

remove_catalog() { rm -f "$work"/cms/DATA/BENCH.*; }
pass_with_index() {
  (cd "$work" && TAPE="$work/tape" VAULTIX_SPEED=0 "$on_pty" "$program" BENCH </dev/null)
}
pass_without_index() {
  (cd "$work" && TAPE="$work/tape" VAULTIX_SPEED=0 VAULTIX_PATH_INDEX=off "$on_pty" "$program" BENCH </dev/null)
}
find_ours() { "$program" --find "$@" --catalog BENCH --dir "$work/cms"; }
find_plocate() { plocate -d "$work/plocate.db" "$@"; }
find_grep() { grep -F -- "$1" "$work/paths.txt"; }

row() {
  local what=$1 pattern=$2 ours plocate_ms grep_ms
  ours_only() { find_ours "$pattern"; }
  plocate_run() { find_plocate "$pattern"; }
  grep_run() { find_grep "$pattern"; }
  read -r ours plocate_ms ratio_p < <(if command -v plocate >/dev/null; then side_by_side "$find_runs" ours_only plocate_run; else echo "0 0 0"; fi)
  read -r ours2 grep_ms ratio_g < <(side_by_side "$find_runs" ours_only grep_run)
  printf '  %-28s %9s %9s %7s %9s %7s  %s\n' "$what" "$ours2" "$plocate_ms" "$ratio_p" "$grep_ms" "$ratio_g" \
    "$(find_ours "$pattern" | wc -l) found"
}

for members in "${sizes[@]}"; do
  rm -rf "$work/tape" "$work/cms"
  bash "$here/make_path_tape.sh" "$work" "$members"
  mkdir -p "$work/cms/DATA"
  printf '%s\r\n' "$work/cms" > "$work/VAULTIX.CFG"
  echo "$members members in 3 volumes"

  echo "logging pass with the path index / without it, medians of $pass_runs alternating runs"
  printf '  %10s %10s %7s\n' "with ms" "without ms" ratio
  printf '  %s\n' "$(side_by_side "$pass_runs" pass_with_index pass_without_index remove_catalog)"
  remove_catalog
  without_kb=$(cd "$work" && TAPE="$work/tape" VAULTIX_SPEED=0 VAULTIX_PATH_INDEX=off peak_rss_kb "$on_pty" "$program" BENCH)
  remove_catalog
  with_kb=$(cd "$work" && TAPE="$work/tape" VAULTIX_SPEED=0 peak_rss_kb "$on_pty" "$program" BENCH)
  echo "  peak memory of the pass: with $with_kb KB, without $without_kb KB;" \
       "index $(( $(stat -c %s "$work/cms/DATA/BENCH.DB") / 1048576 )) MB," \
       "$(find_ours / | wc -l) members indexed"

  echo "vaultix --find / plocate and / grep -F, medians of $find_runs alternating runs (ms)"
  printf '  %-28s %9s %9s %7s %9s %7s\n' pattern ours plocate ratio "grep -F" ratio
  row "fstab (once)" fstab
  row "dir012345 (a directory)" dir012345
  row "glob */dir01234?/item1*" '*/dir01234?/item1*'
  row "qqzx (no path)" qqzx
  echo "  peak memory of --find / (every path): $(peak_rss_kb "$program" --find / --dir "$work/cms") KB;" \
       "of --find fstab: $(peak_rss_kb "$program" --find fstab --dir "$work/cms") KB"
done
