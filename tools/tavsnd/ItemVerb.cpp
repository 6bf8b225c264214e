// tavsnd item IN.WAV OUT: a WAV file as an audio item record.
#include "SoundFiles.h"
#include "SoundSettings.h"
#include "Verbs.h"

namespace tavsnd {

namespace {

int Run(const tavtool::Args& args, const tavtool::Reporter& report)
{
    SoundSettings s;
    std::string error;
    // Options are checked before the WAV file is read, so a bad option is reported as usage and no
    // file is touched.
    if (!ReadSettings(args, s, error)) return report.Usage("item", error);
    const std::string& in = args.positional[0];
    const std::string& out = args.positional[1];
    TAVRef<TAVCDCAudioItem> item(ItemFromWav(in, s, report));
    // ItemFromWav has already reported why it failed, so only the exit code is returned here.
    if (!item) return tavtool::EXIT_FAILED;
    if (!SaveRecord(item.get(), out, error)) return report.Fail(out, error);
    return tavtool::EXIT_OK;
}

}  // namespace

tavtool::Verb ItemVerb()
{
    return {"item", "IN.WAV OUT", "make an audio item record of a WAV file", CONVERSION_HELP, CONVERSION_OPTIONS,
            2, 2, Run};
}

}  // namespace tavsnd
