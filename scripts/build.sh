#!/usr/bin/env bash
# Configures and builds one variant: build.sh [normal|make|asan|tsan] [TARGET...] ; prints the
# build folder. Without targets everything of the variant is built; with them only those (and
# what they need).
# "make" is the normal build made with Unix Makefiles instead of Ninja (build-make/): the build
# must work with any generator, and the two order their rules differently.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
variant=${1:-normal}
targets=("${@:2}")
jobs=${QUORVEX_JOBS:-$(nproc)}  # QUORVEX_JOBS limits the compilers when several builds share a machine
# Let ccache share objects between checkouts in different folders (CI builds a fresh clone).
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
# The sanitizer builds: clang, debug information, light optimisation, no benchmarks.
sanitizer=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g"
           -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUORVEX_BENCH=OFF)
generator=Ninja
case "$variant" in
  normal) dir=$root/build; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  make) dir=$root/build-make; generator="Unix Makefiles"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan) dir=$root/build-asan; flags=("${sanitizer[@]}" -DQUORVEX_SANITIZE=ON -DQUORVEX_FUZZ=ON) ;;
  tsan) dir=$root/build-tsan; flags=("${sanitizer[@]}" -DQUORVEX_TSAN=ON) ;;
  *) echo "unknown variant $variant" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$dir" -G "$generator" "${flags[@]}" >&2
if [ "$variant" = tsan ]; then
  # Only the thread tests run under ThreadSanitizer; build just them, if any exist yet.
  if cmake --build "$dir" --target help | grep -q '^thread_tests:'; then
    cmake --build "$dir" -j "$jobs" --target thread_tests >&2
  fi
elif [ ${#targets[@]} -gt 0 ]; then
  cmake --build "$dir" -j "$jobs" --target "${targets[@]}" >&2
else
  cmake --build "$dir" -j "$jobs" >&2
fi
echo "$dir"
