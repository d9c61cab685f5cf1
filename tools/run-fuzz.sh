#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer programs with clang into build-fuzz/ (or
# $FUZZ_BUILD_DIR) and fuzzes one target:
#   tools/run-fuzz.sh NAME [SECONDS] [libFuzzer options...]
# NAME is a target of fuzz/CMakeLists.txt (hostprofile, paramset, whitelist,
# ...); SECONDS defaults to 600. The run starts from the seed corpus
# fuzz/corpus/NAME and its dictionary fuzz/NAME.dict; new inputs go to
# build-fuzz/corpus/NAME, an input that breaks the target's invariant or trips
# a sanitizer to build-fuzz/artifacts/ (copy it into fuzz/corpus/NAME once the
# fault is fixed, so that the replay test keeps trying it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
name=${1:?usage: tools/run-fuzz.sh NAME [SECONDS] [libFuzzer options...]}
seconds=${2:-600}
shift $(( $# >= 2 ? 2 : 1 ))
"$root/tools/setup-debian.sh" clang libclang-rt-14-dev

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DSTRATEGYTRADE_FUZZ=ON -DBUILD_TESTING=OFF -DSTRATEGYTRADE_BUILD_BENCH=OFF
fi
cmake --build "$build" -j"$(nproc)" --target "fuzz-$name"

# Leaks: the suppressions of Qt's own leaks (tools/lsan.supp) match frames
# deep inside Qt, which only the slow unwinder reaches, and it makes fuzzing
# several times slower. So a run checks no leaks unless FUZZ_LEAKS=1; the
# replay tests of the sanitizer build (tools/run-sanitizers.sh) check every
# corpus input for leaks with whole stacks. The minimal platform keeps the
# widgets' targets fast and has none of the offscreen platform's leaks.
leaks=0
asan=detect_leaks=0
if [ "${FUZZ_LEAKS:-0}" = 1 ]; then
  leaks=1
  # Each input is checked; the check at exit would see what the run leaves
  # to the process's end (see fuzz/FuzzCheck.h).
  asan=detect_leaks=1:leak_check_at_exit=0:fast_unwind_on_malloc=0:malloc_context_size=30
fi
# fuzz/asan.supp: reports inside libraries we call, confirmed theirs.
export ASAN_OPTIONS=$asan:suppressions=$root/fuzz/asan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-minimal}
mkdir -p "$build/corpus/$name" "$build/artifacts"
exec "$build/fuzz/fuzz-$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -detect_leaks=$leaks \
  -print_final_stats=1 -dict="$root/fuzz/$name.dict" -artifact_prefix="$build/artifacts/$name-" \
  "$@" "$build/corpus/$name" "$root/fuzz/corpus/$name"
