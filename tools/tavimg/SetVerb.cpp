// tavimg set: PNGs to an image set (raw and RLE images under identifiers, one file).
#include <cstdio>
#include <map>

#include "PictureToImage.h"
#include "Picture.h"
#include "RleEncoding.h"
#include "RleVerbs.h"
#include "SetItems.h"
#include "TAVImgManager.h"
#include "TAVPalette.h"
#include "TAVRLEImageRuns.h"
#include "VerbSupport.h"

namespace tavimg {

namespace {

// Stops at the first pixel that IsTransparent accepts. This decides what an Auto item becomes.
bool HasTransparency(const Picture& picture)
{
    for (uint32_t argb : picture.argb)
        if (IsTransparent(argb)) return true;
    return false;
}

int RunSet(const tavtool::Args& args, const tavtool::Reporter& report)
{
    // The default is 8-bit indexed. A number inside 0..32 for which tavBytesPerPixel gives 0 bytes
    // is refused with the same message as one outside the range.
    int format = TAVFMT_INDEX8;
    if (args.Has("format") && (!tavtool::ParseInt(args.Value("format"), 0, 32, format) || tavBytesPerPixel(format) == 0))
        return report.Usage("set", "--format must be 8, 12, 15, 16 or 32");
    TAVRef<TAVPalette> palette;
    std::optional<uint32_t> key;
    Step step = PaletteOption(args, palette, report);
    // The key is parsed only when the palette loaded, so the exit code of the first failing step
    // is the one returned.
    if (step.ok()) step = KeyOption(args, "set", key, report);
    if (!step.ok()) return step.exitCode;

    std::vector<SetItem> items;
    std::map<uint32_t, std::string> seen;
    // Index 0 is the output path. Every item is parsed and checked before any PNG is read, so a
    // bad or duplicate item fails before any conversion is done.
    for (size_t i = 1; i < args.positional.size(); ++i) {
        SetItem item;
        if (!ParseSetItem(args.positional[i], item))
            return report.Usage("set", "'" + args.positional[i] + "' is not [ID=][rle:|raw:]FILE.png");
        // seen maps each identifier to the first item that claimed it. Two files with the same
        // stem, such as a/Wall.png and b/Wall.png, collide here, and so do a name and the number
        // it stands for.
        if (auto [it, fresh] = seen.emplace(item.id, args.positional[i]); !fresh)
            return report.Usage("set", "'" + args.positional[i] + "' has the identifier of '" + it->second + "'");
        items.push_back(item);
    }

    TAVRef<TAVImgManager> set(TAVImgManager::Create());
    std::string error;
    for (const SetItem& item : items) {
        Picture picture;
        if (Step read = ReadInputPng(item.path, picture, report); !read.ok()) return read.exitCode;
        // An explicit rle: or raw: wins. Auto picks RLE only when the PNG has at least one
        // transparent pixel.
        const bool rle = item.kind == ItemKind::Rle || (item.kind == ItemKind::Auto && HasTransparency(picture));
        if (rle) {
            // RLE has no 32-bit pixel format, so --format 32 fails here, for the first item that
            // becomes RLE, rather than when the options are parsed.
            if (tavrle::PixelBytesOf(format) == 0)
                return report.Fail(item.path, "RLE images hold pixel formats 8, 12, 15 and 16 (give raw: or --format)");
            std::optional<RleResult> encoded =
                PictureToRle(picture, {format, palette.get(), key.value_or(DEFAULT_RLE_KEY)}, error);
            if (!encoded) return report.Fail(item.path, error);
            // Opaque pixels whose colour equals the key in the chosen format will read as
            // transparent. This is a warning, not a failure.
            if (encoded->opaqueAsKey > 0)
                report.Warn(item.path, std::to_string(encoded->opaqueAsKey) +
                                           " opaque pixels have the key colour in this format and become transparent");
            set->AddItem(item.id, encoded->image.get());
        } else {
            TAVRef<TAVRowImage> raw = PictureToImage(picture, {format, palette.get(), key}, error);
            if (!raw) return report.Fail(item.path, error);
            set->AddItem(item.id, raw.get());
        }
        // One line is printed per item, as soon as it is added.
        std::printf("%s  %s  %s\n", DescribeId(item.id, item.name).c_str(), rle ? "rle" : "raw", item.path.c_str());
    }
    // The set is saved only after every item converted, so any failure above returns before OUT is
    // written.
    if (!SaveObject(args.positional[0], set.get(), error)) return report.Fail(args.positional[0], error);
    return tavtool::EXIT_OK;
}

}  // namespace

tavtool::Verb SetVerb()
{
    return {"set", "OUT ITEM...", "make an image set (raw and RLE images under identifiers) of PNGs",
            "Each ITEM is [ID=][rle:|raw:]FILE.png. The ID is a number (decimal or 0x hexadecimal)\n"
            "or a name, which stands for the identifier the runtime derives from it; without ID=\n"
            "the file's name without extension is the name. A PNG with transparent pixels (alpha\n"
            "below 128) becomes an RLE image and any other a raw image, unless rle: or raw: says\n"
            "otherwise. Colours and the key work as in the img and rle commands.",
            {{"format", "N", "pixel format of every image: 8, 12, 15, 16 or 32 (default 8; RLE: not 32)"},
             PALETTE_OPTION,
             {"key", "RRGGBB", "transparent colour of RLE images (default FF00FF); transparent pixels of raw images become it"}},
            2, -1, RunSet};
}

}  // namespace tavimg
