// pack: a module as a packed module record, which the player loads without a format
// loader: the converted module and the samples as the mixer prepares them.
#include <memory>

#include "TAVByteStream.h"
#include "ModuleFile.h"
#include "TAVModMixer.h"
#include "Verbs.h"
#include "WholeFile.h"

namespace tavmod {

namespace {

int Run(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const std::string& in = args.positional[0];
    const std::string& out = args.positional[1];
    ModuleFile file;
    std::string error;
    if (!LoadModuleFile(in, file, error)) return report.Fail(in, error);

    TAVByteStreamHandle s = TAVOpenByteStream();
    const TAVModMixer* mixer = file.item->mixer;
    if (file.Module()->SavePackedRecord(s.get(), mixer->sampleData, mixer->sampleSize) != 0)
        return report.Fail(out, "the packed record cannot be written");
    if (!tavtool::WriteWholeFile(out, s->Bytes(), error)) return report.Fail(out, error);
    return tavtool::EXIT_OK;
}

}  // namespace

tavtool::Verb PackVerb()
{
    return {"pack", "FILE OUT", "write a module as a packed module record",
            "FILE is a MOD, S3M or XM module (or a packed record). OUT receives the converted\n"
            "module and its samples prepared as the player stores them (signed 8-bit values),\n"
            "which the player loads without converting anything. Nothing is written when FILE\n"
            "cannot be loaded.",
            {}, 2, 2, Run};
}

}  // namespace tavmod
