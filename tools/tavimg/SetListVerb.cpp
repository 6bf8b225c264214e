// tavimg set-list: what an image set holds.
#include <cstdio>

#include "RleVerbs.h"
#include "SetItems.h"
#include "TAVImgManager.h"
#include "TAVRLEImage.h"
#include "VerbSupport.h"

namespace tavimg {

namespace {

int RunSetList(const tavtool::Args& args, const tavtool::Reporter& report)
{
    TAVRef<TAVImgManager> set(TAVImgManager::Create());
    std::string error;
    // The verb takes exactly one positional argument, the set file.
    if (!LoadObject(args.positional[0], set.get(), error)) return report.Fail(args.positional[0], error);
    std::printf("%-10s %-4s %11s %6s %s\n", "ID", "TYPE", "SIZE", "FORMAT", "RUN BYTES");
    // Slots that hold no item come back null and are skipped, so only filled slots are listed, in
    // slot order.
    for (int i = 0; i < set->slotCount; ++i) {
        auto* img = static_cast<TAVImage*>(set->GetItemByIndexi(i));
        if (!img) continue;
        // Only RLE images fill the RUN BYTES column. Any other subtype is printed as raw with the
        // column left blank.
        const bool rle = img->subType == TAVRLEImage::SUBTYPE_RLE;
        const std::string size = std::to_string(img->width) + "x" + std::to_string(img->height);
        // The temporary string in the last argument lives until the end of the full expression, so
        // its c_str() stays valid throughout the printf call.
        std::printf("%-10s %-4s %11s %6d %s\n", DescribeId(set->GetIdNameByIndex(i)).c_str(), rle ? "rle" : "raw",
                    size.c_str(), img->format,
                    rle ? std::to_string(static_cast<TAVRLEImage*>(img)->dataSize).c_str() : "");
    }
    return tavtool::EXIT_OK;
}

}  // namespace

tavtool::Verb SetListVerb()
{
    return {"set-list", "SET", "show the identifier, type, size and pixel format of every image in a set", "", {},
            1, 1, RunSetList};
}

}  // namespace tavimg
