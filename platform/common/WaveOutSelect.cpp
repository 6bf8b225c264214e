// Backend selection and the volume shared by every output.
#include <algorithm>
#include <atomic>

#include "BackendTable.h"
#include "WaveOutBackends.h"
#include "WaveOutQueue.h"
#include "WavCapture.h"

namespace tavplat {

namespace {
// Headless until SelectWaveOutBackend picks another backend.
std::atomic<WaveOutBackend> g_backend{WaveOutBackend::Headless};
// Low word is the left gain and high word the right; 0xFFFF in both means full volume.
std::atomic<uint32_t> g_volume{0xFFFFFFFFu};
// Percent, kept within 0 to 100 by SetOutputLevel.
std::atomic<int> g_level{100};
std::atomic<bool> g_muted{false};
// Whether a backend that refuses a format or fails to open switches the outputs to silent instead
// of failing.
std::atomic<bool> g_fallback{false};
std::atomic<bool> g_silent{false};  // the selected backend failed: outputs play on the clock

// Whether the selected backend is to be used, rather than the silent outputs.
bool UseSelected()
{
    return g_backend != WaveOutBackend::Headless && !g_silent;
}
}  // namespace

bool IsPlayableWaveFormat(const WaveFormat& f)
{
    return f.formatTag == WAVE_FORMAT_PCM && f.bitsPerSample == 16 &&
           (f.channels == 1 || f.channels == 2) && f.samplesPerSec >= 1000 &&
           f.samplesPerSec <= 192000 && f.blockAlign == f.channels * 2 &&
           f.avgBytesPerSec == f.samplesPerSec * f.blockAlign;
}

WavCapture& SharedCapture()
{
    // A function-local static, created on first use and shared by every output of every backend.
    static WavCapture capture;
    return capture;
}

void SelectWaveOutBackend(WaveOutBackend backend, const std::string& capturePath)
{
    g_backend = backend;
    // Selecting a backend again clears an earlier switch to silent outputs.
    g_silent = false;
    SharedCapture().SetPath(capturePath);
}

void SetSilentFallback(bool on)
{
    g_fallback = on;
}

bool WaveOutRunsSilent()
{
    return g_silent;
}

WaveOutBackend GetWaveOutBackend()
{
    return g_backend;
}

bool WaveOut::Query(const WaveFormat& format)
{
    if (!IsPlayableWaveFormat(format)) return false;
    if (!UseSelected()) return headless_audio::Query(format);
    auto query = FindBackend(g_backend).queryWaveOut;
    // A backend that is not installed has no entry, so nothing can be queried or opened.
    if (!query) return false;
    if (query(format)) return true;
    if (!g_fallback) return false;
    // From now on, every Query and Open goes to the headless outputs until SelectWaveOutBackend
    // runs again.
    g_silent = true;
    return headless_audio::Query(format);
}

WaveOut* WaveOut::Open(const WaveFormat& format)
{
    if (!IsPlayableWaveFormat(format)) return nullptr;
    if (!UseSelected()) return headless_audio::Open(format);
    auto open = FindBackend(g_backend).openWaveOut;
    if (!open) return nullptr;
    if (WaveOut* out = open(format)) return out;
    if (!g_fallback) return nullptr;
    g_silent = true;
    return headless_audio::Open(format);
}

int WaveOut::SetVolume(uint32_t volume)
{
    g_volume = volume;
    return WAVE_OK;
}

int WaveOut::GetVolume(uint32_t* volume)
{
    // A null pointer gets WAVE_INVALID, and nothing is stored.
    if (!volume) return WAVE_INVALID;
    *volume = g_volume;
    return WAVE_OK;
}

void SetOutputLevel(int percent)
{
    g_level = std::clamp(percent, 0, 100);
}

int GetOutputLevel()
{
    return g_level;
}

void SetOutputMuted(bool muted)
{
    g_muted = muted;
}

bool IsOutputMuted()
{
    return g_muted;
}

uint32_t CurrentWaveVolume()
{
    // Muting overrides both the programs' volume and the listener's level.
    if (g_muted) return 0;
    const uint32_t volume = g_volume, level = uint32_t(g_level.load());
    if (level == 100) return volume;
    // Example: volume 0xFFFF8000 at level 50 gives left 0x8000 × 50 / 100 = 0x4000 and right 65535
    // × 50 / 100 = 0x7FFF, so the result is 0x7FFF4000.
    const uint32_t left = (volume & 0xFFFF) * level / 100, right = (volume >> 16) * level / 100;
    return right << 16 | left;
}

}  // namespace tavplat
