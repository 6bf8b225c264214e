// Writing a TAVIniFile as INI text.
//
// Keys are grouped by section: each section gets one "<Section>" header, placed where its
// first key comes in insertion order, followed by all of its keys in insertion order.
// Every line ends with a single newline byte. Text is written as the low byte of each
// unit, escaped wherever the loader would otherwise drop or reinterpret the byte, so
// what the loader produced is saved and loaded back unchanged.
#include "IniNameIndex.h"
#include "TAVIniFile.h"
#include "TAVMemFile.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// A full name splits at its last "\" into section and key. "@" does not split: the
// loader never makes a name with "@" as a separator, so a key such as "Mail\a@b" must
// stay under "Mail". A name without "\" has an empty section, like a key written before
// any section header.
int SeparatorOf(const TAVString& name)
{
    return name.ReverseFind(u"\\");
}

// The section part of a full name, as a view into its text.
std::u16string_view SectionOf(const TAVString& name)
{
    int sep = SeparatorOf(name);
    return {name.c_str(), size_t(sep < 0 ? 0 : sep)};
}

TAVString KeyOf(const TAVString& name)
{
    return name.Mid(SeparatorOf(name) + 1);
}

// Key indices per section: sections in the order of their first key, keys in insertion
// order. One pass with a hash, so a table of many sections saves in linear time.
std::vector<std::vector<int>> GroupBySection(TAVTArray<TAVINIKEY>& keys)
{
    std::vector<std::vector<int>> groups;
    std::unordered_map<std::u16string_view, size_t, tavio::NameHash> groupOf;
    for (int i = 0; i < keys.GetCount(); ++i) {
        auto [at, isNew] = groupOf.try_emplace(SectionOf(*keys[i].name), groups.size());
        if (isNew) groups.emplace_back();
        groups[at->second].push_back(i);
    }
    return groups;
}

// How one byte of text goes out. A newline would end the line early and nothing can
// escape it, and a zero byte cannot be loaded back, so both are left out. "\" and ";"
// are escaped because the loader gives them a meaning; control bytes and 0x80..0xFF are
// escaped because the loader drops them unless escaped.
enum class ByteOut { Drop, Plain, Escaped };

ByteOut ClassifyByte(unsigned char b)
{
    if (b == '\n' || b == 0) return ByteOut::Drop;
    if (b == '\\' || b == ';') return ByteOut::Escaped;
    if (b >= 32 && b <= 126) return ByteOut::Plain;
    return ByteOut::Escaped;
}

}  // namespace

int TAVIniFile::SaveDataToStream(TAVStream* s)
{
    if (!s) return -1;
    TAVMemFile* out = TAVMemFile::CreateFile(s, 1);
    if (!out) return -1;

    stream = out;
    for (int i = 0; i < keys.GetCount(); ++i) keys[i].written = 0;

    for (const std::vector<int>& group : GroupBySection(keys)) {
        std::u16string_view section = SectionOf(*keys[group.front()].name);
        OutString(TAVString(u"<") + TAVString(section.data(), int(section.size())) + u">");
        OutBytes("\n", 1);
        for (int i : group) OutKey(i);
    }

    stream->Close();
    stream = nullptr;
    return 0;
}

int TAVIniFile::OutBytes(const char* bytes, int n)
{
    if (!stream) return -1;
    stream->Write(const_cast<char*>(bytes), 1, n);
    return 0;
}

int TAVIniFile::OutString(const TAVString& s)
{
    if (!stream) return -1;
    std::string bytes;
    bytes.reserve(size_t(s.Length()) + 8);
    for (int i = 0; i < s.Length(); ++i) {
        unsigned char b = static_cast<unsigned char>(s.c_str()[i] & 0xFF);
        switch (ClassifyByte(b)) {
        case ByteOut::Drop: break;
        case ByteOut::Escaped: bytes += '\\'; [[fallthrough]];
        case ByteOut::Plain: bytes += char(b); break;
        }
    }
    return OutBytes(bytes.data(), int(bytes.size()));
}

int TAVIniFile::OutKey(int index)
{
    if (!stream || index < 0 || index >= keys.GetCount()) return -1;
    OutString(KeyOf(*keys[index].name));
    OutBytes(" = ", 3);
    OutString(*keys[index].value);
    OutBytes("\n", 1);
    keys[index].written = 1;
    return 0;
}
