#!/usr/bin/env bash
# Usage: from_a_path_with_blanks.sh BUILD TESTS [TEST ARGUMENTS...]
# Runs the end-to-end test program TESTS (inside BUILD) with the build tree seen at a
# path that holds blanks, a '%' and a long name, as a clone in "my backups" has it.
# The tree is bind-mounted there in a mount namespace of this run's own, so that the
# programs see that path as their own too (they find their companions from
# /proc/self/exe, which a symlink would resolve away), and BUILD itself is covered
# there with an empty file system but for its dos/: whatever still takes the tree's
# first path finds nothing, while a program copied out of the tree still finds the
# companions where it was built, its last resort. Root makes the namespace; anyone
# else gets one of a user namespace when the system allows it, else the run is
# skipped (77).
set -euo pipefail

build=$(realpath "$1")
tests=$(realpath "$2")
shift 2
case $tests in
  "$build"/*) ;;
  *) echo "$tests is not in the build tree $build" >&2; exit 1 ;;
esac

if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
  namespace=(unshare -m)
elif unshare -r -m true 2>/dev/null; then
  namespace=(unshare -r -m)
else
  echo "no mount namespace can be made here: skipped"
  exit 77
fi

# An 8.3 name, which DOS sees as it is: the alias of a long name can change while a
# program runs, when other names with its first letters come and go in /tmp.
scratch=$(mktemp -d /tmp/vtXXXXXX)
chmod 755 "$scratch"  # the tests run a program as nobody from the tree
relative="my backups/p100%/a very long name of a build tree"
tree=$scratch/$relative
mkdir -p "$tree"
# Only empty directories are left here: the mount was never seen outside the namespace.
trap 'cd "$scratch" && rmdir -p "$relative" && cd / && rmdir "$scratch"' EXIT

# The namespace's mounts are private (unshare's default): none of them reaches the
# rest of the machine, and they end with the run.
"${namespace[@]}" /bin/sh -c '
  build=$1 tree=$2 tests=$3
  shift 3
  mount --bind "$build" "$tree" && mount -t tmpfs -o size=4k,mode=755 hidden "$build" &&
    mkdir "$build/dos" && mount --bind "$tree/dos" "$build/dos" || exit 1
  VAULTIX_BUILD_DIR=$tree && export VAULTIX_BUILD_DIR && cd "$tree" && exec "$tree/${tests#"$build"/}" "$@"
' sh "$build" "$tree" "$tests" "$@"
