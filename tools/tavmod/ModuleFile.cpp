/*
 * Reads a module file whole and loads it through a module audio item whose tables are computed
 * from their rules. It records whether the bytes are a packed record and turns a failed load into
 * a message. Module() and Format() reach the module through the item's mixer, so they need the
 * item that LoadModuleFile creates.
 */
#include "ModuleFile.h"

#include <memory>
#include <vector>

#include "ModTables.h"
#include "TAVByteStream.h"
#include "TAVModMixer.h"
#include "WholeFile.h"
#include "platform/Utf.h"

namespace tavmod {

namespace {

// The audio item's own test: either of the two words of a packed record.
bool IsPackedRecord(const std::vector<unsigned char>& b)
{
    // Reads a little-endian 32-bit word starting at byte offset at.
    auto word = [&](size_t at) {
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
               uint32_t(b[at + 3]) << 24;
    };
    // The size check comes first, so both word reads stay inside the buffer.
    return b.size() >= 8 &&
           (word(0) == TAVModModule::PACKED_MAGIC1 || word(4) == TAVModModule::PACKED_MAGIC2);
}

}  // namespace

TAVModModule* ModuleFile::Module() const
{
    return item->mixer->module;
}

std::string ModuleFile::Format() const
{
    if (packed) return "packed";
    return tavplat::ToUtf8(Module()->typeName.c_str());
}

bool LoadModuleFile(const std::string& path, ModuleFile& file, std::string& error)
{
    std::vector<unsigned char> bytes;
    if (!tavtool::ReadWholeFile(path, bytes, error)) return false;
    // The tool runs without the device's table file: the tables come from their rules.
    file.item.reset(TAVModAudioItem::Create(TAVModBuildTables()));
    if (!file.item) {
        error = "out of memory";
        return false;
    }
    file.packed = IsPackedRecord(bytes);
    TAVByteStreamHandle s = TAVOpenByteStream(bytes);
    if (file.item->LoadDataFromStream(s.get()) == 0) return true;
    std::string log = tavplat::ToUtf8(file.Module()->log.c_str());
    // The message depends on what was tried: a packed record, no loader at all (the module's log
    // starts with that text), or data a loader rejected.
    if (file.packed)
        error = "not a valid packed module record (damaged or truncated)";
    else if (log.rfind("No Loader Found!", 0) == 0)
        error = "not a MOD, S3M or XM module";
    else
        error = "damaged or truncated module (counts or offsets outside the file)";
    return false;
}

}  // namespace tavmod
