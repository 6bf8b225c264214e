#include "ModuleFile.h"

#include <memory>
#include <vector>

#include "MemoryStream.h"
#include "TAVMem.h"
#include "TAVModLoaders.h"
#include "TAVModTrack.h"
#include "WholeFile.h"
#include "platform/Utf.h"

namespace tavmod {

using Stream = std::unique_ptr<tavpak::MemoryStream, tavpak::MemoryStream::Closer>;

namespace {

bool IsPackedRecord(const std::vector<unsigned char>& b)
{
    auto word = [&](size_t at) {
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
               uint32_t(b[at + 3]) << 24;
    };
    return b.size() >= 8 && (word(0) == TAVModModule::PACKED_MAGIC1 ||
                             word(4) == TAVModModule::PACKED_MAGIC2);
}

}  // namespace

std::string ModuleFile::Format() const
{
    if (packed) return "packed";
    return tavplat::ToUtf8(module->typeName.c_str());
}

bool LoadModuleFile(const std::string& path, ModuleFile& file, std::string& error)
{
    std::vector<unsigned char> bytes;
    if (!tavtool::ReadWholeFile(path, bytes, error)) return false;
    file.module.reset(TAVModModule::Create());
    TAVRef<TAVModTrack> track(TAVModTrack::Create());
    if (!file.module || !track || TAVModAddLoaders(file.module.get()) != 0) {
        error = "out of memory";
        return false;
    }
    file.module->SetTrack(track.get());
    Stream s(tavpak::MemoryStream::Create(bytes));
    file.packed = IsPackedRecord(bytes);
    if (file.packed) {
        int8_t* data[TAVMOD_MAXSAMPLES] = {};
        int32_t size[TAVMOD_MAXSAMPLES] = {};
        int result = file.module->LoadPackedRecord(s.get(), data, size);
        // Only the record is needed; the module has no mixer that would drop these again.
        for (int8_t* d : data) TAVMem::Free(d);
        if (result != 0) {
            error = "not a valid packed module record (damaged or truncated)";
            return false;
        }
        return true;
    }
    if (file.module->LoadDataFromStream(s.get()) != 0) {
        std::string log = tavplat::ToUtf8(file.module->log.c_str());
        error = log.rfind("No Loader Found!", 0) == 0
                    ? "not a MOD, S3M or XM module"
                    : "damaged or truncated module (counts or offsets outside the file)";
        return false;
    }
    return true;
}

}  // namespace tavmod
