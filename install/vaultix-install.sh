#!/bin/sh
# Installs Vaultix from the diskette installed with this command: drive A: is that
# diskette for the run, and its installer copies the product where it is told
# (C:\TAPE unless another directory is typed).
here=$(dirname "$(readlink -f "$0")")
diskette=$(readlink -f "$here/../share/vaultix/diskette")
if [ ! -x "$diskette/INSTALL.EXE" ]; then
  echo "vaultix-install: no diskette at $here/../share/vaultix/diskette" >&2
  exit 1
fi
DOS_DRIVE_A=$diskette
export DOS_DRIVE_A
exec "$diskette/INSTALL.EXE"
