// table: the music player's pitch tables, written from their rules as the table file
// the player reads from "\Windows\ModPlay.tab".
#include <memory>

#include "TAVByteStream.h"
#include "ModTables.h"
#include "TAVModPlayer.h"
#include "TAVRef.h"
#include "Verbs.h"
#include "WholeFile.h"

namespace tavmod {

namespace {

int Run(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const std::string& out = args.positional[0];
    // The player is built from tables computed by TAVModBuildTables, so no table file is needed to
    // write one.
    TAVRef<TAVModPlayer> player(TAVModPlayer::Create(TAVModBuildTables()));
    TAVByteStreamHandle s = TAVOpenByteStream();
    // A null player or stream, or a failed save, is reported as out of memory, and nothing is
    // written.
    if (!player || !s || player->SaveDataToStream(s.get()) != 0) return report.Fail(out, "out of memory");
    std::string error;
    // The stream's bytes go to OUT in a single write.
    if (!tavtool::WriteWholeFile(out, s->Bytes(), error)) return report.Fail(out, error);
    return tavtool::EXIT_OK;
}

}  // namespace

tavtool::Verb TableVerb()
{
    return {"table", "OUT", "write the music player's pitch table file",
            "OUT receives the four pitch tables of the player (1800 bytes: the semitone periods,\n"
            "the vibrato sine, the linear frequencies and the non-linear periods), computed from\n"
            "their rules. The host reads them from \\Windows\\ModPlay.tab on the device; without\n"
            "that file every song plays silent.",
            {}, 1, 1, Run};
}

}  // namespace tavmod
