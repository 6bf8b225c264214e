// tavimg png: any engine image file, palette or table back to PNG for inspection.
#include <algorithm>
#include <cctype>

#include "ExportTypes.h"
#include "platform/PngFile.h"
#include "TAVPalette.h"
#include "Verbs.h"
#include "VerbSupport.h"

namespace tavimg {

namespace {

// Lower-cases byte by byte, e.g. ".PNG" becomes ".png", so extensions match without regard to
// case.
std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// A --type value must match a type name exactly, and it overrides the extension: an unknown name
// yields null even if the extension would match. Without --type, the lower-cased extension, dot
// included, is looked up in each type's list, and the first type listing it wins.
const ExportType* FindType(const std::vector<ExportType>& types, const tavtool::Args& args, const std::string& in)
{
    if (args.Has("type")) {
        for (const ExportType& t : types)
            if (t.name == args.Value("type")) return &t;
        return nullptr;
    }
    // A name with no extension gives "", which matches only a type that lists "".
    const std::string ext = Lower(std::filesystem::path(in).extension().string());
    for (const ExportType& t : types)
        if (std::find(t.extensions.begin(), t.extensions.end(), ext) != t.extensions.end()) return &t;
    return nullptr;
}

// OUT.png for a single picture; OUT-SUFFIX.png for each picture of a set.
std::filesystem::path OutputFor(const std::filesystem::path& out, const std::string& suffix)
{
    // An empty suffix means a single picture and keeps OUT as given.
    if (suffix.empty()) return out;
    std::filesystem::path p = out;
    // E.g. "dir/art.png" with suffix "3" becomes "dir/art-3.png".
    p.replace_filename(out.stem().string() + "-" + suffix + out.extension().string());
    return p;
}

// Finds the input's type, reads any --palette, has the type read the file into one or more named
// pictures, and writes each picture as a PNG.
int Run(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const std::vector<ExportType> types = AllExportTypes();
    const std::string& in = args.positional[0];
    const ExportType* type = FindType(types, args, in);
    if (!type) {
        std::string names;
        for (const ExportType& t : types) names += (names.empty() ? "" : ", ") + t.name;
        // The usage message lists the known type names, worded differently for a wrong --type and
        // for an extension that names no type.
        return report.Usage("png", args.Has("type") ? "unknown --type (known: " + names + ")"
                                                    : "cannot tell the file type from its name; give --type (" + names + ")");
    }
    TAVRef<TAVPalette> palette;
    // The palette may stay null; the type reader then falls back as the help text describes.
    Step step = PaletteOption(args, palette, report);
    if (!step.ok()) return step.exitCode;

    std::vector<NamedPicture> pictures;
    std::string error;
    // The reader receives the input path, the palette or null, and whether --alpha was given.
    if (!type->read({in, palette.get(), args.Has("alpha")}, pictures, error)) return report.Fail(in, error);
    // Writing stops at the first failure; pictures already written stay on disk.
    for (const NamedPicture& p : pictures) {
        const std::filesystem::path out = OutputFor(args.positional[1], p.suffix);
        if (!tavplat::WritePngFile(out.string(), p.picture, error)) return report.Fail(out.string(), error);
    }
    return tavtool::EXIT_OK;
}

// Builds the help text from the same type list that FindType searches, so the two always agree.
std::string TypeList()
{
    std::string text = "File types (guessed from the extension, or given with --type):\n";
    for (const ExportType& t : AllExportTypes()) {
        std::string exts;
        for (const std::string& e : t.extensions) exts += (exts.empty() ? "" : " ") + e;
        text += "  " + t.name + " (" + exts + "): " + t.description + "\n";
    }
    // The final lines explain the palette fallback and the OUT-ID.png naming that OutputFor
    // produces.
    return text + "8-bit data is shown with --palette, else the image's own palette, else grey levels.\n"
                  "A file holding several images writes OUT-ID.png for each.";
}

}  // namespace

tavtool::Verb PngVerb()
{
    return {"png", "IN OUT.png", "write an engine image, palette or table as a PNG", TypeList(),
            {{"type", "T", "the type of IN when its extension does not tell"}, PALETTE_OPTION,
             {"alpha", "", "take bits 24-31 of 32-bit pixels as alpha"}},
            2, 2, Run};
}

}  // namespace tavimg
