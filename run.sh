#!/usr/bin/env bash
# Installs what the build needs, builds everything (engine, host, tools, demo game and the
# demo device) and runs the host program.
#
# With a display ($DISPLAY or $WAYLAND_DISPLAY) the host opens a window and every argument
# is passed on to it (./run.sh --scale 3, ./run.sh --help, ...). Without one, or with
# TAV_HEADLESS=1, it runs headless: with arguments, those arguments plus --headless;
# without, a scripted demonstration that saves screenshots and the sound under out/.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
tav_install_deps

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

host=build/bin/TGSWinCE
if [ "${TAV_HEADLESS:-0}" != 1 ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$host" "$@"
fi
if [ $# -gt 0 ]; then
    exec "$host" --headless "$@"
fi

# The demonstration: 400 idle turns at most (button B ends the game at turn 300), a
# screenshot every 20 turns and everything the game played.
shots=out/screenshots
rm -rf "$shots"
mkdir -p "$shots"
args=(--headless --frames 400 --script scripts/demo-input.txt --wav out/demo.wav)
for frame in 1 $(seq 20 20 300); do
    args+=(--shot "$frame:$shots/frame-$(printf %04d "$frame").png")
done
echo "No display found: running the demo game headless with scripts/demo-input.txt"
"$host" "${args[@]}" >/dev/null
echo "Screenshots (240 x 320): $shots/frame-0001.png ... frame-0300.png"
echo "Sound (8000 Hz mono WAV): out/demo.wav"
