#!/usr/bin/env bash
# Installs what the build needs and builds the runtime, the engine, the tools and the tests.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
tav_install_deps

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

if [ -x build/bin/TGSWinCE ]; then
    exec build/bin/TGSWinCE "$@"
fi
echo "Built into build/bin. The host program is not part of this build yet: the tools" \
     "(build/bin/tavpak and others) and the tests (./test.sh) are ready."
