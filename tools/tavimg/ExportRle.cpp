// Export readers for RLE image files, image sets and font files.
#include <cstdio>

#include "EngineFiles.h"
#include "ImageToPicture.h"
#include "RleEncoding.h"
#include "RleVerbs.h"
#include "TAVFont.h"
#include "TAVImgManager.h"

namespace tavimg {

namespace {

// An RLE image is converted through RleToPicture with --palette only; --alpha has no effect on
// this type.
bool ReadRle(const ExportInput& in, std::vector<NamedPicture>& out, std::string& error)
{
    TAVRef<TAVRLEImage> img(TAVRLEImage::Create());
    if (!LoadObject(in.path, img.get(), error)) return false;
    out.push_back({"", RleToPicture(img.get(), in.palette)});
    return true;
}

// Every image of a set, each named by its identifier in hexadecimal.
bool ReadSet(const ExportInput& in, std::vector<NamedPicture>& out, std::string& error)
{
    TAVRef<TAVImgManager> set(TAVImgManager::Create());
    if (!LoadObject(in.path, set.get(), error)) return false;
    // Every slot up to slotCount is visited. Empty slots return null and are skipped, so the
    // output has one picture per filled slot.
    for (int i = 0; i < set->slotCount; ++i) {
        auto* img = static_cast<TAVImage*>(set->GetItemByIndexi(i));
        if (!img) continue;
        char suffix[16];
        // The identifier is printed as eight zero-padded hexadecimal digits. For example,
        // identifier 0x1A gives the suffix "0000001A".
        std::snprintf(suffix, sizeof suffix, "%08X", set->GetIdNameByIndex(i));
        // The image's subtype chooses the converter. Anything not marked RLE is treated as a row
        // image and honours --alpha.
        if (img->subType == TAVRLEImage::SUBTYPE_RLE)
            out.push_back({suffix, RleToPicture(static_cast<TAVRLEImage*>(img), in.palette)});
        else
            out.push_back({suffix, ImageToPicture(static_cast<TAVRowImage*>(img), in.palette, in.alpha)});
    }
    return true;
}

// A font's glyph image, the whole sheet as the font file holds it.
bool ReadFont(const ExportInput& in, std::vector<NamedPicture>& out, std::string& error)
{
    TAVRef<TAVSimpleFont> font(TAVSimpleFont::Create());
    if (!LoadObject(in.path, font.get(), error)) return false;
    TAVImage* img = font->glyphImage;
    // The glyph sheet is converted by its subtype in the same way as an image-set entry, giving
    // one unnamed picture.
    if (img->subType == TAVRLEImage::SUBTYPE_RLE)
        out.push_back({"", RleToPicture(static_cast<TAVRLEImage*>(img), in.palette)});
    else
        out.push_back({"", ImageToPicture(static_cast<TAVRowImage*>(img), in.palette, in.alpha)});
    return true;
}

}  // namespace

// These types are appended after the raw types in AllExportTypes.
std::vector<ExportType> RleExportTypes()
{
    return {
        {"rle", {".rle"}, "RLE image (serialised); transparent pixels get alpha 0", ReadRle},
        {"set", {".rpk"}, "image set: each image as OUT-ID.png, the ID in hexadecimal", ReadSet},
        {"font", {".tft"}, "font file: its glyph image", ReadFont},
    };
}

}  // namespace tavimg
