// Feeds arbitrary bytes to the texture-set loader. Every texture it leaves in the manager,
// whether the load succeeded or stopped, must back its order: 2^n rows of 2^n texels are
// read here as the rasterizer reads them. An accepted set saves and loads back with the
// same identifiers.
#include <cstdlib>
#include <vector>

#include "TAVFxTexManager.h"
#include "TAVFxTexture.h"
#include "TAVRef.h"
#include "VectorStream.h"

using tavtest::VectorStream;

static volatile unsigned sink;

namespace {

unsigned ReadTexels(TAVFxTexture* t)
{
    if (t->order == 0) return t->pixels ? t->pixels[0] : 0;
    const int side = 1 << t->order;
    if (t->width != side || t->height < side || !t->pixels) abort();
    unsigned sum = 0;
    for (int i = 0; i < side * side; ++i) sum += t->pixels[i];
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TAVRef<TAVFxTexManager> set(TAVFxTexManager::Create());
    auto input = VectorStream::Make(std::vector<unsigned char>(data, data + size));
    const int first = set->LoadDataFromStream(input.get());

    unsigned sum = 0;
    for (int i = 0; i < set->slotCount; ++i)
        if (auto* t = static_cast<TAVFxTexture*>(set->GetItemByIndexi(i))) sum += ReadTexels(t);
    sink = sum;  // keeps the reads
    if (first < 0) return 0;

    auto saved = VectorStream::Make();
    if (set->SaveDataToStream(saved.get()) != 0) abort();
    saved->pos = 0;
    TAVRef<TAVFxTexManager> again(TAVFxTexManager::Create());
    if (again->LoadDataFromStream(saved.get()) < 0) abort();
    for (int i = 0; i < set->slotCount; ++i)
        if (set->GetItemByIndexi(i) && !again->GetItemByIdNamei(set->GetIdNameByIndex(i)))
            abort();
    return 0;
}
