// Backend selection and the volume shared by every output.
#include <atomic>

#include "BackendTable.h"
#include "WaveOutBackends.h"
#include "WaveOutQueue.h"
#include "WavCapture.h"

namespace tavplat {

namespace {
std::atomic<WaveOutBackend> g_backend{WaveOutBackend::Headless};
std::atomic<uint32_t> g_volume{0xFFFFFFFFu};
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
    static WavCapture capture;
    return capture;
}

void SelectWaveOutBackend(WaveOutBackend backend, const std::string& capturePath)
{
    g_backend = backend;
    SharedCapture().SetPath(capturePath);
}

WaveOutBackend GetWaveOutBackend()
{
    return g_backend;
}

bool WaveOut::Query(const WaveFormat& format)
{
    if (!IsPlayableWaveFormat(format)) return false;
    auto query = FindBackend(g_backend).queryWaveOut;
    return query && query(format);
}

WaveOut* WaveOut::Open(const WaveFormat& format)
{
    if (!IsPlayableWaveFormat(format)) return nullptr;
    auto open = FindBackend(g_backend).openWaveOut;
    return open ? open(format) : nullptr;
}

int WaveOut::SetVolume(uint32_t volume)
{
    g_volume = volume;
    return WAVE_OK;
}

int WaveOut::GetVolume(uint32_t* volume)
{
    if (!volume) return WAVE_INVALID;
    *volume = g_volume;
    return WAVE_OK;
}

uint32_t CurrentWaveVolume()
{
    return g_volume;
}

}  // namespace tavplat
