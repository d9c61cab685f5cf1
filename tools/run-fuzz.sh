#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer programs with clang into build-fuzz/ (or
# $FUZZ_BUILD_DIR) and fuzzes one target, or every target:
#   tools/run-fuzz.sh NAME [SECONDS] [libFuzzer options...]
#   tools/run-fuzz.sh --all [SECONDS] [AT_ONCE] [libFuzzer options...]
# NAME is a target of fuzz/CMakeLists.txt (hostprofile, paramset, whitelist,
# ...); SECONDS defaults to 600. The run starts from the seed corpus
# fuzz/corpus/NAME and its dictionary fuzz/NAME.dict; new inputs go to
# build-fuzz/corpus/NAME, an input that breaks the target's invariant or trips
# a sanitizer to build-fuzz/artifacts/ (copy it into fuzz/corpus/NAME once the
# fault is fixed, so that the replay test keeps trying it).
#
# --all runs every target of fuzz/CMakeLists.txt for SECONDS each, at most
# AT_ONCE (default 4) at the same time, and prints one table: per target the
# executions, the coverage reached, the inputs added to its corpus and the
# findings. Each run keeps its logs and findings in
# build-fuzz/runs/<UTC time>/; a finding whose bytes are those of a file in
# fuzz/known/ is marked as known. The exit status is 1 when any target found
# something not known. FUZZ_TARGETS="a b" limits it to the targets named.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
usage="usage: tools/run-fuzz.sh NAME [SECONDS] [libFuzzer options...] | --all [SECONDS] [AT_ONCE] [libFuzzer options...]"
name=${1:?$usage}
all=0
if [ "$name" = --all ]; then
  all=1
  seconds=${2:-600}
  atOnce=${3:-4}
  shift $(( $# >= 3 ? 3 : $# ))
else
  seconds=${2:-600}
  shift $(( $# >= 2 ? 2 : 1 ))
fi
case "$seconds" in ''|*[!0-9]*) echo "$usage" >&2; exit 2 ;; esac
if [ "$all" = 1 ]; then
  case "$atOnce" in ''|*[!0-9]*|0) echo "$usage" >&2; exit 2 ;; esac
fi
"$root/tools/setup-debian.sh" clang libclang-rt-14-dev

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DSTRATEGYTRADE_FUZZ=ON -DBUILD_TESTING=OFF -DSTRATEGYTRADE_BUILD_BENCH=OFF
fi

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

# fuzz NAME ARTIFACT_PREFIX [libFuzzer options...]: one target's run.
fuzz() {
  local target=$1 prefix=$2
  shift 2
  mkdir -p "$build/corpus/$target" "$(dirname "$prefix")"
  "$build/fuzz/fuzz-$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -detect_leaks=$leaks \
    -print_final_stats=1 -dict="$root/fuzz/$target.dict" -artifact_prefix="$prefix" \
    "$@" "$build/corpus/$target" "$root/fuzz/corpus/$target"
}

if [ "$all" = 0 ]; then
  cmake --build "$build" -j"$(nproc)" --target "fuzz-$name"
  fuzz "$name" "$build/artifacts/$name-" "$@"
  exit
fi

mapfile -t targets < <(sed -n 's/^strategytrade_fuzz_target(\([a-z0-9_]*\) .*/\1/p' "$root/fuzz/CMakeLists.txt")
# FUZZ_TARGETS="a b" runs only these of them (again after a fix, say).
if [ -n "${FUZZ_TARGETS:-}" ]; then
  read -r -a targets <<< "$FUZZ_TARGETS"
fi
[ "${#targets[@]}" -gt 0 ] || { echo "run-fuzz: no target in fuzz/CMakeLists.txt" >&2; exit 1; }
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz-}"

run=$build/runs/$(date -u +%Y%m%dT%H%M%SZ)
mkdir -p "$run"
echo "run-fuzz: ${#targets[@]} targets, $seconds s each, at most $atOnce at once; logs in $run"
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target"
  find "$build/corpus/$target" -type f | wc -l > "$run/$target.before"
  while [ "$(jobs -rp | wc -l)" -ge "$atOnce" ]; do
    wait -n || true
  done
  ( set +e
    started=$(date +%s)
    fuzz "$target" "$run/artifacts/$target-" "$@" > "$run/$target.log" 2>&1
    echo $? > "$run/$target.rc"
    echo $(( $(date +%s) - started )) > "$run/$target.seconds" ) &
done
wait

# The bytes of the accepted findings, to tell them from new ones.
declare -A known=()
for file in "$root"/fuzz/known/*; do
  [ -f "$file" ] && [ "$(basename "$file")" != README.md ] && known[$(sha256sum < "$file" | cut -d' ' -f1)]=$(basename "$file")
done

unknown=0
table=$run/table.md
{
  # Seconds: how long the target ran (a finding ends its run early).
  echo "| Target | Seconds | Executions | Exec/s | Coverage | Inputs added | Findings |"
  echo "|---|---:|---:|---:|---:|---:|---|"
  for target in "${targets[@]}"; do
    log=$run/$target.log
    rc=$(cat "$run/$target.rc" 2>/dev/null || echo '?')
    runs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -1)
    # A run cut short by a finding may print no final statistics: its last
    # progress line counts then.
    [ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9][0-9]*\).*/\1/p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *\([0-9]*\).*/\1/p' "$log" | tail -1)
    cov=$(sed -n 's/^#[0-9].* cov: \([0-9]*\).*/\1/p' "$log" | tail -1)
    before=$(cat "$run/$target.before")
    after=$(find "$build/corpus/$target" -type f | wc -l)
    findings=""
    for artifact in "$run/artifacts/$target-"*; do
      [ -f "$artifact" ] || continue
      sum=$(sha256sum < "$artifact" | cut -d' ' -f1)
      if [ -n "${known[$sum]:-}" ]; then
        findings+="$(basename "$artifact") (known: ${known[$sum]}); "
      else
        findings+="$(basename "$artifact"); "
        unknown=1
      fi
    done
    if [ -z "$findings" ] && [ "$rc" != 0 ]; then
      findings="exit status $rc, no input kept (see $target.log)"
      unknown=1
    fi
    findings=${findings%; }
    echo "| $target | $(cat "$run/$target.seconds" 2>/dev/null || echo '?') | ${runs:-?} | ${speed:-?} | ${cov:-?} | $((after - before)) | ${findings:-none} |"
  done
} > "$table"
cat "$table"
exit $unknown
