// tavmod run as a program: what info prints for each kind of module, packing, rendering
// to WAV, the table file, and its errors and exit codes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "ModTables.h"
#include "ModuleWriters.h"
#include "TAVModAudioItem.h"
#include "TAVModPlayer.h"
#include "TAVRef.h"
#include "TestSupport.h"
#include "TAVByteStream.h"

namespace {

// Result of one tavmod run: code is the exit status, or -1 when the process ended without exiting
// normally (for example on a signal), and out and err are its captured stdout and stderr.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Each test gets its own temporary directory, which is also the working directory of every run, so
// relative file names in the arguments read and write there.
class Tavmod : public ::testing::Test {
protected:
    tavtest::TempDir dir;

    // Builds one shell command that changes into the temp directory, runs the binary at
    // TAVMOD_PATH, sends stdout to out.txt and stderr to err.txt, then reads both files back. The
    // files are overwritten on each call, so an Outcome only ever reflects the latest run.
    Outcome Run(const std::string& args)
    {
        // The paths are single-quoted, but args is pasted in unquoted, so the shell splits it into
        // words; TAVMOD_PATH is a literal joined at compile time.
        std::string cmd = "cd '" + dir.Path() + "' && '" TAVMOD_PATH "' " + args + " >'" +
                          dir.File("out.txt") + "' 2>'" + dir.File("err.txt") + "'";
        // std::system returns a wait status, which WIFEXITED and WEXITSTATUS decode.
        int status = std::system(cmd.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir.Read("out.txt"),
                dir.Read("err.txt")};
    }
    void Write(const std::string& name, const modtest::Bytes& b)
    {
        // Module bytes go through a std::string because that is what TempDir writes.
        dir.Write(name, std::string(b.begin(), b.end()));
    }
};

// duration_ms: one pass of 64-row patterns, each tick (8000 * 125) / (tempo * 50) frames
// at 8000 Hz: MOD 3 x 64 x 6 x 160 frames, S3M 64 x 4 x 133, XM 64 x 3 x 151.
TEST_F(Tavmod, InfoPrintsTheModuleFigures)
{
    modtest::ModFile mod;
    mod.songLength = 3;
    // With order 1 pointing at pattern 2, the expected report counts three patterns, 0 to 2.
    mod.orders[1] = 2;
    Write("song.mod", mod.Write());
    modtest::S3mFile s3m;
    // The expected report counts one order, so the 255 entry is not counted as one.
    s3m.orders = {0, 255};
    s3m.speed = 4;
    s3m.tempo = 150;
    s3m.instruments.resize(2);
    Write("song.s3m", s3m.Write());
    modtest::XmFile xm;
    xm.channels = 12;
    xm.speed = 3;
    xm.bpm = 132;
    modtest::XmInstrument ins;
    ins.samples.resize(3);
    // The expected samples: 3 comes from the first instrument's three samples alone; the default
    // second instrument adds none.
    xm.instruments = {ins, modtest::XmInstrument{}};
    Write("song.xm", xm.Write());

    // Each string is the whole of stdout, so field order and the final newline both matter. As a
    // worked number for S3M, a tick is 1000000 / 7500 = 133.33, kept as 133 frames, and 64 x 4 x
    // 133 = 34048 frames at 8000 Hz gives 4256 ms.
    const std::pair<const char*, const char*> cases[] = {
        {"song.mod",
         "format: MOD\nname: Name?\nchannels: 4\norders: 3\npatterns: 3\ninstruments: 31\n"
         "samples: 31\nspeed: 6\ntempo: 125\nduration_ms: 23040\n"},
        {"song.s3m",
         "format: S3M\nname: s3m song\nchannels: 4\norders: 1\npatterns: 1\ninstruments: 2\n"
         "samples: 2\nspeed: 4\ntempo: 150\nduration_ms: 4256\n"},
        {"song.xm",
         "format: XM\nname: xm song\nchannels: 12\norders: 1\npatterns: 1\ninstruments: 2\n"
         "samples: 3\nspeed: 3\ntempo: 132\nduration_ms: 3624\n"},
    };
    for (auto [file, expected] : cases) {
        Outcome o = Run(std::string("info ") + file);
        // stderr is shown on failure to explain a nonzero exit.
        EXPECT_EQ(o.code, 0) << file << o.err;
        EXPECT_EQ(o.out, expected) << file;
    }
}

// The first frames a module audio item plays from the given bytes.
std::vector<int16_t> Play(const modtest::Bytes& bytes, int frames)
{
    TAVRef<TAVModAudioItem> item(TAVModAudioItem::Create(TAVModBuildTables()));
    auto s = TAVOpenByteStream(bytes);
    // A load failure yields an empty vector, so the caller's size or equality checks fail instead
    // of reading a null buffer.
    if (item->LoadDataFromStream(s.get()) != 0) return {};
    void* out = nullptr;
    // got is the number of frames produced. One int16 per frame matches the item's default mono
    // output, which the render test below also relies on. The samples are copied out before item
    // goes out of scope.
    int got = item->GetSample(0, frames, &out);
    auto* v = static_cast<int16_t*>(out);
    return std::vector<int16_t>(v, v + got);
}

TEST_F(Tavmod, PackedRecordsPlayAsTheModuleTheyCameFrom)
{
    modtest::XmFile xm;
    xm.channels = 2;
    xm.orders = {0, 0};
    // Cells are keyed by row and channel: note 49 with instrument 1 on row 0, then a note on row 8
    // of channel 1 with volume 0x30, then key-off (97) on row 16 of channel 0.
    xm.patterns[0].cells[{0, 0}] = {49, 1, 0, 0, 0};
    xm.patterns[0].cells[{8, 1}] = {61, 2, 0x30, 0, 0};
    xm.patterns[0].cells[{16, 0}] = {97, 0, 0, 0, 0};
    modtest::XmInstrument a, b;
    modtest::Bytes wave;
    // Sample data is delta-coded, so 32 steps of +4 and then 32 of -4 rise and fall as a triangle.
    for (int i = 0; i < 64; ++i) wave.push_back(i < 32 ? 4 : uint8_t(-4));  // delta triangle
    // Instrument a loops forward over all 64 bytes (type 1); b loops ping-pong (type 2) over bytes
    // 16 to 47.
    a.samples = {{.data = wave, .loopStart = 0, .loopLength = 64, .type = 1}};
    b.samples = {{.data = wave, .loopStart = 16, .loopLength = 32, .type = 2}};
    // A falling volume envelope and a fade-out, together with the key-off on row 16, mean the
    // packed copy must carry envelope and fade data, not just notes, to match.
    a.volPoints[0] = {0, 64};
    a.volPoints[1] = {40, 8};
    a.volCount = 2;
    a.volType = 1;
    a.fadeOut = 2000;
    xm.instruments = {a, b};
    Write("song.xm", xm.Write());

    ASSERT_EQ(Run("pack song.xm song.pk").code, 0);
    modtest::Bytes packed;
    for (char c : dir.Read("song.pk")) packed.push_back(uint8_t(c));
    // 20000 frames is 2.5 seconds at the 8000 Hz default.
    std::vector<int16_t> fromModule = Play(xm.Write(), 20000);
    ASSERT_EQ(fromModule.size(), 20000u);
    // This guards against two silent buffers comparing equal and passing trivially.
    EXPECT_NE(std::count(fromModule.begin(), fromModule.end(), 0), 20000);
    EXPECT_EQ(Play(packed, 20000), fromModule);

    Outcome info = Run("info song.pk");
    EXPECT_EQ(info.code, 0);
    // A packed record reports format packed and an empty name.
    EXPECT_EQ(info.out.substr(0, info.out.find("channels")), "format: packed\nname: \n");
    // Both orders play pattern 0, so the record keeps two orders but only one pattern.
    EXPECT_NE(info.out.find("channels: 2\norders: 2\npatterns: 1\ninstruments: 2\nsamples: 2\n"),
              std::string::npos);
    // A packed record packs to the same bytes.
    ASSERT_EQ(Run("pack song.pk again.pk").code, 0);
    EXPECT_EQ(dir.Read("again.pk"), dir.Read("song.pk"));
}

TEST_F(Tavmod, PackLeavesNothingBehindOnFailure)
{
    // 3000 bytes of text are neither a module nor a packed record.
    dir.Write("text.mod", std::string(3000, 'a'));
    Outcome o = Run("pack text.mod out.pk");
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("tavmod: text.mod: not a MOD, S3M or XM module"), std::string::npos);
    // The failed pack must not leave a partial output file.
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.pk")));
    modtest::Bytes broken(16, 0);
    broken[0] = 0x30, broken[1] = 0x10, broken[2] = 0x77, broken[3] = 0x19;  // first word only
    Write("broken.pk", broken);
    o = Run("pack broken.pk out.pk");
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("not a valid packed module record"), std::string::npos);
    // A missing output argument is a usage error, which exits with 2 rather than 1.
    EXPECT_EQ(Run("pack song.xm").code, 2);
}

// The WAV data that render writes: everything after the 44-byte header.
std::vector<int16_t> WavSamples(const std::string& bytes)
{
    // The bytes are copied raw, so the int16 values are read in the host's byte order.
    std::vector<int16_t> v((bytes.size() - 44) / 2);
    std::memcpy(v.data(), bytes.data() + 44, v.size() * 2);
    return v;
}

TEST_F(Tavmod, RenderPlaysThroughTheModuleAudioItem)
{
    modtest::XmFile xm;
    xm.channels = 2;
    xm.patterns[0].cells[{0, 0}] = {49, 1, 0, 0, 0};
    // A second note on channel 1 at row 4 makes both channels sound.
    xm.patterns[0].cells[{4, 1}] = {56, 1, 0, 0, 0};
    modtest::XmInstrument a;
    modtest::Bytes wave;
    for (int i = 0; i < 64; ++i) wave.push_back(i < 32 ? 4 : uint8_t(-4));
    a.samples = {{.data = wave, .loopStart = 0, .loopLength = 64, .type = 1}};
    xm.instruments = {a};
    Write("song.xm", xm.Write());

    // Default output is mono 16-bit at 8000 Hz: 2 s x 8000 x 2 bytes = 32000 bytes after the
    // 44-byte header.
    ASSERT_EQ(Run("render song.xm mono.wav --seconds 2").code, 0);
    std::string mono = dir.Read("mono.wav");
    ASSERT_EQ(mono.size(), 44u + 2 * 8000 * 2);
    EXPECT_EQ(mono.substr(0, 4), "RIFF");
    // Render must produce exactly what the audio item plays on its own.
    EXPECT_EQ(WavSamples(mono), Play(xm.Write(), 16000));

    ASSERT_EQ(Run("render song.xm stereo.wav --seconds 1 --rate 11025 --stereo").code, 0);
    std::string stereo = dir.Read("stereo.wav");
    // 11025 frames x 2 channels x 2 bytes = 44100 data bytes.
    ASSERT_EQ(stereo.size(), 44u + 11025 * 4);
    // In the standard WAV header, byte 22 holds the channel count and bytes 24 and 25 the low half
    // of the sample rate.
    EXPECT_EQ(uint8_t(stereo[22]), 2);                                    // channels
    EXPECT_EQ(uint8_t(stereo[24]) | uint8_t(stereo[25]) << 8, 11025);  // rate
    TAVRef<TAVModAudioItem> item(TAVModAudioItem::Create(TAVModBuildTables()));
    auto s = TAVOpenByteStream(xm.Write());
    ASSERT_EQ(item->LoadDataFromStream(s.get()), 0);
    // The item is given an 11025 Hz format so its output can be compared with the stereo render.
    TAVAUDIOFORMAT format{0, 1, 11025, 0, 1};
    item->SetFormat(&format);
    void* p = nullptr;
    // The buffer is read as 2 x 11025 values, two per frame.
    ASSERT_EQ(item->GetSample(0, 11025, &p), 11025);
    EXPECT_EQ(WavSamples(stereo), std::vector<int16_t>(static_cast<int16_t*>(p),
                                                       static_cast<int16_t*>(p) + 2 * 11025));
}

TEST_F(Tavmod, TableWritesThePlayersTableFile)
{
    ASSERT_EQ(Run("table ModPlay.tab").code, 0);
    TAVRef<TAVModPlayer> player(TAVModPlayer::Create(TAVModBuildTables()));
    auto expected = TAVOpenByteStream();
    // The table file must be byte-identical to what a player built from the same tables saves.
    player->SaveDataToStream(expected.get());
    EXPECT_EQ(dir.Read("ModPlay.tab"), std::string(expected->Bytes().begin(), expected->Bytes().end()));
}

TEST_F(Tavmod, ErrorsNameTheFileAndUsageErrorsExitWith2)
{
    dir.Write("text.mod", std::string(3000, 'a'));
    // A valid default MOD cut to 1500 bytes is reported as damaged rather than as an unknown
    // format.
    modtest::Bytes damaged = modtest::ModFile().Write();
    damaged.resize(1500);
    Write("cut.mod", damaged);
    // Exit code 1 means a file error and 2 a usage error; for a missing file only the prefix is
    // checked, since the rest of the message is not fixed here.
    struct Case {
        const char* args;
        int code;
        const char* err;
    } cases[] = {
        {"info missing.mod", 1, "tavmod: missing.mod: "},
        {"info text.mod", 1, "tavmod: text.mod: not a MOD, S3M or XM module"},
        {"info cut.mod", 1, "tavmod: cut.mod: damaged or truncated module"},
        {"info", 2, "tavmod info: expected FILE"},
        {"info a b", 2, "tavmod info:"},
        {"nosuchverb x", 2, "nosuchverb"},
        {"render missing.mod out.wav", 1, "tavmod: missing.mod: "},
        {"render text.mod out.wav --seconds 0", 2, "--seconds"},
        {"render text.mod out.wav --rate 500", 2, "--rate"},
        {"render text.mod", 2, "tavmod render:"},
        {"table", 2, "tavmod table:"},
    };
    for (const Case& c : cases) {
        Outcome o = Run(c.args);
        EXPECT_EQ(o.code, c.code) << c.args;
        EXPECT_NE(o.err.find(c.err), std::string::npos) << c.args << ": " << o.err;
        // Every failing case writes nothing to stdout.
        EXPECT_EQ(o.out, "") << c.args;
    }
    // No case leaves out.wav behind, whether the input was missing or an option was rejected.
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.wav")));
    Outcome help = Run("--help");
    EXPECT_EQ(help.code, 0);
    // Help exits with 0 and lists the verbs on stdout.
    EXPECT_NE(help.out.find("info"), std::string::npos);
}

}  // namespace
