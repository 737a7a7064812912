#!/usr/bin/env bash
# Usage: logging_pass.sh VAULTIX [FILES]
# Times a whole command-line logging pass ("vaultix CATNAME"): the whole-tape search,
# the listing of each volume, the conversion into catalog records and the sort, on a
# directory tape of three labelled tar volumes holding FILES files (25,999 by
# default, the most a catalog holds, 0-2 KB each, in nested directories; one name in
# eight is a long name that gets an alias, and all names differ, so nothing is
# dropped). The program needs a terminal, so each run is made on a pseudo-terminal
# of 80 x 25 through script(1).
set -euo pipefail

program=$(realpath "$1")
files=${2:-25999}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 - "$work" "$files" <<'PY'
import os, random, sys
root, count = sys.argv[1], int(sys.argv[2])
random.seed(11)
for i in range(count):
    volume = i % 3 + 1
    directory = os.path.join(root, f"src{volume}", f"DIR{i % 40:02d}", f"SUB{i % 7}")
    os.makedirs(directory, exist_ok=True)
    name = f"F{i:07d}.DAT" if i % 8 else f"L{i:05d} long name.text"
    with open(os.path.join(directory, name), "wb") as f:
        f.write(b"x" * random.randint(0, 2048))
PY

mkdir -p "$work/tape" "$work/cms/DATA"
for v in 1 2 3; do
  tar -cf "$work/tape/vol$v.tar" -V "Bench volume $v" -C "$work/src$v" .
done
rm -rf "$work"/src?
printf '%s\r\n' "$work/cms" > "$work/VAULTIX.CFG"

one_pass() {
  rm -f "$work"/cms/DATA/BENCH.*
  local start end
  start=$(date +%s%N)
  (cd "$work" && TAPE="$work/tape" VAULTIX_SPEED=0 \
     script -qec "stty cols 80 rows 25; $(printf '%q' "$program") BENCH" /dev/null >/dev/null </dev/null)
  end=$(date +%s%N)
  echo $(( (end - start) / 1000 ))
}

best=""
runs=()
for _ in 1 2 3; do
  us=$(one_pass)
  runs+=("$us")
  if [ -z "$best" ] || [ "$us" -lt "$best" ]; then best=$us; fi
done

records=$(( $(stat -c %s "$work/cms/DATA/BENCH.DTA") / 52 ))
titles=$(( $(stat -c %s "$work/cms/DATA/BENCH.IND") / 81 ))
size=$(du -sm "$work/tape" | cut -f1)
echo "tape: 3 volumes, $files files, ${size} MB"
echo "catalog after the pass: $records records, $titles titles"
if [ "$records" -ne "$files" ] || [ "$titles" -ne 3 ]; then echo "the catalog is incomplete" >&2; exit 1; fi
for us in "${runs[@]}"; do awk -v us="$us" 'BEGIN { printf "logging pass: %8.1f ms\n", us / 1000 }'; done
awk -v us="$best" 'BEGIN { printf "best of three: %7.1f ms\n", us / 1000 }'
