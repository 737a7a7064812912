#!/bin/sh
# Installs Vaultix from the diskette installed with this command: drive A: is that
# diskette for the run, and its installer copies the product where it is told
# (C:\TAPE unless another directory is typed).
#
# Drive C: is DOS_DRIVE_C when that is set. Otherwise it is the user's own
# directory ${XDG_DATA_HOME:-$HOME/.local/share}/vaultix/C (made when missing), the
# same directory the catalog program takes as C: when it is started inside it; the
# command says so before the installer starts. Root is a user like any other.
here=$(dirname "$(readlink -f "$0")")

diskette=
for candidate in "$here/../lib/vaultix/diskette" "$here/../share/vaultix/diskette"; do
  if [ -x "$candidate/INSTALL.EXE" ]; then
    diskette=$(readlink -f "$candidate")
    break
  fi
done
if [ -z "$diskette" ]; then
  echo "vaultix-install: no diskette at $here/../lib/vaultix/diskette nor at $here/../share/vaultix/diskette" >&2
  exit 1
fi

# Parameters are the installer's to answer (its options) or refuse, before drive
# C: is made or named.
if [ $# -gt 0 ]; then
  exec "$diskette/INSTALL.EXE" "$@"
fi

if [ -z "${DOS_DRIVE_C:-}" ]; then
  # A relative XDG_DATA_HOME is no setting.
  case ${XDG_DATA_HOME:-} in
    /*) data_home=$XDG_DATA_HOME ;;
    *)
      case ${HOME:-} in
        /*) data_home=$HOME/.local/share ;;
        *)
          echo "vaultix-install: HOME names no directory: set DOS_DRIVE_C to the directory for drive C:" >&2
          exit 1
          ;;
      esac
      ;;
  esac
  DOS_DRIVE_C=$data_home/vaultix/C
  if ! mkdir -p -- "$DOS_DRIVE_C" || [ ! -d "$DOS_DRIVE_C" ]; then
    echo "vaultix-install: cannot make drive C: at $DOS_DRIVE_C (set DOS_DRIVE_C to choose another)" >&2
    exit 1
  fi
  echo "vaultix-install: drive C: is $DOS_DRIVE_C (set DOS_DRIVE_C to choose another)"
  export DOS_DRIVE_C
fi

DOS_DRIVE_A=$diskette
export DOS_DRIVE_A
exec "$diskette/INSTALL.EXE"
