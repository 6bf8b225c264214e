// table: the music player's pitch tables, written from their rules as the table file
// the player reads from "\Windows\ModPlay.tab".
#include <memory>

#include "Commands.h"
#include "TAVByteStream.h"
#include "ModTables.h"
#include "TAVModPlayer.h"
#include "TAVRef.h"
#include "WholeFile.h"

namespace tavmod {

int RunTable(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const std::string& out = args.positional[0];
    TAVRef<TAVModPlayer> player(TAVModPlayer::Create(TAVModBuildTables()));
    TAVByteStreamHandle s = TAVOpenByteStream();
    if (!player || !s || player->SaveDataToStream(s.get()) != 0) return report.Fail(out, "out of memory");
    std::string error;
    if (!tavtool::WriteWholeFile(out, s->Bytes(), error)) return report.Fail(out, error);
    return tavtool::EXIT_OK;
}

}  // namespace tavmod
