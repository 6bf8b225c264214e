// tavsnd run as a program: WAV files of several encodings to records and sets and back,
// resampling and channel mixing, identifiers, exit codes, and no output left behind by
// a failure.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "AudioTestSupport.h"
#include "TAVAudioManager.h"
#include "TestSupport.h"

using namespace tavtest;

namespace {

// Holds the exit code of a tavsnd run (-1 if it did not exit normally) and everything it wrote to
// standard error.
struct Outcome {
    int code;
    std::string err;
};

// A WAV file: `tag` 1 (PCM) or 3 (float), `bits` per sample, the given raw sample bytes.
std::string WavBytes(int rate, int channels, int tag, int bits, const std::string& samples)
{
    // Writes v as n bytes, lowest first: le(16, 4) gives bytes 10 00 00 00.
    auto le = [](uint32_t v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += char(v >> (8 * i));
        return s;
    };
    // Bytes per frame: 2 channels of 16 bits give 4, and the byte rate below is rate * block.
    int block = channels * bits / 8;
    // Builds a 44-byte header. The RIFF size counts every byte after its own field, 36 header
    // bytes plus the samples, so 3 one-byte samples give 39. The fmt chunk is 16 bytes, and the
    // data chunk size is the sample byte count.
    return "RIFF" + le(uint32_t(36 + samples.size()), 4) + "WAVEfmt " + le(16, 4) + le(uint32_t(tag), 2) +
           le(uint32_t(channels), 2) + le(uint32_t(rate), 4) + le(uint32_t(rate * block), 4) +
           le(uint32_t(block), 2) + le(uint32_t(bits), 2) + "data" + le(uint32_t(samples.size()), 4) + samples;
}

std::string Pcm16(const std::vector<int16_t>& values)
{
    // Takes the values' bytes as they lie in memory, two per value.
    return std::string(reinterpret_cast<const char*>(values.data()), values.size() * 2);
}

// The 16-bit samples of a WAV file written by tavsnd (44-byte header).
std::vector<int16_t> WavSamples(const std::string& wav)
{
    // A file shorter than the header has no samples, and an odd trailing byte is dropped by the
    // division.
    if (wav.size() < 44) return {};
    std::vector<int16_t> v((wav.size() - 44) / 2);
    std::memcpy(v.data(), wav.data() + 44, v.size() * 2);
    return v;
}

class Tavsnd : public ::testing::Test {
protected:
    // Runs tavsnd from inside the work folder so relative names resolve there. Standard output is
    // discarded and standard error goes to a file in the separate logs folder, which keeps the log
    // out of the folder whose entries FileCount checks.
    Outcome Run(const std::string& args)
    {
        std::string cmd = "cd '" + work.Path() + "' && '" TAVSND_PATH "' " + args + " >/dev/null 2>'" +
                          logs.File("err") + "'";
        int status = std::system(cmd.c_str());
        // WEXITSTATUS is read only after a normal exit; a run ended any other way reports -1.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, logs.Read("err")};
    }
    bool Exists(const std::string& name) { return std::filesystem::exists(work.File(name)); }
    // The folder's files, to see that a failure added none.
    size_t FileCount()
    {
        // Counts every entry of the work folder, files and folders alike.
        return size_t(std::distance(std::filesystem::directory_iterator(work.Path()), {}));
    }

    // The folder tavsnd runs in, where it reads and writes its files.
    TempDir work;
    TempDir logs;
};

}  // namespace

// Every supported encoding reads as the same 16-bit values.
TEST_F(Tavsnd, ReadsWavEncodingsToSixteenBits)
{
    // 8-bit WAV samples are unsigned around 0x80: 0x80 is silence, 0xC0 is 64 steps up and scales
    // by 256 to 16384, and 0x00 is the lowest value, -32768.
    std::string pcm8 = {char(0x80), char(0xC0), char(0x00)};
    // 24-bit samples keep their top 16 bits. The last one sits just below 128 in those bits, and
    // the expected 128 shows the dropped low byte is rounded rather than cut off.
    std::string pcm24 = {0, 0, 0x40, 0, 0, char(0xC0), char(0xFF), char(0x7F), 0};
    // Floats scale by 32768 and clip: 0.25 gives 8192, and 2.0 is held at 32767.
    float floats[] = {0.25f, -1.0f, 2.0f};
    std::string f32(reinterpret_cast<const char*>(floats), sizeof floats);
    float nan[] = {std::nanf(""), 0.5f};
    std::string fnan(reinterpret_cast<const char*>(nan), sizeof nan);
    int32_t ints[] = {0x40000000, int32_t(0x80000000), 0x00010000};
    std::string pcm32(reinterpret_cast<const char*>(ints), sizeof ints);
    struct Case {
        const char* name;
        std::string wav;
        std::vector<int16_t> expected;
    } cases[] = {
        {"8-bit", WavBytes(8000, 1, 1, 8, pcm8), {0, 16384, -32768}},
        {"16-bit", WavBytes(8000, 1, 1, 16, Pcm16({5, -5, 32767})), {5, -5, 32767}},
        {"24-bit", WavBytes(8000, 1, 1, 24, pcm24), {16384, -16384, 128}},
        {"32-bit", WavBytes(8000, 1, 1, 32, pcm32), {16384, -32768, 1}},
        {"float, clipped", WavBytes(8000, 1, 3, 32, f32), {8192, -32768, 32767}},
        {"float NaN is silence", WavBytes(8000, 1, 3, 32, fnan), {0, 16384}},
    };
    // Each case goes from WAV to record and back to WAV, so the check sees the 16-bit values the
    // record stored.
    for (const Case& c : cases) {
        work.Write("in.wav", c.wav);
        ASSERT_EQ(Run("item in.wav out.snd").code, 0) << c.name;
        ASSERT_EQ(Run("wav out.snd back.wav").code, 0) << c.name;
        EXPECT_EQ(WavSamples(work.Read("back.wav")), c.expected) << c.name;
    }
}

TEST_F(Tavsnd, ItemRecordsArePlainUnlessAskedAndLoadInTheEngine)
{
    auto values = Sine(3000, 9000, 0.01);
    work.Write("tone.wav", WavBytes(8000, 1, 1, 16, Pcm16(values)));
    ASSERT_EQ(Run("item tone.wav plain.snd").code, 0);
    // --codec adpcm packs the samples; without it the record stays plain PCM.
    ASSERT_EQ(Run("item --codec adpcm tone.wav packed.snd").code, 0);

    TAVRef<TAVCDCAudioItem> plain(TAVCDCAudioItem::Create());
    auto s = TAVOpenByteStream(work.Read("plain.snd"));
    ASSERT_EQ(plain->LoadDataFromStream(s.get()), 0);
    EXPECT_EQ(plain->codecId, 0);
    EXPECT_EQ(ItemValues(*plain), values);

    TAVRef<TAVCDCAudioItem> packed(TAVCDCAudioItem::Create());
    auto p = TAVOpenByteStream(work.Read("packed.snd"));
    ASSERT_EQ(packed->LoadDataFromStream(p.get()), 0);
    EXPECT_EQ(packed->codecId, 1);
    EXPECT_EQ(packed->sampleNum, 3000);
    // The packed record must be under a third of the plain one's size.
    EXPECT_LT(work.Read("packed.snd").size() * 3, work.Read("plain.snd").size());
}

TEST_F(Tavsnd, ResamplesAndMixesChannels)
{
    // Stereo 11025 Hz: left and right differ; mono is their average.
    std::vector<int16_t> stereo;
    for (int i = 0; i < 2000; ++i) {
        stereo.push_back(1000);
        stereo.push_back(3000);
    }
    work.Write("st.wav", WavBytes(11025, 2, 1, 16, Pcm16(stereo)));
    ASSERT_EQ(Run("item --channels 1 st.wav mono.snd").code, 0);
    ASSERT_EQ(Run("wav mono.snd mono.wav").code, 0);
    // 1000 and 3000 on the two sides average to 2000 in every one of the 2000 frames.
    EXPECT_EQ(WavSamples(work.Read("mono.wav")), std::vector<int16_t>(2000, 2000));

    // Doubling the rate of a slow sine: twice the frames, the same wave.
    auto slow = Sine(4000, 8000, 0.005);
    work.Write("slow.wav", WavBytes(8000, 1, 1, 16, Pcm16(slow)));
    // Going from 8000 Hz to 16000 Hz and widening to stereo gives about 4000 * 2 frames of 2
    // values, 16000 values, with 8 values of slack.
    ASSERT_EQ(Run("item --rate 16000 --channels 2 slow.wav fast.snd").code, 0);
    ASSERT_EQ(Run("wav fast.snd fast.wav").code, 0);
    std::string wav = work.Read("fast.wav");
    uint32_t rate;
    // The sample rate sits at byte 24 of the written WAV header.
    std::memcpy(&rate, wav.data() + 24, 4);
    EXPECT_EQ(rate, 16000u);
    auto fast = WavSamples(wav);
    ASSERT_NEAR(double(fast.size()), 4000 * 2 * 2, 8);
    // Output frame 2i holds the same moment as input frame i, and its left value sits at index 4i.
    // The ends are skipped and every 97th frame is compared.
    for (size_t i = 200; i < 3800; i += 97) {
        EXPECT_NEAR(fast[4 * i], slow[i], 40) << i;
        EXPECT_EQ(fast[4 * i], fast[4 * i + 1]) << "mono repeated on both sides";
    }
}

TEST_F(Tavsnd, SetsStoreItemsUnderNumbersAndNames)
{
    work.Write("beep.wav", WavBytes(8000, 1, 1, 16, Pcm16(Ramp(100))));
    work.Write("boom.wav", WavBytes(8000, 1, 1, 16, Pcm16(Ramp(50, -20))));
    // beep.wav has no explicit key and is found below by the name beep. 0x2A is a numeric id, and
    // boom.wav is stored twice, under 0x2A and under the name explosion.
    ASSERT_EQ(Run("set --codec pcm sfx.set beep.wav 0x2A=boom.wav explosion=boom.wav").code, 0);

    TAVRef<TAVAudioManager> m(TAVAudioManager::Create());
    auto s = TAVOpenByteStream(work.Read("sfx.set"));
    ASSERT_EQ(m->LoadDataFromStream(s.get()), 0);
    auto* beep = static_cast<TAVCDCAudioItem*>(m->GetItemByStrNamei(TAVString(u"beep")));
    auto* boom = static_cast<TAVCDCAudioItem*>(m->GetItemByIdNamei(0x2Au));
    auto* named = static_cast<TAVCDCAudioItem*>(m->GetItemByStrNamei(TAVString(u"explosion")));
    ASSERT_NE(beep, nullptr);
    ASSERT_NE(boom, nullptr);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(ItemValues(*beep), Ramp(100));
    EXPECT_EQ(ItemValues(*boom), Ramp(50, -20));

    // --id 42 is the decimal form of 0x2A, so the numeric entry reads back; --id explosion picks
    // by name.
    ASSERT_EQ(Run("wav --id 42 sfx.set boom.back.wav").code, 0);
    EXPECT_EQ(WavSamples(work.Read("boom.back.wav")), Ramp(50, -20));
    ASSERT_EQ(Run("wav --id explosion sfx.set named.wav").code, 0);
    EXPECT_EQ(WavSamples(work.Read("named.wav")), Ramp(50, -20));
}

TEST_F(Tavsnd, FailuresReportTheFileAndLeaveNoOutput)
{
    work.Write("low.wav", WavBytes(4000, 1, 1, 16, Pcm16(Ramp(10))));
    work.Write("ok.wav", WavBytes(8000, 1, 1, 16, Pcm16(Ramp(10))));
    work.Write("junk.wav", "RIFF....WAVEjunk");
    work.Write("odd.wav", WavBytes(8000, 1, 2, 16, Pcm16(Ramp(10))));
    // Each run must exit with its code, mention inError in standard error and leave the folder's
    // entry count unchanged. The table uses 1 for bad input or output files and 2 for bad
    // arguments. An empty inError is found in any output, so those cases check only the code.
    struct Case {
        const char* args;
        int code;
        const char* inError;
    } cases[] = {
        {"item missing.wav out.snd", 1, "missing.wav"},
        {"item junk.wav out.snd", 1, "junk.wav: no format chunk"},
        {"item odd.wav out.snd", 1, "odd.wav: unsupported sample format"},
        {"item low.wav out.snd", 1, "low.wav: sampled at 4000 Hz"},
        {"item --rate 4000 ok.wav out.snd", 2, "above 5000"},
        {"item --channels 3 ok.wav out.snd", 2, "--channels"},
        {"item --codec mp3 ok.wav out.snd", 2, "--codec"},
        {"item ok.wav", 2, ""},
        {"item ok.wav no/such/dir/out.snd", 1, "out.snd"},
        {"set out.set ok.wav a=ok.wav 0x2=low.wav", 1, "low.wav"},
        {"set out.set a=ok.wav a=low.wav", 2, "given twice"},
        {"wav ok.wav out.wav", 1, "ok.wav: not a valid audio item record"},
        {"wav --id 3 ok.wav out.wav", 1, "not a valid audio set"},
        {"info --set ok.wav", 1, "ok.wav"},
        {"frobnicate", 2, ""},
    };
    // Counted once before all cases, so a file left by one run would also fail every later case.
    const size_t before = FileCount();
    for (const Case& c : cases) {
        Outcome o = Run(c.args);
        EXPECT_EQ(o.code, c.code) << c.args;
        EXPECT_NE(o.err.find(c.inError), std::string::npos) << c.args << ": " << o.err;
        EXPECT_EQ(FileCount(), before) << c.args << " left a file behind";
    }
}

// A data chunk that runs past the end of the file is an error naming what is missing, not
// a shorter sound; a folder or a missing file is named for what it is.
TEST_F(Tavsnd, CutShortAndMisnamedInputsAreReportedAsSuch)
{
    std::string wav = WavBytes(8000, 1, 1, 16, Pcm16(Ramp(1000)));
    // Keeps the header, whose data size still says 2000 bytes, with only 4 data bytes after it,
    // hence 1996 missing.
    work.Write("cut.wav", wav.substr(0, 44 + 4));
    // A folder with a .wav name, which must be reported as a folder rather than as a missing file.
    std::filesystem::create_directories(work.File("folder.wav"));
    struct Case {
        const char* args;
        const char* error;
    } cases[] = {
        {"item cut.wav out.snd",
         "tavsnd: cut.wav: truncated: the data chunk should hold 2000 bytes but the file ends after 4 of them "
         "(1996 bytes missing)\n"},
        {"item folder.wav out.snd", "tavsnd: folder.wav: is a folder, not a file\n"},
        {"item missing.wav out.snd", "tavsnd: missing.wav: no such file\n"},
        {"info folder.wav", "tavsnd: folder.wav: is a folder, not a file\n"},
    };
    for (const Case& c : cases) {
        Outcome o = Run(c.args);
        EXPECT_EQ(o.code, 1) << c.args;
        EXPECT_EQ(o.err, c.error) << c.args;
        EXPECT_FALSE(Exists("out.snd")) << c.args;
    }
}

// Rates from a record are checked before they are used: a crafted rate must not wrap the
// WAV header's byte rate or the length shown, and a rate of 0 or below is refused.
TEST_F(Tavsnd, CraftedRatesAreRefused)
{
    work.Write("tone.wav", WavBytes(8000, 1, 1, 16, Pcm16(Ramp(100))));
    ASSERT_EQ(Run("item tone.wav plain.snd").code, 0);
    ASSERT_EQ(Run("item --codec adpcm tone.wav packed.snd").code, 0);
    // Copies a record and overwrites the 4 bytes at offset at with rate, in host byte order.
    auto patched = [&](const std::string& from, size_t at, int32_t rate) {
        std::string bytes = work.Read(from);
        std::memcpy(&bytes[at], &rate, 4);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* rate;
    } cases[] = {
        {"huge.snd", patched("plain.snd", 0, 0x40000000), "1073741824"},  // plain: the rate is the first word
        {"zero.snd", patched("packed.snd", 4, 0), "0"},
        {"negative.snd", patched("packed.snd", 4, -8000), "-8000"},
    };
    for (const Case& c : cases) {
        work.Write(c.name, c.bytes);
        const std::string error = std::string("tavsnd: ") + c.name + ": damaged: sample rate " + c.rate +
                                  " Hz (1 to 384000 expected)\n";
        // Both info and wav must refuse each patched record with the same message, and wav must
        // not leave out.wav behind.
        for (const std::string verb : {"info ", "wav "}) {
            Outcome o = Run(verb + c.name + (verb == "wav " ? " out.wav" : ""));
            EXPECT_EQ(o.code, 1) << verb << c.name;
            EXPECT_EQ(o.err, error) << verb << c.name;
        }
        EXPECT_FALSE(Exists("out.wav")) << c.name;
    }
}

// info tells records and sets apart by itself; wav asks for --id when given a set.
TEST_F(Tavsnd, InfoRecognisesSetsAndRecords)
{
    work.Write("beep.wav", WavBytes(8000, 1, 1, 16, Pcm16(Ramp(100))));
    ASSERT_EQ(Run("set sfx.set beep.wav 7=beep.wav").code, 0);
    ASSERT_EQ(Run("item beep.wav beep.snd").code, 0);
    // Runs info directly to keep its standard output, which Run discards.
    std::string cmd = "cd '" + work.Path() + "' && '" TAVSND_PATH "' info sfx.set beep.snd >'" + logs.File("out") + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string out = logs.Read("out");
    // beep.wav under its own name plus 7=beep.wav makes two items.
    EXPECT_NE(out.find("sfx.set: audio set, 2 items"), std::string::npos) << out;
    EXPECT_NE(out.find("beep.snd: plain PCM (codec 0), 8000 Hz, mono, 100 frames"), std::string::npos) << out;

    Outcome o = Run("wav sfx.set out.wav");
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, "tavsnd: sfx.set: is an audio set: choose its item with --id\n");
}
