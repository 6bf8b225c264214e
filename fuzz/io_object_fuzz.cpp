// Arbitrary bytes as a serialised object (identification header and data) and as the
// data of a resource manager holding such objects. The object expects the identifiers
// given by the first eight bytes, so both the mismatch paths and the name and data
// readers are reached. An accepted object must save and load back to the same state.
#include <cstdint>
#include <cstring>
#include <vector>

#include "TAVByteStream.h"
#include "TAVIoObject.h"
#include "TAVStreamReader.h"


namespace {

using Bytes = std::vector<unsigned char>;

// Data: an int count, then that many ints (the count checked against the stream).
class Record final : public TAVIoObject {
public:
    static Record* Create() { return new Record(); }
    void Free() override { values.clear(); }
    void Releasei() override { delete this; }
    int SaveDataToStream(TAVStream* s) override
    {
        s->WriteInt(int(values.size()));
        for (int32_t v : values) s->WriteInt(v);
        return 0;
    }
    int LoadDataFromStream(TAVStream* s) override
    {
        TAVStreamReader in(s);
        const uint32_t n = in.Count(in.I32(), 4);
        if (!in.Ok()) return -1;
        values.resize(n);
        for (int32_t& v : values) v = in.I32();
        return 0;
    }
    std::vector<int32_t> values;
};

// Loads its slots as the engine's managers do: N, then N times an identifier and a Record.
class Shelf final : public TAVFManager {
public:
    static Shelf* Create() { return new Shelf(); }
    int LoadDataFromStream(TAVStream* s) override
    {
        TAVStreamReader in(s);
        const uint32_t n = in.Count(in.I32(), 8);
        if (!in.Ok()) return -1;
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t id = in.U32();
            Record* r = Record::Create();
            r->LoadDataFromStream(s);
            in.Resync();
            AddItem(id, r);
            r->Release();
        }
        return 0;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8) return 0;
    uint32_t expected[2];
    std::memcpy(expected, data, 8);
    Bytes body(data + 8, data + size);

    Record* r = Record::Create();
    r->classId = expected[0];
    r->subType = int32_t(expected[1]);
    auto in = TAVOpenByteStream(body);
    if (r->LoadObjectFromStream(in.get()) == 0) {
        auto saved = TAVOpenByteStream();
        r->SaveObjectToStream(saved.get());
        saved->Seek(0, 0);
        Record* again = Record::Create();
        again->classId = r->classId;
        again->subType = r->subType;
        if (again->LoadObjectFromStream(saved.get()) != 0) __builtin_trap();
        if (!(again->name == r->name) || again->values != r->values) __builtin_trap();
        again->Release();
    }
    r->Release();

    Shelf* shelf = Shelf::Create();
    auto shelfIn = TAVOpenByteStream(body);
    shelf->LoadDataFromStream(shelfIn.get());
    auto shelfOut = TAVOpenByteStream();
    shelf->SaveDataToStream(shelfOut.get());
    for (int i = -1; i <= shelf->slotCount; ++i) shelf->GetItemByIndexi(i);
    shelf->Release();
    return 0;
}
