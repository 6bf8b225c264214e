/*
 * Plays a module file as an audio item by driving a mixer that owns the module, the playback
 * engine and the sample store. Loading stops any playback, then sends the stream either to the
 * packed-record reader or, through an in-memory copy, to the module loaders. Once a load succeeds,
 * the engine starts on the record. After that, each GetSample call has the mixer fill a reused
 * 16-bit buffer. SetFormat passes the rate and channel layout on to the mixer, so output follows
 * the format set last.
 */
#include "TAVModAudioItem.h"

#include <new>

#include "TAVMem.h"
#include "TAVMemFile.h"
#include "TAVModMixer.h"
#include "TAVModModule.h"
#include "TAVModPlayer.h"
#include "TAVStream.h"
#include "TAVStreamReader.h"

TAVModAudioItem* TAVModAudioItem::Create()
{
    return Make(nullptr);
}

TAVModAudioItem* TAVModAudioItem::Create(const TAVMODTABLES& tables)
{
    return Make(&tables);
}

TAVModAudioItem* TAVModAudioItem::Make(const TAVMODTABLES* tables)
{
    TAVModAudioItem* item = new (std::nothrow) TAVModAudioItem();
    if (!item) return nullptr;
    item->mixer = TAVModMixer::Create(tables);
    if (!item->mixer) {
        // Free checks the mixer for null, so tearing down this half-built item is harmless.
        item->Release();
        return nullptr;
    }
    // The mixer starts at the item's default format, so Fill matches GetFormat even before any
    // SetFormat.
    item->mixer->SetOutput(item->sampleRate, item->stereo);
    return item;
}

TAVModAudioItem::~TAVModAudioItem()
{
    Free();
}

void TAVModAudioItem::Free()
{
    if (mixer) mixer->Release();
    mixer = nullptr;
    TAVMem::Free(outBuffer);
    outBuffer = nullptr;
    outCapacity = 0;
}

void TAVModAudioItem::Releasei()
{
    delete this;
}

int TAVModAudioItem::SaveDataToStream(TAVStream*)
{
    return 0;
}

int TAVModAudioItem::LoadDataFromStream(TAVStream* s)
{
    if (!s || !mixer) return -1;
    TAVModModule* module = mixer->module;
    // Whatever played before stops here: a failed load leaves an item without a song.
    mixer->channels = 0;
    mixer->player->Init(nullptr);
    mixer->ResetVoices();

    // The packed record is told by its two magic words; a stream too short to hold both
    // goes to the loaders.
    TAVStreamReader sniff(s);
    uint32_t first = sniff.U32();
    uint32_t second = sniff.U32();
    // Either magic word matching is enough to choose the packed path.
    bool packed = sniff.Ok() && (first == TAVModModule::PACKED_MAGIC1 ||
                                 second == TAVModModule::PACKED_MAGIC2);
    // The sniff consumed eight bytes, and both loaders read from the start.
    s->Seek(0, TAVStream::SEEK_FROM_START);
    int result;
    if (packed) {
        result = module->LoadPackedRecord(s, mixer->sampleData, mixer->sampleSize);
    } else {
        TAVMemFile* memory = TAVMemFile::CreateFile(s, 0);
        if (!memory) return -1;
        result = module->LoadDataFromStream(memory);
        memory->Close();
    }
    if (result != 0) return -1;
    // The engine and channel count are set only after a successful load, so a failed one leaves
    // channels at 0.
    mixer->player->Init(&module->record);
    mixer->channels = module->record.channelCount;
    mixer->BeginPlay();
    return 0;
}

int TAVModAudioItem::GetFormat(TAVAUDIOFORMAT* format)
{
    if (!format) return -1;
    *format = TAVAUDIOFORMAT{0, stereo, sampleRate, -1, 1};
    return 0;
}

int TAVModAudioItem::GetSampleNum()
{
    return -1;
}

int TAVModAudioItem::GetSample(int, int count, void** samples)
{
    if (count <= 0 || !samples || !mixer) return 0;
    // Two bytes per channel per frame: 1024 stereo frames need 4096 bytes.
    int64_t bytes = int64_t(count) * (stereo ? 4 : 2);
    if (bytes > INT32_MAX) return 0;
    // The buffer only grows, and it is overwritten by the next call.
    if (outCapacity < bytes) {
        void* grown = TAVMem::Realloc(outBuffer, int(bytes));
        if (!grown) return 0;
        outBuffer = static_cast<int16_t*>(grown);
        outCapacity = int32_t(bytes);
    }
    mixer->Fill(outBuffer, count);
    *samples = outBuffer;
    return count;
}

int TAVModAudioItem::AssignFrom(TAVAudioItem*, TAVAUDIOFORMAT*)
{
    return -1;
}

int TAVModAudioItem::SetFormat(TAVAUDIOFORMAT* format)
{
    if (!format) return 0;
    stereo = format->stereo ? 1 : 0;
    sampleRate = format->sampleRate;
    if (mixer) mixer->SetOutput(sampleRate, stereo);
    return 0;
}

int TAVModAudioItem::GetPlayPosition(TAVMODPOSITION* pos)
{
    // A channel count of zero means no song is loaded.
    if (!pos || !mixer || mixer->channels <= 0) return -1;
    TAVModPlayer& p = *mixer->player;
    *pos = TAVMODPOSITION{p.playingOrder, p.playingRow, p.GetNumPos()};
    return 0;
}
