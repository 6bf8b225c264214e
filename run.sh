#!/usr/bin/env bash
# Installs what the build needs, builds what the runtime needs (the engine, the host, the
# launcher and the demo games, the tools that make the demo device, and the device; not the
# tests and benchmarks, which ./test.sh builds) and runs the host program.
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
cmake --build build -j "$(nproc)" --target TGSWinCE device

host=build/bin/TGSWinCE
if [ "${TAV_HEADLESS:-0}" != 1 ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$host" "$@"
fi
if [ $# -gt 0 ]; then
    exec "$host" --headless "$@"
fi

# The demonstration: the tour of scripts/demo-input.txt, with a screenshot of each step
# and everything the games played. The host ends when the tour closes the launcher.
shots=out/screenshots
rm -rf "$shots"
mkdir -p "$shots"
args=(--headless --frames 1300 --script scripts/demo-input.txt --wav out/demo.wav)
steps=(
    1:01-launcher-fading-in 30:02-launcher-half-faded 65:03-launcher 85:04-launcher-third-row
    100:05-fading-out 118:06-loading 150:07-lights-out 190:08-lights-out-played
    260:09-back-at-the-launcher 290:10-fourth-row 350:11-star-catch 420:12-star-catch-played
    590:13-gallery 640:14-gallery-played 790:15-jukebox 850:16-jukebox-playing
    1030:17-turntable 1080:18-turntable-modes 1160:19-back-again 1185:20-closing
)
for step in "${steps[@]}"; do
    args+=(--shot "${step%%:*}:$shots/${step#*:}.png")
done
echo "No display found: a headless tour of the launcher and every demo game (scripts/demo-input.txt)"
"$host" "${args[@]}" >/dev/null
echo "Screenshots (240 x 320), one per step: $shots/"
ls "$shots" | sed 's/^/    /'
echo "Sound (8000 Hz mono WAV): out/demo.wav"
