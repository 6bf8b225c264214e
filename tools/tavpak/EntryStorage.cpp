/*
 * Chooses how an entry is stored. ExplicitType checks every rule and keeps the type of the last
 * one that matches, comparing with backslash separators. SmallestEncoding runs each encoder method
 * over the content and keeps the shortest stream that is smaller than the raw size.
 */
#include "EntryStorage.h"

#include <memory>

#include "TAVByteStream.h"
#include "TAVDataCodec.h"
#include "platform/Files.h"
#include "platform/Utf.h"

namespace tavpak {

namespace {

std::u16string WithBackslashes(std::string_view text)
{
    std::u16string wide = tavplat::FromUtf8(text);
    for (char16_t& c : wide)
        if (c == u'/') c = u'\\';
    return wide;
}

}  // namespace

int ExplicitType(const std::vector<StorageRule>& rules, std::string_view packagePath)
{
    std::u16string path = WithBackslashes(packagePath);
    // For "img\Title.rle" the name is "Title.rle"; a path with no separator is its own name.
    std::u16string name = path.substr(path.find_last_of(u'\\') + 1);  // npos + 1 is 0
    int type = -1;
    for (const StorageRule& rule : rules) {
        std::u16string pattern = WithBackslashes(rule.pattern);
        bool wholePath = pattern.find(u'\\') != std::u16string::npos;
        // There is no break, so a later matching rule overrides an earlier one.
        if (tavplat::WildcardMatch(pattern, wholePath ? path : name)) type = rule.type;
    }
    return type;
}

std::optional<Encoding> SmallestEncoding(std::span<const unsigned char> content, std::span<const int> methods)
{
    std::optional<Encoding> best;
    // The encoder only reads its input.
    auto* data = const_cast<unsigned char*>(content.data());
    for (int method : methods) {
        TAVByteStreamHandle out = TAVOpenByteStream();
        // A method that fails to encode is skipped, not fatal.
        if (TAVDataEncoder::EncodeDataToStream(out.get(), method, data, int(content.size())) != 0) continue;
        // The first result must beat the content size and each later one must beat the best so
        // far, so on a tie the earlier method is kept.
        size_t limit = best ? best->bytes.size() : content.size();
        if (out->Bytes().size() < limit) best = Encoding{method, out->TakeBytes()};
    }
    return best;
}

}  // namespace tavpak
