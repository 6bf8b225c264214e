/*
 * Reads and writes the host's settings file. AllSettings builds a table of every known key, each
 * with its full INI name, a reader that stores a valid value into HostSettings, and the wording of
 * what is valid. LoadHostSettings looks each key of the file up in that table, collecting a
 * problem line for unknown names and refused values instead of failing. ApplyCommandLine lays
 * options over the result. FormatHostSettings writes the settings back in INI form, with a comment
 * on each line.
 */
#include "HostSettings.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "TAVIniFile.h"
#include "TAVRef.h"
#include "platform/Utf.h"

namespace {

// Only ASCII letters change; every other byte is kept as it is.
std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

std::optional<int> Number(const std::string& text, int lo, int hi)
{
    // At most nine digits, so the value always fits an int. No sign or spaces are accepted: "007"
    // reads as 7, and "-1" is refused.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < lo || value > hi) return std::nullopt;
    return value;
}

std::optional<bool> Flag(const std::string& text)
{
    const std::string t = Lower(text);
    // Matching is case-insensitive, so "YES" and "Off" are accepted.
    if (t == "1" || t == "yes" || t == "on" || t == "true") return true;
    if (t == "0" || t == "no" || t == "off" || t == "false") return false;
    return std::nullopt;
}

// One setting: its full INI name, how its value is read into the settings (false when the
// value cannot be used), and what a valid value looks like (for the problem report).
struct Setting {
    std::string name;
    std::function<bool(const std::string&, HostSettings&)> read;
    std::string expected;
};

std::vector<Setting> AllSettings()
{
    // These build readers bound to one member of HostSettings. A refused value leaves the member
    // untouched and makes the reader return false.
    auto flag = [](bool HostSettings::*field) {
        return [field](const std::string& v, HostSettings& s) {
            const std::optional<bool> f = Flag(v);
            if (f) s.*field = *f;
            return f.has_value();
        };
    };
    auto number = [](int HostSettings::*field, int lo, int hi) {
        return [field, lo, hi](const std::string& v, HostSettings& s) {
            const std::optional<int> n = Number(v, lo, hi);
            if (n) s.*field = *n;
            return n.has_value();
        };
    };
    const std::string flagValues = "1 or 0 (yes or no, on or off, true or false)";
    std::vector<Setting> all = {
        {"Display\\Scale", number(&HostSettings::scale, 0, 8), "a number from 0 to 8"},
        {"Display\\Fullscreen", flag(&HostSettings::fullscreen), flagValues},
        {"Display\\FrameTime", flag(&HostSettings::frameTime), flagValues},
        {"Display\\PauseOnFocusLoss", flag(&HostSettings::pauseOnFocusLoss), flagValues},
        {"Sound\\Volume", number(&HostSettings::volume, 0, 100), "a number from 0 to 100"},
        {"Sound\\Mute", flag(&HostSettings::muted), flagValues},
    };
    // There is one entry per device button, named by the key map's INI key. Codes outside 1..255
    // are refused.
    for (int b = 0; b < BUTTON_COUNT; ++b) {
        all.push_back({tavplat::ToUtf8(KeyMap::IniKey(Button(b))),
                       [b](const std::string& v, HostSettings& s) {
                           const std::optional<int> vk = Number(v, 1, 255);
                           if (vk) s.keys.SetVirtualKey(Button(b), uint32_t(*vk));
                           return vk.has_value();
                       },
                       "a virtual-key code from 1 to 255"});
    }
    for (int p = 0; p < tavplat::PAD_BUTTON_COUNT; ++p) {
        all.push_back({std::string("Gamepad\\") + PadBindings::Name(tavplat::PadButton(p)),
                       [p](const std::string& v, HostSettings& s) {
                           const std::string name = Lower(v);
                           Button b;
                           // "none" unbinds the pad button. Button names are matched after
                           // lowering, so "A" reads like "a".
                           if (name == "none")
                               s.pad.Bind(tavplat::PadButton(p), std::nullopt);
                           else if (KeyMap::ButtonFromName(name.c_str(), b))
                               s.pad.Bind(tavplat::PadButton(p), b);
                           else
                               return false;
                           return true;
                       },
                       "up, down, left, right, a, b, c, start or none"});
    }
    return all;
}

// "Key = value", padded so that the comments after it line up.
std::string Line(const std::string& key, const std::string& value, const std::string& comment)
{
    std::string line = key + " = " + value;
    // The key and value are padded to at least 24 characters, with at least one space. "Scale = 2"
    // is widened to 24 before "; ", while a longer line gets just one space.
    line.resize(std::max<size_t>(line.size() + 1, 24), ' ');
    return line + "; " + comment + "\n";
}

}  // namespace

std::string DefaultSettingsPath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME counts only when it is an absolute path. Otherwise HOME is used, and with
    // neither the result is empty, which LoadHostSettings treats as Missing.
    if (config && config[0] == '/') return std::string(config) + "/tavro/host.ini";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.config/tavro/host.ini";
    return "";
}

SettingsFile LoadHostSettings(const std::string& path, HostSettings& settings, std::vector<std::string>& problems)
{
    std::error_code ec;
    // An error from exists also counts as a missing file.
    if (path.empty() || !std::filesystem::exists(path, ec)) return SettingsFile::Missing;
    // A folder at the path counts as unreadable, not missing.
    if (std::filesystem::is_directory(path, ec)) return SettingsFile::Unreadable;
    // A relative path is taken from the working folder, as every host path of the
    // command line; the engine would take it from the device root.
    const std::string absolute = std::filesystem::absolute(path, ec).string();
    TAVRef<TAVIniFile> ini(TAVIniFile::Create());
    // Any nonzero result from LoadFromFile counts as unreadable.
    if (ini->LoadFromFile(TAVString(tavplat::FromUtf8(absolute).c_str())) != 0) return SettingsFile::Unreadable;

    const std::vector<Setting> all = AllSettings();
    for (int i = 0; i < ini->GetKeyNum(); ++i) {
        TAVString name, value;
        ini->GetKeyByIndex(i, name, value);
        const std::string key = tavplat::ToUtf8(name.c_str()), text = tavplat::ToUtf8(value.c_str());
        const Setting* setting = nullptr;
        for (const Setting& s : all)
            if (s.name == key) setting = &s;
        // Reading goes on past a bad key, so every problem in the file is collected in file order,
        // and the result is still Read.
        if (!setting)
            problems.push_back("unknown setting '" + key + "'");
        else if (!setting->read(text, settings))
            problems.push_back(key + " takes " + setting->expected + ", not '" + text + "'");
    }
    return SettingsFile::Read;
}

void ApplyCommandLine(const HostOptions& options, HostSettings& settings)
{
    // Only these four options reach the settings. A scale of 0 or a volume of -1 means the option
    // was not given. Fullscreen and the frame time can be switched on from the command line but
    // not off.
    if (options.scale > 0) settings.scale = options.scale;
    if (options.fullscreen) settings.fullscreen = true;
    if (options.volume >= 0) settings.volume = options.volume;
    if (options.frameTime) settings.frameTime = true;
}

std::string FormatHostSettings(const HostSettings& s)
{
    std::string text = "<Display>\n";
    text += Line("Scale", std::to_string(s.scale), "window scale at start, 1 to 8; 0 is the largest that fits");
    text += Line("Fullscreen", s.fullscreen ? "1" : "0", "start in fullscreen (F11 switches)");
    text += Line("FrameTime", s.frameTime ? "1" : "0", "show the frame time (F3 switches)");
    text += Line("PauseOnFocusLoss", s.pauseOnFocusLoss ? "1" : "0", "pause while another window has the keyboard");
    text += "<Sound>\n";
    text += Line("Volume", std::to_string(s.volume), "percent of the full level (F7 and F8 step by 10)");
    text += Line("Mute", s.muted ? "1" : "0", "no sound (F6 switches)");
    text += "; The device's buttons as keyboard keys: Windows virtual-key codes\n<Key>\n";
    for (int b = 0; b < BUTTON_COUNT; ++b) {
        const std::string key = tavplat::ToUtf8(KeyMap::IniKey(Button(b)));
        // The name is cut after its first backslash. With no backslash, find gives npos, adding 1
        // wraps it to 0, and the whole name is kept.
        text += key.substr(key.find('\\') + 1) + " = " + std::to_string(s.keys.VirtualKey(Button(b))) + "\n";
    }
    text += "; The device button each gamepad button works: up, down, left, right, a, b, c,\n"
            "; start or none\n<Gamepad>\n";
    for (int p = 0; p < tavplat::PAD_BUTTON_COUNT; ++p) {
        const std::optional<Button> b = s.pad.Bound(tavplat::PadButton(p));
        // An unbound pad button is written as "none", which the reader accepts back.
        text += std::string(PadBindings::Name(tavplat::PadButton(p))) + " = " + (b ? KeyMap::ButtonName(*b) : "none") +
                "\n";
    }
    return text;
}
