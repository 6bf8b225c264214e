// The effects pass of the playback engine: every tick, each channel's row group is read
// again and its effects applied. Tick 0 is the tick that starts the row.
#include <algorithm>

#include "ModPeriods.h"
#include "TAVModPlayer.h"
#include "TAVModTrack.h"

namespace {

int ClampVolume(int v)
{
    return std::clamp(v, 0, 64);
}

// Value of a vibrato or tremolo waveform at a position of 256 steps per cycle: sine,
// ramp or square. Waveform 3 (left free by the format) plays as the sine.
int Waveform(const TAVMODTABLES& t, int type, int8_t pos)
{
    // Bits 2..6 of the position index one half-cycle of 32 steps; the sign picks the half. For
    // example, pos 40 gives i=10, and pos -88 also gives i=10, because -22 & 31 is 10.
    int i = (pos >> 2) & 31;
    switch (type & 3) {
    case 1:
        // Ramp: i=10 gives 80 in the upper half and 175 in the lower. The square wave keeps 255
        // throughout, and callers apply the sign from the position.
        return pos < 0 ? 255 - i * 8 : i * 8;
    case 2:
        return 255;
    default:
        return t.sineTable[i];
    }
}

// Multipliers of the S3M retrigger's volume change by mode: 6 is x 2/3, 7 x 1/2, 14
// x 3/2, 15 x 2; the others add the amounts below.
int RetrigVolume(int mode, int v)
{
    // Modes 0 and 8 add 0 and leave the volume as it was. Results can fall outside 0..64 (mode 15
    // on 40 gives 80), so the caller clamps them.
    static constexpr int add[16] = {0, -1, -2, -4, -8, -16, 0, 0, 0, 1, 2, 4, 8, 16, 0, 0};
    switch (mode) {
    case 6:
        return v * 2 / 3;
    case 7:
        return v / 2;
    case 14:
        return v * 3 / 2;
    case 15:
        return v * 2;
    default:
        return v + add[mode & 15];
    }
}

}  // namespace

// The state one channel's effects work on during a tick.
struct TAVModPlayer::EffectContext {
    TAVModPlayer& player;
    TAVMODCHANNEL& ch;
    // The channel index, used to write the module's panning table.
    int c;
    // Fixed when RunEffects starts, so a speed effect that resets tickCount later in the row does
    // not change it.
    bool tick0;

    int Period(int note) const { return player.Period(note, ch.baseRate); }

    // PT A, 5, 6: on ticks after the first, up by x and down by y.
    void VolumeSlide(int a)
    {
        // For example, a=0x30 adds 3 and a=0x05 takes off 5 per tick; when both nibbles are set
        // the net change is x - y.
        if (!tick0) ch.currentVolume = ClampVolume(ch.currentVolume + (a >> 4) - (a & 15));
    }

    // Other ticks move finalPeriod toward targetPeriod by portaSpeed and snap when within one
    // step. From 400 to target 380 at speed 8 the period runs 392, 384, then 380.
    void ToneSlide()
    {
        if (tick0) {
            ch.currentPeriod = ch.finalPeriod;
            return;
        }
        int d = ch.finalPeriod - ch.targetPeriod;
        int distance = d < 0 ? -d : d;
        if (d != 0 && ch.portaSpeed <= distance)
            ch.finalPeriod += d > 0 ? -ch.portaSpeed : ch.portaSpeed;
        else
            ch.finalPeriod = ch.targetPeriod;
        ch.currentPeriod = ch.finalPeriod;
    }

    void Vibrato()
    {
        int w = Waveform(player.tables, ch.waveControl, ch.vibratoPos);
        // The mask keeps a multiple of 4 no greater than 0x7FC. Depth 4 with w=255 gives
        // 1020>>5=31, and 31 & 0x7FC is 28.
        int delta = ((ch.autoVibDepth * w) >> 5) & 0x7FC;
        // The offset goes into finalPeriod only, leaving currentPeriod as the centre, so the
        // wobble never builds up over ticks.
        ch.finalPeriod = ch.currentPeriod + (ch.vibratoPos < 0 ? -delta : delta);
        if (!tick0) ch.vibratoPos = int8_t(ch.vibratoPos + ch.vibratoSpeed);
    }

    void Tremolo()
    {
        int w = Waveform(player.tables, ch.waveControl >> 4, ch.tremoloPos);
        // Depth 8 at the peak w=255 gives 2040>>6=31 volume steps, clamped to 0..64.
        int delta = (ch.tremoloDepth * w) >> 6;
        ch.finalVolume = ch.tremoloPos < 0 ? std::max(ch.currentVolume - delta, 0)
                                           : std::min(ch.currentVolume + delta, 64);
        if (!tick0) ch.tremoloPos = int8_t(ch.tremoloPos + ch.tremoloSpeed);
    }

    void SetPanning(int pan)
    {
        if (!player.panAllowed) return;
        ch.pan = pan;
        // The value goes into both the channel and the module's per-channel panning table.
        player.module->panning[c] = uint8_t(pan);
    }

    void ProTracker(int effect, int a);
    void Extended(int sub, int y);
    void S3MVolumeSlide(int a);
    void S3MPitchSlide(int a, int direction);
    void S3MTremor(int a);
    void S3MRetrig(int a);
    // XM A, H and P: on ticks after the first, up by x, or down by y when x is 0.
    static void XMSlide(bool tick0, uint8_t& memory, int a, int32_t& value, int hi)
    {
        // The memory is updated even on tick 0, and a=0 reuses it. With memory 0x05 the value
        // drops by 5 on each later tick, clamped to 0..hi.
        if (a != 0) memory = uint8_t(a);
        if (tick0) return;
        int x = memory >> 4, y = memory & 15;
        value = std::clamp(value + (x != 0 ? x : -y), 0, hi);
    }
};

void TAVModPlayer::EffectContext::ProTracker(int effect, int a)
{
    int x = a >> 4, y = a & 15;
    switch (effect) {
    case 0x0:
        if (a != 0) {
            // Arpeggio cycles by tickCount mod 3: a=0x47 plays note+0, +4 and +7 semitones in
            // turn. periodSet keeps RunEffects from overwriting the result.
            int phase = player.tickCount % 3;
            int offset = phase == 0 ? 0 : phase == 1 ? x : y;
            ch.finalPeriod = Period(ch.note + ch.transpose + offset);
            ch.periodSet = 1;
        }
        break;
    case 0x1:
    case 0x2:
        // The memory keeps four times the parameter, and a zero parameter reuses it. Effect 1
        // lowers the period and effect 2 raises it, on every tick but the first.
        if (a != 0) ch.slideMemory = 4 * a;
        if (!tick0) ch.currentPeriod += effect == 0x1 ? -ch.slideMemory : ch.slideMemory;
        break;
    case 0x3:
        // Clears trigger on the row that carries the slide, then slides finalPeriod toward
        // targetPeriod.
        ch.trigger = 0;
        if (a != 0) ch.portaSpeed = 4 * a;
        ToneSlide();
        ch.periodSet = 1;
        break;
    case 0x4:
        // A zero nibble keeps the earlier depth or speed.
        if (y != 0) ch.autoVibDepth = y;
        if (x != 0) ch.vibratoSpeed = 4 * x;
        Vibrato();
        ch.periodSet = 1;
        break;
    case 0x5:
        ch.trigger = 0;
        // Continues the tone slide at the remembered speed; the parameter here drives only the
        // volume slide.
        ToneSlide();
        VolumeSlide(a);
        ch.periodSet = 1;
        break;
    case 0x6:
        Vibrato();
        VolumeSlide(a);
        ch.periodSet = 1;
        break;
    case 0x7:
        if (y != 0) ch.tremoloDepth = y;
        if (x != 0) ch.tremoloSpeed = 4 * x;
        Tremolo();
        ch.volumeSet = 1;
        break;
    case 0x8:
        SetPanning(a);
        break;
    case 0x9:
        if (a != 0) ch.offsetMemory = uint32_t(a) * 256;
        // The memory is in units of 256; the start is held to the sample's length, and is 0
        // without a sample.
        ch.start = std::min(ch.offsetMemory, ch.sample ? ch.sample->length : 0u);
        break;
    case 0xA:
        VolumeSlide(a);
        break;
    case 0xB:
        // Skipped while a pattern delay is running, so the jump is registered only once.
        if (player.patternDelayLeft == 0) {
            player.breakRow = 0;
            player.orderPos = a - 1;
            player.jumpPending = 3;
        }
        break;
    case 0xC:
        if (tick0) ch.currentVolume = std::min(a, 64);
        break;
    case 0xD:
        if (player.patternDelayLeft == 0) {
            // The row is given in decimal, one digit per nibble.
            player.breakRow = std::min(10 * x + y, 64);
            player.jumpPending = 3;
        }
        break;
    case 0xE:
        Extended(x, y);
        break;
    case 0xF:
        if (tick0 && player.patternDelayLeft == 0) {
            // With extendedSpeed, values of 32 and up set the tempo and smaller nonzero ones set
            // the speed; without it every nonzero value is a speed. Zero is ignored.
            if (player.extendedSpeed && a >= 32) {
                player.bpm = a;
            } else if (a != 0) {
                player.tickCount = 0;
                player.speed = a;
            }
        }
        break;
    }
}

void TAVModPlayer::EffectContext::Extended(int sub, int y)
{
    switch (sub) {
    case 0x1:
        if (tick0) ch.currentPeriod -= 4 * y;
        break;
    case 0x2:
        if (tick0) ch.currentPeriod += 4 * y;
        break;
    case 0x3:
        ch.glissando = y;
        break;
    case 0x4:
        // The low nibble of waveControl selects the vibrato waveform and the high nibble the
        // tremolo one (E7y below), matching how Vibrato and Tremolo read it.
        ch.waveControl = uint8_t((ch.waveControl & 0xF0) | y);
        break;
    case 0x6:
        if (!tick0) break;
        if (y == 0) {
            player.loopRow = player.rowPos - 1;
            break;
        }
        // loopCounter belongs to the player, not the channel. With y=2 the counter runs 2, 1, 0,
        // so the loop jumps back twice and its rows play three times.
        if (player.loopCounter == 0)
            player.loopCounter = y;
        else
            --player.loopCounter;
        if (player.loopCounter != 0) player.rowPos = player.loopRow;
        break;
    case 0x7:
        ch.waveControl = uint8_t((ch.waveControl & 0x0F) | (y << 4));
        break;
    case 0x8:
        SetPanning(y * 16);
        break;
    case 0x9:
        if (y != 0) {
            // Retriggers every y ticks. With y=3 the counter goes 0→3→2 on tick 0, then 1, then 0,
            // and tick 3 triggers again.
            if (ch.retrigCounter == 0) {
                ch.trigger = 1;
                ch.retrigCounter = y;
            }
            --ch.retrigCounter;
        }
        break;
    case 0xA:
        if (tick0) ch.currentVolume = std::min(ch.currentVolume + y, 64);
        break;
    case 0xB:
        if (tick0) ch.currentVolume = std::max(ch.currentVolume - y, 0);
        break;
    case 0xC:
        if (player.tickCount >= y) ch.currentVolume = 0;
        break;
    case 0xD:
        // The note fires only on tick y; every other tick clears trigger.
        ch.trigger = player.tickCount == y ? 1 : 0;
        break;
    case 0xE:
        // The delay is only set when none is running, so repeats of the row cannot extend it.
        if (tick0 && player.patternDelayLeft == 0) player.patternDelay = y + 1;
        break;
    }
}

void TAVModPlayer::EffectContext::S3MVolumeSlide(int a)
{
    if (a != 0) ch.volSlideMemory = uint8_t(a);
    int x = ch.volSlideMemory >> 4, y = ch.volSlideMemory & 15;
    int v = ch.currentVolume;
    // x=0 is checked first, so D0F slides down by 15 on every tick, tick 0 included. DF3 takes 3
    // off once, on tick 0 only. A D with neither nibble 0 nor 15 changes nothing.
    if (x == 0)
        v -= y;
    else if (y == 0)
        v += x;
    else if (x == 15 && tick0)
        v -= y;
    else if (y == 15 && tick0)
        v += x;
    ch.currentVolume = ClampVolume(v);
}

// S3M E (direction +1, down in pitch) and F (-1): fine (Fx) and extra fine (Ex) slides
// on tick 0, normal slides on the other ticks; one memory for both.
void TAVModPlayer::EffectContext::S3MPitchSlide(int a, int direction)
{
    if (a != 0) ch.slideMemory = a;
    int m = ch.slideMemory, x = m >> 4, y = m & 15;
    // For example, 0xF3 moves 12 on tick 0, 0xE3 moves 3 on tick 0, and 0x10 moves 64 on every
    // later tick.
    if (x == 15) {
        if (tick0) ch.currentPeriod += direction * 4 * y;
    } else if (x == 14) {
        if (tick0) ch.currentPeriod += direction * y;
    } else if (!tick0) {
        ch.currentPeriod += direction * 4 * m;
    }
}

void TAVModPlayer::EffectContext::S3MTremor(int a)
{
    if (a != 0) ch.tremorMemory = uint8_t(a);
    if (!tick0) {
        // On for x+1 ticks, then off for y+1: 0x21 sounds for 3 ticks and is silent for 2, with
        // the counter taken mod 5.
        int on = (ch.tremorMemory >> 4) + 1, off = (ch.tremorMemory & 15) + 1;
        ch.tremorCounter %= on + off;
        ch.finalVolume = ch.tremorCounter < on ? ch.currentVolume : 0;
        ++ch.tremorCounter;
    }
    // Raised on tick 0 as well, so that tick keeps the previous finalVolume instead of having it
    // reset to currentVolume.
    ch.volumeSet = 1;
}

void TAVModPlayer::EffectContext::S3MRetrig(int a)
{
    int x = a >> 4, y = a & 15;
    if (y != 0) {
        ch.retrigInterval = y;
        ch.retrigMode = x;
    }
    // A nonzero y sets both interval and mode; a nonzero x with y=0 changes only the mode. Until
    // an interval is known, nothing happens.
    if (x != 0) ch.retrigMode = x;
    if (ch.retrigInterval <= 0) return;
    if (ch.retrigCounter == 0) {
        ch.trigger = 1;
        ch.retrigCounter = ch.retrigInterval;
        // The volume change applies only to retriggers after tick 0.
        if (!tick0) ch.currentVolume = ClampVolume(RetrigVolume(ch.retrigMode, ch.currentVolume));
    }
    --ch.retrigCounter;
}

void TAVModPlayer::RunEffects(TAVMODCHANNEL& ch, int c)
{
    // The flags start cleared each tick; any effect that writes finalPeriod or finalVolume raises
    // one, and the end of this method copies current to final for the ones left clear.
    ch.periodSet = ch.volumeSet = 0;
    EffectContext fx{*this, ch, c, tickCount == 0};
    if (ch.row) {
        track->BeginRow(ch.row);
        // The row is read as opcode and argument pairs up to a zero opcode.
        for (uint8_t op = track->NextByte(); op != 0; op = track->NextByte()) {
            int a = track->NextByte();
            if (op >= TAVTRK_MODEFFECT0 && op <= TAVTRK_MODEFFECTF) {
                fx.ProTracker(op - TAVTRK_MODEFFECT0, a);
                continue;
            }
            switch (op) {
            case TAVTRK_S3MSPEED:
                // A speed of 0 is ignored.
                if (fx.tick0 && patternDelayLeft == 0 && a != 0) {
                    speed = a;
                    tickCount = 0;
                }
                break;
            case TAVTRK_S3MVOLSLIDE:
                fx.S3MVolumeSlide(a);
                break;
            case TAVTRK_S3MSLIDEDOWN:
                fx.S3MPitchSlide(a, 1);
                break;
            case TAVTRK_S3MSLIDEUP:
                fx.S3MPitchSlide(a, -1);
                break;
            case TAVTRK_S3MTREMOR:
                fx.S3MTremor(a);
                break;
            case TAVTRK_S3MRETRIG:
                fx.S3MRetrig(a);
                break;
            case TAVTRK_S3MTEMPO:
                if (fx.tick0 && patternDelayLeft == 0) bpm = a;
                break;
            case TAVTRK_XMVOLSLIDE:
                EffectContext::XMSlide(fx.tick0, ch.volSlideMemory, a, ch.currentVolume, 64);
                break;
            case TAVTRK_XMGLOBALVOL:
                // Applied on every tick, held at 64.
                globalVolume = std::min(a, 64);
                break;
            case TAVTRK_XMGLOBALSLIDE:
                EffectContext::XMSlide(fx.tick0, globalSlideMemory, a, globalVolume, 64);
                break;
            case TAVTRK_XMPANSLIDE:
                EffectContext::XMSlide(fx.tick0, ch.panSlideMemory, a, ch.pan, 255);
                break;
            }
        }
    }
    if (!ch.periodSet) ch.finalPeriod = ch.currentPeriod;
    if (!ch.volumeSet) ch.finalVolume = ch.currentVolume;
}
