// Feeds arbitrary bytes to the run-length image loader. A rejected file must leave the
// image empty; an accepted one is drawn in every mode at every kind of position,
// converted to the other run formats, and saved and loaded again to the same run data.
#include <cstdlib>
#include <cstring>

#include "ImageFuzzDraw.h"
#include "TAVByteStream.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TAVRef<TAVRLEImage> img(TAVRLEImage::Create());
    auto input = TAVOpenByteStream(std::vector<unsigned char>(data, data + size));
    if (img->LoadDataFromStream(input.get()) != 1) {
        if (img->data || img->dataSize != 0 || img->width != 0 || img->height != 0) abort();
        return 0;
    }
    imagefuzz::DrawEverywhere(img.get());

    for (int format : {8, 12, 16}) {
        TAVRef<TAVRLEImage> converted(TAVRLEImage::Create());
        converted->AssignFrom(img.get(), format);
        imagefuzz::DrawEverywhere(converted.get());
    }

    auto saved = TAVOpenByteStream();
    if (img->SaveDataToStream(saved.get()) != 1) abort();
    saved->Rewind();
    TAVRef<TAVRLEImage> again(TAVRLEImage::Create());
    if (again->LoadDataFromStream(saved.get()) != 1) abort();
    if (again->dataSize != img->dataSize || again->width != img->width || again->height != img->height)
        abort();
    if (img->dataSize > 0 && std::memcmp(again->data, img->data, size_t(img->dataSize)) != 0) abort();
    return 0;
}
