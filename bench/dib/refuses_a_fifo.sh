#!/bin/sh
# dib_bmp_draw refuses a pipe by name, status 1, rather than waiting on it or aborting.
set -u
draw=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkfifo "$dir/pipe.bmp"
said=$(timeout 10 "$draw" "$dir/pipe.bmp" 2>&1)
status=$?
expected="dib_bmp_draw: $dir/pipe.bmp is not a regular file"
if [ "$status" -ne 1 ] || [ "$said" != "$expected" ]; then
    echo "status $status, said: $said" >&2
    exit 1
fi
