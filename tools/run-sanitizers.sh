#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the project in Debug with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ (or $ASAN_BUILD_DIR) and runs every test under them.
#
# Clang, because its -fsanitize=undefined also checks float-to-int conversions
# out of range (GCC needs them asked for one by one). Any report fails the run:
# UBSan and ASan stop the test program at the first report, LeakSanitizer fails
# it at exit. tools/lsan.supp lists the leaks that are Qt's own; nothing of ours
# is suppressed. Arguments go to ctest (e.g. -R RevolveTradeParamWidget).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ASAN_BUILD_DIR:-$root/build-asan}
# llvm-14 brings the symbolizer: without it LeakSanitizer prints bare
# addresses, the function names in tools/lsan.supp match nothing and Qt's own
# leaks fail the run (clang does not pull it in without Recommends).
"$root/tools/setup-debian.sh" clang libclang-rt-14-dev llvm-14
# Debian's runtime looks for /usr/bin/llvm-symbolizer-14 on its own; naming the
# binary keeps the run from depending on that, and a missing one stops it here
# rather than as unmatched suppressions in every test program.
export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-/usr/lib/llvm-14/bin/llvm-symbolizer}
[ -x "$ASAN_SYMBOLIZER_PATH" ] || { echo "run-sanitizers: no symbolizer at $ASAN_SYMBOLIZER_PATH" >&2; exit 1; }

flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# Whole stacks for every allocation: the suppressions of Qt's leaks match frames
# deep inside Qt, which the fast unwinder cannot reach.
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=40:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0
# The build runs the test programs to list their tests: they run under the
# same options.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
  -DSTRATEGYTRADE_BUILD_BENCH=OFF
cmake --build "$build" -j"$(nproc)"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@"
