#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# Every target's log is read afterwards, whatever its exit status: a sanitizer report is a
# fault even if the run went on. A table of executions per second ends the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
TAV_DEB_PACKAGES+=(clang libclang-rt-dev)
tav_install_deps

seconds=${1:-30}
shift || true
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAV_FUZZ=ON -DTAV_TESTS=OFF -DTAV_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    mapfile -t targets < <(sed -n 's/^ *tav_fuzz(\([a-z0-9_$]*\).*/\1/p; s/^foreach(target \(.*\))$/\1/p' \
                               fuzz/CMakeLists.txt | tr ' ' '\n' | grep -v '^$' | grep -v '\$' | sort -u)
fi
# Sanitizers stop at their first report and say so on stderr; leaks count too.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
report='==[0-9]+==ERROR|runtime error:|SUMMARY: [A-Za-z]*Sanitizer|ERROR: libFuzzer|Test unit written|deadly signal'
mkdir -p build-fuzz/corpus
failed=()
rates=()
for t in "${targets[@]}"; do
    echo "== $t (${seconds}s)"
    mkdir -p "build-fuzz/corpus/$t"
    dict=()
    [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
    status=0
    "build-fuzz/bin/$t" -max_total_time="$seconds" -print_final_stats=1 "${dict[@]}" \
        "build-fuzz/corpus/$t" >"build-fuzz/$t.log" 2>&1 || status=$?
    if [ "$status" -ne 0 ] || grep -qE "$report" "build-fuzz/$t.log"; then
        failed+=("$t")
        grep -E "$report" "build-fuzz/$t.log" | head -20 || tail -5 "build-fuzz/$t.log"
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/$t.log" | tail -1)
    time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "build-fuzz/$t.log" | tail -1)
    if [ -n "$runs" ] && [ -n "$time" ] && [ "$time" -gt 0 ]; then
        rates+=("$(printf '%-24s %10d runs %8d exec/s' "$t" "$runs" $((runs / time)))")
    else
        rates+=("$(printf '%-24s %10s' "$t" "(no figure)")")
    fi
done
echo "== executions"
printf '%s\n' "${rates[@]}"
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz targets that found a fault: ${failed[*]} (logs in build-fuzz/)" >&2
    exit 1
fi
echo "no faults found"
