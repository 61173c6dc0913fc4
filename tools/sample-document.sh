#!/usr/bin/env bash
# Writes a sample block document and prints its block tree.
#   tools/sample-document.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: sample-document.sh BUILD_DIR}
folder=$build/sample
mkdir -p "$folder"
"$build/bin/blocksample" "$folder/document.riff"
echo "Block tree of $folder/document.riff:"
"$build/bin/riffdump" "$folder/document.riff"
