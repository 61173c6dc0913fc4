#!/usr/bin/env bash
# Acquiring a 200 x 200 mm colour page at 300 dpi from SANE's test device: `imagetool scan`
# through the source manager and the SANE source into a BMP, against `scanimage` with the same
# options into a PNM, whole process, in turn (farm-bench prints both and their ratio).
#
#   bench/scanning/compare-scan.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "${1:?BUILD_DIR}" && pwd)
runs=${2:-11}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A Windows folder with the manager and the SANE source only, and a SANE configuration that
# loads the test backend alone.
mkdir -p "$scratch/windows/twain_32" "$scratch/sane.d" "$scratch/out"
ln -s "$build/windows/libTWAIN_32.so" "$scratch/windows/libTWAIN_32.so"
ln -s "$build/windows/twain_32/sane.ds" "$scratch/windows/twain_32/sane.ds"
echo test > "$scratch/sane.d/dll.conf"
cat > "$scratch/windows/twain_32/sane.ini" <<INI
[test:0]
test-picture=Color pattern
br-x=200
br-y=200
INI

export PRAVANE_WINDIR=$scratch/windows SANE_CONFIG_DIR=$scratch/sane.d
export PRAVANE_REGISTRY_DIR=$scratch/registry HOME=$scratch
cd "$scratch/out"
farm-bench -n "$runs" --timeout 600 \
  --vs "scanimage -d test:0 --mode Color --depth 8 --resolution 300 --test-picture 'Color pattern' -x 200 -y 200 --format=pnm -o $scratch/out/page.pnm" \
  -- "$build/bin/imagetool" scan --source "test:0 frontend-tester" --pixel-type rgb --resolution 300 "$scratch/out/page.bmp"
