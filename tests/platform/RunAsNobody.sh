#!/bin/sh
# Runs a test program as the user nobody. The checkout may live where nobody cannot enter (a
# clone inside a 0700 folder), so the program is first copied into a folder of its own that
# nobody can reach. When no such folder can be made, the test is skipped (exit 77), saying why.
set -u
program=$1
shift
for base in "${TMPDIR:-/tmp}" /tmp /var/tmp /dev/shm; do
  folder=$(mktemp -d "$base/sarvo-nobody.XXXXXX" 2>/dev/null) || continue
  chmod 0755 "$folder" && cp "$program" "$folder/" && chmod 0755 "$folder/${program##*/}" &&
    runuser -u nobody -- test -x "$folder/${program##*/}" && break
  rm -rf "$folder"
  folder=
done
if [ -z "${folder:-}" ]; then
  echo "Skipped: no temporary folder that the user nobody can enter (tried \$TMPDIR, /tmp," \
    "/var/tmp, /dev/shm), so the program cannot run as nobody." >&2
  exit 77
fi
trap 'rm -rf "$folder"' EXIT
# The current directory too must be one nobody can enter (ctest starts in the build folder).
cd "$folder" && runuser -u nobody -- env TMPDIR=/tmp "$folder/${program##*/}" "$@"
