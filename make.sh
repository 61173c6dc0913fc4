#!/usr/bin/env bash
# Sets up a Debian machine for the project, builds it and runs what is asked:
#   ./make.sh          build and run the main job: the sample host writes build/zq.png, and a
#                      sample block document is written and its tree printed
#   ./make.sh test     build with warnings as errors and run every test, then again under ASan
#                      and UBSan
#   ./make.sh build    build only
#   ./make.sh bench    build and run the benchmarks
#   ./make.sh fuzz [TARGET [SECONDS]]  build the libFuzzer targets with clang and fuzz one
#   ./make.sh fuzz-all [SECONDS [JOBS]]  build the fuzz targets and fuzz each for SECONDS (600),
#                      JOBS at a time (the machine's cores); each grows its corpus in
#                      build-fuzz/corpus/TARGET, and its log and any crasher go to
#                      build-fuzz/fuzz-runs/TARGET/; the last lines say which failed
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
jobs=$(nproc)
# Paths relative to the checkout in ccache's keys, so a fresh clone reuses earlier compilations.
export CCACHE_BASEDIR=$root

packages=(
  g++ clang clang-format libclang-rt-14-dev cmake ninja-build ccache pkg-config python3
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libfreetype-dev libfontconfig-dev libpng-dev libxml2-dev libxml2-utils
  libgif-dev libtiff-dev libjpeg62-turbo-dev
  fonts-liberation fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra
  wamerican wbritish wamerican-large hunspell hunspell-en-us strace libwmf-bin
  pandoc unrtf giflib-tools libtiff-tools python3-pil python3-olefile libgsf-bin chromium
  python3-numpy gnuplot-nox locales
  libcgi-pm-perl libdbi-perl libdbd-sqlite3-perl sqlite3 lighttpd curl file
  mdbtools mdbtools-dev
)

# Outside readers the tests run, installed without their recommended packages to keep the setup
# short: inkscape and LibreOffice Draw (headless, for `soffice --convert-to png`) draw our
# metafiles for comparison; ImageMagick reads and writes the pictures the imaging kit's outside
# checks compare. SANE's library, its headers and scanimage stand under the SANE source, whose
# outside checks scan the test backend.
lean_packages=(inkscape libreoffice-draw-nogui imagemagick libsane1 libsane-dev sane-utils)

# missing_of PACKAGE...: those not installed
missing_of() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

install_missing() {
  local missing lean
  mapfile -t missing < <(missing_of "${packages[@]}")
  mapfile -t lean < <(missing_of "${lean_packages[@]}")
  [ ${#missing[@]} -eq 0 ] && [ ${#lean[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]} ${lean[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  [ ${#missing[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  [ ${#lean[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${lean[@]}"
}

# configured_with DIR -DNAME=VALUE...: whether DIR's cache already holds every option as given
configured_with() {
  local dir=$1 option name value; shift
  [ -f "$dir/build.ninja" ] || return 1
  for option in "$@"; do
    option=${option#-D}
    name=${option%%=*}
    value=${option#*=}
    grep -qxE "${name}:[A-Z]+=${value}" "$dir/CMakeCache.txt" || return 1
  done
}

# configure DIR [cmake options...]
configure() {
  local dir=$1; shift
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  if ! configured_with "$dir" "$@"; then
    cmake -S "$root" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
  fi
}

build() {
  local dir=$1; shift
  configure "$dir" "$@"
  cmake --build "$dir" -j "$jobs"
}

# scratch_parent: where the tests' scratch folder goes: in memory (/dev/shm) when it has room,
# since the tests sync most of what they write and a disk makes that wait most of their time.
scratch_parent() {
  local free_kb
  free_kb=$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')
  if [ -w /dev/shm ] && [ "${free_kb:-0}" -ge 2097152 ]; then
    echo /dev/shm
  else
    echo "${TMPDIR:-/tmp}"
  fi
}

run_tests() {
  local dir=$1
  # Tests keep their registry, profiles, Windows folder and temporary files in a scratch folder
  # of their own.
  local scratch
  scratch=$(mktemp -d -p "$(scratch_parent)")
  mkdir "$scratch/tmp"
  local status=0
  PRAVANE_REGISTRY_DIR=$scratch/registry PRAVANE_WINDIR=$scratch/windows HOME=$scratch/home \
    TMPDIR=$scratch/tmp ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600 || status=$?
  rm -rf "$scratch" # memory, when in /dev/shm: removed whether the tests passed or not
  return $status
}

fuzz_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  -DPRAVANE_SANITIZE=ON -DPRAVANE_FUZZ=ON -DPRAVANE_BENCH=OFF)

# Leaks of outside libraries that are theirs, not ours, named precisely in the file; every other
# leak still stops a run.
lsan_options=suppressions=$root/fuzz/lsan-suppressions.txt:print_suppressions=0

# fuzz_dictionary TARGET: the -dict option of a target that has a dictionary of its format's
# keywords (fuzz/make-dictionaries.py writes them)
fuzz_dictionary() {
  local dict=$root/fuzz/$1/$1.dict
  [ -f "$dict" ] && echo "-dict=$dict"
  return 0
}

# fuzz_one TARGET SECONDS: one libFuzzer run over the target's grown corpus and its seeds, in a
# scratch registry, Windows folder and home of its own; the log and any crasher land in
# build-fuzz/fuzz-runs/TARGET/.
fuzz_one() {
  local target=$1 seconds=$2
  local corpus=$root/build-fuzz/corpus/$target runs=$root/build-fuzz/fuzz-runs/$target
  rm -rf "$runs"
  mkdir -p "$corpus" "$runs/registry" "$runs/windows" "$runs/home"
  PRAVANE_REGISTRY_DIR=$runs/registry PRAVANE_WINDIR=$runs/windows HOME=$runs/home \
    LSAN_OPTIONS=$lsan_options \
    "$root/build-fuzz/bin/$target" -max_total_time="$seconds" -timeout=60 -print_final_stats=1 \
    $(fuzz_dictionary "$target") -artifact_prefix="$runs/" "$corpus" "$root/fuzz/$target/corpus" \
    >"$runs/log" 2>&1
}

# fuzz_all SECONDS JOBS: builds every target of fuzz/ and fuzzes each, JOBS at a time, then
# reports one line per target.
fuzz_all() {
  local seconds=$1 jobs=$2 target failed=0 crasher
  local targets=() declared
  for dir in "$root"/fuzz/*/; do
    targets+=("$(basename "$dir")")
  done
  configure build-fuzz "${fuzz_options[@]}"
  cmake -S "$root" -B build-fuzz >/dev/null # a target declared since the last build
  declared=$(ninja -C build-fuzz -t targets depth 1 | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\): .*/\1/p')
  local build=()
  for target in "${targets[@]}"; do
    grep -qx "$target" <<<"$declared" && build+=("$target")
  done
  cmake --build build-fuzz -j "$jobs" --target "${build[@]}"
  for target in "${build[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    echo "fuzzing $target for ${seconds}s"
    fuzz_one "$target" "$seconds" &
  done
  wait || true
  for target in "${targets[@]}"; do
    local runs=build-fuzz/fuzz-runs/$target
    if ! grep -qx "$target" <<<"$declared"; then
      echo "FAILED $target: not built (declare it with FUZZ in its component)"
      failed=1
    elif crasher=$(find "$runs" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
      -o -name 'oom-*' \) -print -quit) && [ -n "$crasher" ]; then
      echo "FAILED $target: $crasher (log: $runs/log)"
      failed=1
    elif ! grep -q '^Done [0-9]* runs' "$runs/log"; then
      echo "FAILED $target: stopped without a crasher (log: $runs/log)"
      failed=1
    else
      echo "ok     $target: $(grep -o '^Done [0-9]* runs in [0-9]* second(s)' "$runs/log")"
    fi
  done
  return $failed
}

install_missing
case "${1:-run}" in
  run)
    build build -DCMAKE_BUILD_TYPE=Release
    "$root/build/bin/zq" --screenshot "$root/build/zq.png"
    "$root/tools/sample-document.sh" "$root/build"
    ;;
  build)
    build build -DCMAKE_BUILD_TYPE=Release
    ;;
  test)
    # Any compiler warning in our code fails the run.
    # Test programs compile in batches of files, which a cold build (CI's) needs most.
    build build -DCMAKE_BUILD_TYPE=Release -DPRAVANE_WERROR=ON -DPRAVANE_UNITY=ON
    run_tests build
    build build-asan -DCMAKE_BUILD_TYPE=Sanitize -DPRAVANE_SANITIZE=ON -DPRAVANE_BENCH=OFF -DPRAVANE_WERROR=ON \
      -DPRAVANE_UNITY=ON
    ASAN_OPTIONS=detect_leaks=1:handle_sigill=1 LSAN_OPTIONS=$lsan_options run_tests build-asan
    ;;
  bench)
    build build -DCMAKE_BUILD_TYPE=Release
    for b in build/bin/bench_*; do "$b"; done
    ;;
  fuzz)
    build build-fuzz "${fuzz_options[@]}"
    if [ -n "${2:-}" ]; then
      corpus=$(mktemp -d)
      LSAN_OPTIONS=$lsan_options "build-fuzz/bin/$2" -max_total_time="${3:-600}" \
        $(fuzz_dictionary "$2") "$corpus" "$root/fuzz/$2/corpus"
    fi
    ;;
  fuzz-all)
    fuzz_all "${2:-600}" "${3:-$jobs}"
    ;;
  *)
    echo "usage: $0 [run|test|build|bench|fuzz [TARGET [SECONDS]]|fuzz-all [SECONDS [JOBS]]]" >&2
    exit 2
    ;;
esac
