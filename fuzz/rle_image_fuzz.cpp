// Feeds arbitrary bytes to the run-length image loader. A rejected file must leave the
// image empty; an accepted one is drawn in every mode at every kind of position,
// converted to the other run formats, and saved and loaded again to the same run data.
#include <cstdlib>
#include <cstring>

#include "ImageFuzzDraw.h"
#include "VectorStream.h"

using imagefuzz::Held;
using tavtest::VectorStream;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Held<TAVRLEImage> img(TAVRLEImage::Create());
    auto input = VectorStream::Make(std::vector<unsigned char>(data, data + size));
    if (img->LoadDataFromStream(input.get()) != 1) {
        if (img->data || img->dataSize != 0 || img->width != 0 || img->height != 0) abort();
        return 0;
    }
    imagefuzz::DrawEverywhere(img.p);

    for (int format : {8, 12, 16}) {
        Held<TAVRLEImage> converted(TAVRLEImage::Create());
        converted->AssignFrom(img.p, format);
        imagefuzz::DrawEverywhere(converted.p);
    }

    auto saved = VectorStream::Make();
    if (img->SaveDataToStream(saved.get()) != 1) abort();
    saved->pos = 0;
    Held<TAVRLEImage> again(TAVRLEImage::Create());
    if (again->LoadDataFromStream(saved.get()) != 1) abort();
    if (again->dataSize != img->dataSize || again->width != img->width || again->height != img->height)
        abort();
    if (img->dataSize > 0 && std::memcmp(again->data, img->data, size_t(img->dataSize)) != 0) abort();
    return 0;
}
