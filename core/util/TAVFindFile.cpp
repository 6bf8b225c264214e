#include "TAVFindFile.h"

#include <string>
#include <vector>

#include "platform/Files.h"

namespace {

// The platform search: the matching folder entries, read when the search starts.
class TAVFindFileWinCE : public TAVFindFile {
public:
    TAVFindFileWinCE(std::vector<tavplat::DirEntry> entries, uint32_t wanted)
        : entries_(std::move(entries))
    {
        mask = wanted;
        Advance();
    }

    void FindNext() override
    {
        if (status == -1) return;
        Advance();
    }

    void Close() override { delete this; }

private:
    static int ClassOf(const tavplat::DirEntry& e)
    {
        return (e.directory ? ATTR_DIRECTORY : ATTR_FILE) | (e.readOnly ? ATTR_READONLY : 0) |
               (e.hidden ? ATTR_HIDDEN : 0);
    }

    // Moves to the next entry whose class holds every bit of the mask, or ends the search.
    void Advance()
    {
        while (next_ < entries_.size()) {
            const tavplat::DirEntry& e = entries_[next_++];
            int cls = ClassOf(e);
            if ((uint32_t(cls) & mask) == mask) {
                name = e.name.c_str();
                attributes = cls;
                return;
            }
        }
        name = u"";
        attributes = 0;
        status = -1;
    }

    std::vector<tavplat::DirEntry> entries_;
    size_t next_ = 0;
};

}  // namespace

TAVFindFile* TAVFindFile::FindFirst(const TAVString& pattern, uint32_t mask)
{
    if (TAVTextUtil::Strchr(pattern.c_str(), u'@')) return nullptr;
    const wchar* text = pattern.c_str();
    return new TAVFindFileWinCE(tavplat::FindFiles(std::u16string_view(text, size_t(pattern.Length()))),
                                mask);
}
