#!/usr/bin/env bash
# Usage: make_path_tape.sh DIR MEMBERS
# Builds DIR/tape, a directory tape of three labelled tar volumes ("Paths volume N")
# of MEMBERS members in all (files and the directories that hold them, 20 files a
# directory), DIR/paths.txt, every path as the volumes store it, one a line, and
# DIR/plocate.db, plocate's database of the same tree. The files are empty; their
# names come from 20,000 different ones, so that the catalog of 8.3 names stays
# sortable. One volume holds etc/fstab, found once among them all.
set -euo pipefail

dir=$1
members=$2
rm -rf "$dir/src" "$dir/tape"
mkdir -p "$dir/src" "$dir/tape"

/usr/bin/python3 - "$dir/src" "$members" <<'PY'
import os, sys
root, members = sys.argv[1], int(sys.argv[2])
files = members * 20 // 21
per_volume = (files + 2) // 3
made = None
for i in range(files):
    volume = i // per_volume + 1
    directory = os.path.join(root, f"v{volume}", "data", f"set{i // 8000:04d}", f"dir{i // 20:06d}")
    if directory != made:
        os.makedirs(directory, exist_ok=True)
        made = directory
    open(os.path.join(directory, f"item{(i * 7919) % 20000:05d}.dat"), "wb").close()
os.makedirs(os.path.join(root, "v2", "etc"), exist_ok=True)
open(os.path.join(root, "v2", "etc", "fstab"), "wb").close()
PY

for v in 1 2 3; do
  tar --sort=name -cf "$dir/tape/vol$v.tar" -V "Paths volume $v" -C "$dir/src/v$v" .
done
for v in 1 2 3; do tar -tf "$dir/tape/vol$v.tar"; done > "$dir/paths.txt"
if command -v updatedb.plocate >/dev/null; then
  updatedb.plocate --require-visibility 0 --prunepaths "" --prunefs "" --prunenames "" \
    --database-root "$dir/src" --output "$dir/plocate.db"
fi
rm -rf "$dir/src"
