// Building packages for the package tests: whole packages through the package writer,
// and hand-made directories for the corrupt cases the writer would never produce.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "PackageWriter.h"
#include "TAVByteStream.h"
#include "TAVStream.h"

namespace tavtest {

using Bytes = std::vector<unsigned char>;

inline Bytes ToBytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// The bytes of a package filled in by `fill`.
inline Bytes BuildPackage(const std::function<void(tavpak::PackageWriter&)>& fill)
{
    TAVByteStreamHandle out = TAVOpenByteStream();
    tavpak::PackageWriter writer(out.get());
    fill(writer);
    EXPECT_TRUE(writer.Finish()) << writer.Error();
    return out->Bytes();
}

// Appends little-endian words, names and raw bytes; positions are byte indices.
class RawBytes {
public:
    size_t Int(int32_t v)
    {
        size_t at = bytes.size();
        Append(&v, 4);
        return at;
    }
    // The 8-bit name form: length, then the characters and a zero byte.
    size_t Name(std::string_view name)
    {
        size_t at = Int(int32_t(name.size()));
        if (!name.empty()) {
            Append(name.data(), name.size());
            bytes.push_back(0);
        }
        return at;
    }
    size_t Entry(int32_t offset, int32_t size, int32_t type)
    {
        size_t at = Int(0);
        Int(offset);
        Int(size);
        Int(0);
        Int(type);
        return at;
    }
    void Append(const void* p, size_t n)
    {
        auto* b = static_cast<const unsigned char*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    void Patch(size_t at, int32_t v) { std::memcpy(bytes.data() + at, &v, 4); }
    size_t Size() const { return bytes.size(); }

    Bytes bytes;
};

}  // namespace tavtest
