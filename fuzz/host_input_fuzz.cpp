// Arbitrary text as the host's three inputs from files: an input script (events at turn
// numbers), a module descriptor (the game's settings) and its key settings. Beyond
// sanitizer reports it checks what must hold for any input: accepted events are sorted by
// turn and in range, errors name their line, settings stay usable (no negative delay, a
// positive audio buffer) and a key never sends more messages than there are buttons.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "InputScript.h"
#include "KeyMap.h"
#include "ModuleDescriptor.h"
#include "TAVIniFile.h"
#include "TAVRef.h"
#include "TAVByteStream.h"

namespace {

void CheckScript(const std::string& text)
{
    std::vector<ScriptEvent> events;
    std::string error;
    if (!ParseInputScript(text, "f", events, error)) {
        if (error.rfind("f:", 0) != 0) std::abort();
        return;
    }
    for (size_t i = 0; i < events.size(); ++i) {
        const ScriptEvent& e = events[i];
        if (e.frame < 0 || (i > 0 && events[i - 1].frame > e.frame)) std::abort();
        if (e.kind == ScriptEvent::Kind::Pen && (e.x < -32768 || e.x > 32767 || e.y < -32768 || e.y > 32767))
            std::abort();
        if (e.kind == ScriptEvent::Kind::Char && e.text.empty()) std::abort();
        if (e.kind == ScriptEvent::Kind::Key && (int(e.button) < 0 || int(e.button) >= BUTTON_COUNT)) std::abort();
    }
}

void CheckDescriptor(const std::vector<unsigned char>& bytes)
{
    TAVRef<TAVIniFile> ini(TAVIniFile::Create());
    auto s = TAVOpenByteStream(bytes);
    if (ini->LoadDataFromStream(s.get()) != 0) return;

    ModuleSettings settings;
    ReadModuleSettings(ini.get(), settings);
    if (settings.frameDelay < 0 || settings.AudioBufferFrames() <= 0) std::abort();

    KeyMap keys;
    keys.ApplyOverrides(ini.get());
    for (int b = 0; b < BUTTON_COUNT; ++b) {
        KeyMessage out[BUTTON_COUNT];
        for (bool down : {true, false}) {
            int n = keys.Translate(keys.VirtualKey(Button(b)), down, out);
            if (n < 0 || n > BUTTON_COUNT) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckScript(std::string(reinterpret_cast<const char*>(data), size));
    CheckDescriptor(std::vector<unsigned char>(data, data + size));
    return 0;
}
