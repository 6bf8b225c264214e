// Feeds arbitrary bytes to the INI loader, then saves the table and loads the saved text
// again. Beyond crashes and sanitizer reports it checks what must hold for any input:
// names stay unique, and the saved text never yields more keys than were saved.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "TAVByteStream.h"
#include "TAVIniFile.h"
#include "TAVRef.h"

namespace {

// Every key found by index is found again by its name, with the same value.
void CheckNamesUnique(TAVIniFile& ini)
{
    for (int i = 0; i < ini.GetKeyNum(); ++i) {
        TAVString name, value, again;
        if (ini.GetKeyByIndex(i, name, value) != 0) abort();
        if (ini.GetKey(name, again) != 0 || again != value) abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TAVRef<TAVIniFile> loaded(TAVIniFile::Create());
    TAVByteStreamHandle input = TAVOpenByteStream(std::span<const unsigned char>(data, size));
    if (loaded->LoadDataFromStream(input.get()) != 0) abort();
    if (size_t(input->Tell()) != size) abort();
    CheckNamesUnique(*loaded);

    TAVByteStreamHandle saved = TAVOpenByteStream();
    if (loaded->SaveDataToStream(saved.get()) != 0) abort();

    TAVRef<TAVIniFile> reloaded(TAVIniFile::Create());
    saved->Rewind();
    if (reloaded->LoadDataFromStream(saved.get()) != 0) abort();
    CheckNamesUnique(*reloaded);
    if (reloaded->GetKeyNum() > loaded->GetKeyNum()) abort();
    return 0;
}
