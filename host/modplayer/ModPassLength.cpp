#include "ModPassLength.h"

#include <unordered_set>

#include "TAVModMixer.h"
#include "TAVModPlayer.h"
#include "TAVModTrack.h"
#include "TAVRef.h"

TAVMODPASS TAVModMeasurePass(TAVMODRECORD* module, const TAVMODTABLES& tables, uint32_t rate,
                             uint64_t maxFrames)
{
    TAVMODPASS pass{0, 0, false};
    TAVRef<TAVModPlayer> player(TAVModPlayer::Create(tables));
    TAVModTrack* reader = TAVModTrack::Create();
    if (!player || !reader || !module) {
        if (reader) reader->Release();
        return pass;
    }
    player->SetTrack(reader);
    reader->Release();
    player->Init(module);

    // The order list has run out and no jump is pending: the song is over.
    auto over = [&] { return player->IsEnd() && player->jumpPending == 0; };
    std::unordered_set<uint32_t> played;
    while (pass.frames < maxFrames) {
        if (player->startDelay > 0) {
            player->AdvanceTick();  // the silent ticks before the first row
            continue;
        }
        if (over()) break;
        uint32_t started = player->rowsStarted;
        int order = player->playingOrder;
        int looping = player->loopCounter;  // before the new row's effects count it down
        player->AdvanceTick();
        if (player->rowsStarted == started && over()) break;  // ran off the order list
        if (player->rowsStarted != started) {
            uint32_t key = uint32_t(player->playingOrder) << 16 | uint32_t(player->playingRow);
            // While a pattern loop goes round (its counter is running) the rows of its order
            // position come again; anything else that meets a played row closes the pass.
            bool loopingBack = looping != 0 && player->playingOrder == order;
            if (!played.insert(key).second && !loopingBack) break;
            ++pass.rows;
        }
        pass.frames += TAVModTickFrames(rate, uint32_t(player->bpm));
    }
    pass.capped = pass.frames >= maxFrames;
    return pass;
}
