#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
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
    mapfile -t targets < <(sed -n 's/^tav_fuzz(\([a-z0-9_]*\).*/\1/p; s/^foreach(target \(.*\))$/\1/p' \
                               fuzz/CMakeLists.txt | tr ' ' '\n' | grep -v '^$' | sort -u)
fi
mkdir -p build-fuzz/corpus
failed=()
for t in "${targets[@]}"; do
    echo "== $t (${seconds}s)"
    mkdir -p "build-fuzz/corpus/$t"
    if ! "build-fuzz/bin/$t" -max_total_time="$seconds" "build-fuzz/corpus/$t" \
            >"build-fuzz/$t.log" 2>&1; then
        failed+=("$t")
        grep -E '==[0-9]+==ERROR|SUMMARY|Test unit written' "build-fuzz/$t.log" || tail -5 "build-fuzz/$t.log"
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz targets that found a fault: ${failed[*]} (logs in build-fuzz/)" >&2
    exit 1
fi
echo "no faults found"
