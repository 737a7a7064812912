#!/usr/bin/env bash
# Usage: make_tape.sh DIR FILES [MAX_BYTES] [LONG_EVERY] [LAYOUT]
# Builds DIR/tape, a directory tape of three labelled tar volumes ("Bench volume N")
# holding FILES files in all, in nested directories (LAYOUT "nested", the default)
# or each volume's files in one directory ("flat"), of 0 to MAX_BYTES bytes each
# (2048 by default); one name in LONG_EVERY (8 by default) is a long name that gets
# an alias; all names differ. The same seed gives the same tape.
set -euo pipefail

dir=$1
files=$2
max_bytes=${3:-2048}
long_every=${4:-8}
layout=${5:-nested}

/usr/bin/python3 - "$dir" "$files" "$max_bytes" "$long_every" "$layout" <<'PY'
import os, random, sys
root, count, max_bytes, long_every = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
flat = sys.argv[5] == "flat"
random.seed(11)
for i in range(count):
    volume = i % 3 + 1
    if flat:
        directory = os.path.join(root, f"src{volume}", "ALL")
    else:
        directory = os.path.join(root, f"src{volume}", f"DIR{i % 40:02d}", f"SUB{i % 7}")
    os.makedirs(directory, exist_ok=True)
    name = f"F{i:07d}.DAT" if i % long_every else f"{i:06d} long name.text"
    with open(os.path.join(directory, name), "wb") as f:
        f.write(b"x" * random.randint(0, max_bytes))
PY

mkdir -p "$dir/tape"
for v in 1 2 3; do
  tar -cf "$dir/tape/vol$v.tar" -V "Bench volume $v" -C "$dir/src$v" .
done
rm -rf "$dir"/src?
