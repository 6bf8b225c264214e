// The desktop output: SDL2 audio in queueing mode. The samples of each written buffer
// are queued from the caller's thread (no callback of ours runs on SDL's audio thread);
// a buffer is done once SDL has taken all of its bytes out of the queue.
#include <SDL.h>
#include <dlfcn.h>

#include "WaveOutBackends.h"
#include "WaveOutQueue.h"
#include "WavCapture.h"

namespace tavplat {

namespace {

// The device buffer: about 20 ms, a power of two as SDL prefers.
Uint16 DeviceFrames(uint32_t rate)
{
    uint32_t frames = 256;
    while (frames < rate / 50 && frames < 8192) frames *= 2;
    return Uint16(frames);
}

// ALSA's library prints its own errors on stderr (eight lines for a machine without a
// sound card) while SDL tries it. SDL loads that library at run time, so the same one is
// loaded here first and its error handler replaced with one that prints nothing; the
// program says itself, once, when it runs silent. Nothing happens without the library.
extern "C" void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa()
{
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa) return true;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(QuietAlsaError);
        return true;  // the library stays loaded, for SDL and for the handler
    }();
    (void)done;
}

// Opens an SDL device for `f`, paused; 0 on failure. SDL converts to whatever the
// hardware plays, so the queue always holds our own format.
SDL_AudioDeviceID OpenDevice(const WaveFormat& f)
{
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec want{};
    want.freq = int(f.samplesPerSec);
    want.format = AUDIO_S16LSB;
    want.channels = Uint8(f.channels);
    want.samples = DeviceFrames(f.samplesPerSec);
    want.callback = nullptr;  // queueing mode
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (dev == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return dev;
}

void CloseDevice(SDL_AudioDeviceID dev)
{
    SDL_CloseAudioDevice(dev);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

class SdlWaveOut final : public WaveOutQueue {
public:
    SdlWaveOut(const WaveFormat& f, SDL_AudioDeviceID dev)
        : WaveOutQueue(f), dev_(dev), captures_(SharedCapture().Begin(f))
    {
        SDL_PauseAudioDevice(dev_, 0);
    }
    ~SdlWaveOut() override { CloseDevice(dev_); }

protected:
    bool Submit(std::span<const uint8_t> bytes) override
    {
        if (captures_) SharedCapture().Append(bytes);
        return SDL_QueueAudio(dev_, bytes.data(), Uint32(bytes.size())) == 0;
    }
    uint64_t ConsumedBytes() override
    {
        uint64_t queued = SDL_GetQueuedAudioSize(dev_);
        return queued >= SubmittedBytes() ? 0 : SubmittedBytes() - queued;
    }
    void SetPaused(bool paused) override { SDL_PauseAudioDevice(dev_, paused ? 1 : 0); }
    void Discard() override { SDL_ClearQueuedAudio(dev_); }

private:
    SDL_AudioDeviceID dev_;
    bool captures_;
};

}  // namespace

namespace sdl_audio {

bool Query(const WaveFormat& f)
{
    SDL_AudioDeviceID dev = OpenDevice(f);
    if (dev == 0) return false;
    CloseDevice(dev);
    return true;
}

WaveOut* Open(const WaveFormat& f)
{
    SDL_AudioDeviceID dev = OpenDevice(f);
    if (dev == 0) return nullptr;
    return new SdlWaveOut(f, dev);
}

}  // namespace sdl_audio

}  // namespace tavplat
