#!/usr/bin/env bash
# Runs a test program as the unprivileged user "nobody", for the tests of
# access rights that root would pass by its rights alone. Exit code 77 marks
# the run as skipped: when not root (the ordinary run already covers them),
# or when nobody cannot reach the build folder.
set -u
program=$1
shift
if [ "$(id -u)" -ne 0 ] || ! command -v runuser >/dev/null; then exit 77; fi
if ! runuser -u nobody -- test -x "$program"; then exit 77; fi
cd /tmp || exit 77
exec runuser -u nobody -- "$program" "$@"
