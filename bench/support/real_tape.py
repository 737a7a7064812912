#!/usr/bin/env python3
"""Usage: real_tape.py DIR FILES [grouped|interleaved] [ROOT]

Builds DIR/tape, a directory tape of three labelled GNU tar volumes ("Real volume N")
holding FILES members in all, made from the files under ROOT (/usr by default) as
they are: their names (names that clash as DOS names, names without an extension,
long names), their sizes, times and directories. Whole directories are taken in a
fixed shuffled order until FILES are reached; past the files ROOT has, its tree is
taken again under a numbered top directory ("2/usr/...").

"grouped" keeps each directory's files together, as a backup of a tree writes them;
"interleaved" deals the files out across the directories in turn, as incremental and
merged archives hold them. Each volume holds every third directory.

The file data is not written: the volumes are sparse files whose headers are real
and whose data blocks are holes, so a volume of gigabytes takes little disk and
reads as any tar file does. The same arguments give the same tape.
"""
import os
import random
import sys
import tarfile

BLOCK = 512


def directories_of(root):
    found = []
    for path, dirs, files in os.walk(root):
        dirs.sort()
        members = []
        for name in sorted(files):
            try:
                status = os.lstat(os.path.join(path, name))
            except OSError:
                continue
            if not os.path.islink(os.path.join(path, name)):
                members.append((name, status.st_size, int(status.st_mtime)))
        if members:
            found.append((os.path.relpath(path, os.path.dirname(root)), members))
    return found


def chosen_directories(root, count):
    tree = directories_of(root)
    random.Random(26).shuffle(tree)
    chosen, total, copy = [], 0, 1
    while total < count:
        for path, members in tree:
            if total >= count:
                break
            members = members[: count - total]
            chosen.append((path if copy == 1 else f"{copy}/{path}", members))
            total += len(members)
        copy += 1
    return chosen


def grouped(directories):
    for path, members in directories:
        for member in members:
            yield path, member


def interleaved(directories):
    left = [(path, list(reversed(members))) for path, members in directories]
    while left:
        still = []
        for path, members in left:
            yield path, members.pop()
            if members:
                still.append((path, members))
        left = still


def header(info):
    return info.tobuf(tarfile.GNU_FORMAT, "utf-8", "surrogateescape")


def write_volume(path, label, members):
    with open(path, "wb") as volume:
        mark = tarfile.TarInfo(label)
        mark.type = b"V"
        mark.mtime = 1700000000
        volume.write(header(mark))
        for directory, (name, size, mtime) in members:
            info = tarfile.TarInfo(f"./{directory}/{name}")
            info.size, info.mtime, info.mode = size, mtime, 0o644
            info.uname = info.gname = "root"
            volume.write(header(info))
            padded = (size + BLOCK - 1) // BLOCK * BLOCK
            if padded:
                volume.seek(padded, os.SEEK_CUR)
        volume.write(b"\0" * (20 * BLOCK))
        volume.truncate()


def main():
    out, count = sys.argv[1], int(sys.argv[2])
    layout = sys.argv[3] if len(sys.argv) > 3 else "grouped"
    root = sys.argv[4] if len(sys.argv) > 4 else "/usr"
    directories = chosen_directories(root, count)
    os.makedirs(os.path.join(out, "tape"), exist_ok=True)
    order = interleaved if layout == "interleaved" else grouped
    for v in range(3):
        members = order(directories[v::3])
        write_volume(os.path.join(out, "tape", f"vol{v + 1}.tar"), f"Real volume {v + 1}", members)


if __name__ == "__main__":
    main()
