// Small writers of MOD, S3M and XM files for the loader tests: each file is described by
// a few fields (everything else takes a plain default) and written byte for byte in its
// format, so a test states only what it is about.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace modtest {

using Bytes = std::vector<uint8_t>;

inline void Put8(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
}
inline void Put16(Bytes& b, uint32_t v)
{
    Put8(b, v);
    Put8(b, v >> 8);
}
inline void Put32(Bytes& b, uint32_t v)
{
    Put16(b, v);
    Put16(b, v >> 16);
}
inline void Put16BE(Bytes& b, uint32_t v)
{
    Put8(b, v >> 8);
    Put8(b, v);
}
inline void PutText(Bytes& b, const std::string& s, size_t size)
{
    for (size_t i = 0; i < size; ++i) Put8(b, i < s.size() ? uint8_t(s[i]) : 0);
}
inline void Set16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
inline void PadTo16(Bytes& b)
{
    while (b.size() % 16) Put8(b, 0);
}

// --- MOD: 31 samples, one signature, 64-row patterns of 4-byte cells ---
struct ModSample {
    uint16_t words = 0;  // length in 16-bit words
    uint8_t finetune = 0;
    uint8_t volume = 64;
    uint16_t loopStart = 0;  // words
    uint16_t loopWords = 0;
};

struct ModFile {
    std::string signature = "M.K.";
    int channels = 4;
    uint8_t songLength = 1;
    std::array<uint8_t, 128> orders{};
    std::array<ModSample, 31> samples{};
    // Cells by (pattern, row, channel): period, instrument, effect, parameter.
    std::map<std::tuple<int, int, int>, std::array<int, 4>> cells;
    // Patterns written: 1 + the largest order entry unless set.
    int patternsWritten = -1;
    // Sample data after the patterns, all samples in turn (cut short to test clipping).
    Bytes sampleData;

    void Cell(int pattern, int row, int ch, int period, int instrument, int effect = 0,
              int param = 0)
    {
        cells[{pattern, row, ch}] = {period, instrument, effect, param};
    }

    Bytes Write() const
    {
        Bytes b;
        PutText(b, "song", 20);
        for (const ModSample& s : samples) {
            PutText(b, "sample", 22);
            Put16BE(b, s.words);
            Put8(b, s.finetune);
            Put8(b, s.volume);
            Put16BE(b, s.loopStart);
            Put16BE(b, s.loopWords);
        }
        Put8(b, songLength);
        Put8(b, 127);
        int patterns = 0;
        for (uint8_t o : orders) {
            Put8(b, o);
            if (o + 1 > patterns) patterns = o + 1;
        }
        PutText(b, signature, 4);
        if (patternsWritten >= 0) patterns = patternsWritten;
        for (int p = 0; p < patterns; ++p)
            for (int row = 0; row < 64; ++row)
                for (int c = 0; c < channels; ++c) {
                    std::array<int, 4> v{};
                    if (auto it = cells.find({p, row, c}); it != cells.end()) v = it->second;
                    Put8(b, (v[1] & 0xF0) | (v[0] >> 8 & 0x0F));
                    Put8(b, v[0]);
                    Put8(b, (v[1] & 0x0F) << 4 | (v[2] & 0x0F));
                    Put8(b, v[3]);
                }
        b.insert(b.end(), sampleData.begin(), sampleData.end());
        return b;
    }
};

// --- S3M: header, orders, parapointers, instruments, packed patterns ---
struct S3mInstrument {
    uint32_t length = 0;
    uint32_t loopBegin = 0;
    uint32_t loopEnd = 0;
    uint8_t volume = 64;
    uint8_t flags = 0;  // bit 0 loop, bit 2 16-bit
    uint32_t c2spd = 8363;
    std::string id = "SCRS";
    Bytes data;
};

// One packed cell: the fields present are those not -1.
struct S3mCell {
    int row = 0;
    int channel = 0;  // file channel
    int note = -1;
    int instrument = 0;
    int volume = -1;
    int command = -1;
    int info = 0;
};

struct S3mFile {
    std::vector<uint8_t> orders{0};
    std::array<uint8_t, 32> settings{};  // set by the constructor: 0..3 used
    uint16_t sampleFormat = 2;
    uint8_t speed = 6;
    uint8_t tempo = 125;
    uint8_t defaultPan = 0;
    std::array<uint8_t, 32> pans{};
    std::vector<S3mInstrument> instruments;
    std::vector<std::vector<S3mCell>> patterns{{}};
    // Parapointers written as 0 for these patterns (no pattern data).
    std::vector<int> absentPatterns;
    // Set to replace a computed parapointer: index in the parapointer list, value.
    std::map<int, uint16_t> pointerOverride;

    S3mFile()
    {
        settings.fill(255);
        for (int c = 0; c < 4; ++c) settings[c] = uint8_t(c);
    }

    Bytes Write() const
    {
        Bytes b;
        PutText(b, "s3m song", 28);
        Put8(b, 0x1A);
        Put8(b, 16);
        Put16(b, 0);
        Put16(b, uint32_t(orders.size()));
        Put16(b, uint32_t(instruments.size()));
        Put16(b, uint32_t(patterns.size()));
        Put16(b, 0);
        Put16(b, 0x1320);
        Put16(b, sampleFormat);
        PutText(b, "SCRM", 4);
        Put8(b, 64);
        Put8(b, speed);
        Put8(b, tempo);
        Put8(b, 0xB0);
        Put8(b, 0);
        Put8(b, defaultPan);
        PutText(b, "", 8);
        Put16(b, 0);
        for (uint8_t s : settings) Put8(b, s);
        for (uint8_t o : orders) Put8(b, o);
        size_t pointersAt = b.size();
        for (size_t i = 0; i < instruments.size() + patterns.size(); ++i) Put16(b, 0);
        if (defaultPan == 252)
            for (uint8_t p : pans) Put8(b, p);

        std::vector<size_t> headerAt;
        for (size_t i = 0; i < instruments.size(); ++i) {
            PadTo16(b);
            Set16(b, pointersAt + 2 * i, uint32_t(b.size() / 16));
            headerAt.push_back(b.size());
            const S3mInstrument& ins = instruments[i];
            Put8(b, 1);
            PutText(b, "file", 12);
            Put8(b, 0);
            Put16(b, 0);  // memory segment, set when the data is placed
            Put32(b, ins.length);
            Put32(b, ins.loopBegin);
            Put32(b, ins.loopEnd);
            Put8(b, ins.volume);
            Put8(b, 0);
            Put8(b, 0);
            Put8(b, ins.flags);
            Put32(b, ins.c2spd);
            PutText(b, "", 12);
            PutText(b, "sample", 28);
            PutText(b, ins.id, 4);
        }
        for (size_t i = 0; i < instruments.size(); ++i) {
            if (instruments[i].data.empty()) continue;
            PadTo16(b);
            uint32_t segment = uint32_t(b.size() / 16);
            b[headerAt[i] + 13] = uint8_t(segment >> 16);
            Set16(b, headerAt[i] + 14, segment & 0xFFFF);
            b.insert(b.end(), instruments[i].data.begin(), instruments[i].data.end());
        }
        for (size_t p = 0; p < patterns.size(); ++p) {
            bool absent = false;
            for (int a : absentPatterns) absent |= a == int(p);
            if (absent) continue;
            PadTo16(b);
            Set16(b, pointersAt + 2 * (instruments.size() + p), uint32_t(b.size() / 16));
            Bytes packed;
            for (int row = 0; row < 64; ++row) {
                for (const S3mCell& c : patterns[p]) {
                    if (c.row != row) continue;
                    uint8_t flag = uint8_t(c.channel & 31);
                    if (c.note >= 0) flag |= 0x20;
                    if (c.volume >= 0) flag |= 0x40;
                    if (c.command >= 0) flag |= 0x80;
                    Put8(packed, flag);
                    if (c.note >= 0) {
                        Put8(packed, c.note);
                        Put8(packed, c.instrument);
                    }
                    if (c.volume >= 0) Put8(packed, c.volume);
                    if (c.command >= 0) {
                        Put8(packed, c.command);
                        Put8(packed, c.info);
                    }
                }
                Put8(packed, 0);
            }
            Put16(b, uint32_t(packed.size() + 2));
            b.insert(b.end(), packed.begin(), packed.end());
        }
        for (auto [index, value] : pointerOverride) Set16(b, pointersAt + 2 * index, value);
        return b;
    }
};

// --- XM: header, patterns, instruments with their samples ---
struct XmSample {
    Bytes data;  // as stored: delta-coded bytes (or 16-bit values)
    uint32_t loopStart = 0;  // bytes
    uint32_t loopLength = 0;
    uint8_t volume = 64;
    int8_t finetune = 0;
    uint8_t type = 0;  // bits 0-1 loop kind, bit 4 16-bit
    uint8_t panning = 128;
    int8_t relativeNote = 0;
    // Stored length when it should differ from the data's size (data cut off).
    int64_t lengthField = -1;
};

struct XmInstrument {
    std::vector<XmSample> samples;
    std::array<uint8_t, 96> noteMap{};
    // Envelope points (x, y), counts, sustain and loop points, types.
    std::array<std::pair<uint16_t, uint16_t>, 12> volPoints{};
    uint8_t volCount = 0, volSustain = 0, volLoopStart = 0, volLoopEnd = 0, volType = 0;
    uint16_t fadeOut = 0;
    // Size field of the header; 0 picks 263, or 29 for an instrument without samples
    // written in the short form that stops after the sample count.
    uint32_t headerSize = 0;
    bool shortEmptyForm = false;
};

struct XmFile {
    int channels = 4;
    std::vector<uint8_t> orders{0};
    uint16_t restart = 0;
    uint16_t flags = 1;  // linear frequencies
    uint16_t speed = 6;
    uint16_t bpm = 125;
    uint32_t headerSize = 276;
    // Patterns: rows and cells by (row, channel): note, instrument, volume, effect, param.
    struct Pattern {
        int rows = 64;
        std::map<std::pair<int, int>, std::array<uint8_t, 5>> cells;
        Bytes rawPacked;  // replaces the packed cells when set
        int packedSizeField = -1;  // replaces the packed size when set
    };
    std::vector<Pattern> patterns{Pattern{}};
    std::vector<XmInstrument> instruments;
    int patternCountField = -1;  // replaces the pattern count when set

    Bytes Write() const
    {
        Bytes b;
        PutText(b, "Extended Module: ", 17);
        PutText(b, "xm song", 20);
        Put8(b, 0x1A);
        PutText(b, "tracker", 20);
        Put16(b, 0x0104);
        Put32(b, headerSize);
        Put16(b, uint32_t(orders.size()));
        Put16(b, restart);
        Put16(b, channels);
        Put16(b, patternCountField >= 0 ? uint32_t(patternCountField) : uint32_t(patterns.size()));
        Put16(b, uint32_t(instruments.size()));
        Put16(b, flags);
        Put16(b, speed);
        Put16(b, bpm);
        for (int i = 0; i < 256; ++i) Put8(b, i < int(orders.size()) ? orders[i] : 0);
        for (size_t i = 276; i < headerSize; ++i) Put8(b, 0);

        for (const Pattern& p : patterns) {
            Bytes packed = p.rawPacked;
            if (packed.empty() && !p.cells.empty())
                for (int row = 0; row < p.rows; ++row)
                    for (int c = 0; c < channels; ++c) {
                        std::array<uint8_t, 5> v{};
                        if (auto it = p.cells.find({row, c}); it != p.cells.end()) v = it->second;
                        uint8_t mask = 0x80;
                        for (int f = 0; f < 5; ++f)
                            if (v[f]) mask |= uint8_t(1 << f);
                        Put8(packed, mask);
                        for (int f = 0; f < 5; ++f)
                            if (v[f]) Put8(packed, v[f]);
                    }
            Put32(b, 9);
            Put8(b, 0);
            Put16(b, p.rows);
            Put16(b, p.packedSizeField >= 0 ? uint32_t(p.packedSizeField)
                                            : uint32_t(packed.size()));
            b.insert(b.end(), packed.begin(), packed.end());
        }

        for (const XmInstrument& ins : instruments) {
            size_t start = b.size();
            bool shortForm = ins.samples.empty() && ins.shortEmptyForm;
            uint32_t size = ins.headerSize ? ins.headerSize : (shortForm ? 29 : 263);
            Put32(b, size);
            PutText(b, "instrument", 22);
            Put8(b, 0);
            Put16(b, uint32_t(ins.samples.size()));
            if (!shortForm) {
                Put32(b, 40);
                for (uint8_t n : ins.noteMap) Put8(b, n);
                for (auto [x, y] : ins.volPoints) {
                    Put16(b, x);
                    Put16(b, y);
                }
                for (int i = 0; i < 12; ++i) Put32(b, 0);  // panning points
                Put8(b, ins.volCount);
                Put8(b, 0);
                Put8(b, ins.volSustain);
                Put8(b, ins.volLoopStart);
                Put8(b, ins.volLoopEnd);
                Put8(b, 0);
                Put8(b, 0);
                Put8(b, 0);
                Put8(b, ins.volType);
                Put8(b, 0);
                Put32(b, 0);  // vibrato
                Put16(b, ins.fadeOut);
                PutText(b, "", 22);
            }
            while (b.size() < start + size) Put8(b, 0);
            b.resize(start + size);
            for (const XmSample& s : ins.samples) {
                Put32(b, s.lengthField >= 0 ? uint32_t(s.lengthField) : uint32_t(s.data.size()));
                Put32(b, s.loopStart);
                Put32(b, s.loopLength);
                Put8(b, s.volume);
                Put8(b, uint8_t(s.finetune));
                Put8(b, s.type);
                Put8(b, s.panning);
                Put8(b, uint8_t(s.relativeNote));
                Put8(b, 0);
                PutText(b, "sample", 22);
            }
            for (const XmSample& s : ins.samples) b.insert(b.end(), s.data.begin(), s.data.end());
        }
        return b;
    }
};

}  // namespace modtest
