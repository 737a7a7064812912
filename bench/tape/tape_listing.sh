#!/usr/bin/env bash
# Usage: tape_listing.sh TAPE.EXE [FILES]
# Builds a directory tape of three labelled tar volumes holding FILES files in all
# (25,000 by default, 0-8 KB each, in nested directories), then times the tape
# program's listing of every volume against "tar -tvf" of the same archives.
set -euo pipefail

tape_program=$1
files=${2:-25000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 - "$work" "$files" <<'PY'
import os, random, sys
root, count = sys.argv[1], int(sys.argv[2])
random.seed(7)
for i in range(count):
    volume = i % 3 + 1
    directory = os.path.join(root, f"src{volume}", f"dir{i % 40:02d}", f"sub{i % 7}")
    os.makedirs(directory, exist_ok=True)
    name = f"file{i:05d}.dat" if i % 4 else f"A long file name number {i}.text"
    with open(os.path.join(directory, name), "wb") as f:
        f.write(os.urandom(random.randint(0, 8192)))
PY

mkdir "$work/tape"
for v in 1 2 3; do
  tar -cf "$work/tape/vol$v.tar" -V "Bench volume $v" -C "$work/src$v" .
done
rm -rf "$work"/src?

best_of_three() {
  local best=""
  for _ in 1 2 3; do
    local start end elapsed
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    elapsed=$(( (end - start) / 1000 ))
    if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then best=$elapsed; fi
  done
  echo "$best"
}

list_with_tar() {
  for v in 1 2 3; do tar -tvf "$work/tape/vol$v.tar"; done
}
list_with_tape() {
  TAPE="$work/tape" "$tape_program" search '*.*' /s /p
}

lines=$(list_with_tape | grep -c -v '^Volume title: ')
tape_us=$(best_of_three list_with_tape)
tar_us=$(best_of_three list_with_tar)
size=$(du -sm "$work/tape" | cut -f1)

echo "tape: 3 volumes, $files files, ${size} MB; TAPE.EXE listed $lines files"
awk -v tape="$tape_us" -v tar="$tar_us" 'BEGIN {
  printf "TAPE.EXE search *.* /s : %8.1f ms\n", tape / 1000
  printf "tar -tvf (3 volumes)   : %8.1f ms\n", tar / 1000
  printf "ratio TAPE.EXE / tar   : %8.2f\n", tape / tar
}'
