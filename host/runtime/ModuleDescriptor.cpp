#include "ModuleDescriptor.h"

#include <algorithm>
#include <string_view>

#include "TAVIniFile.h"

void ReadModuleSettings(TAVIniFile* ini, ModuleSettings& settings)
{
    // The keys are read in this order into one variable that a missing key leaves
    // unchanged: a descriptor without "Game\DLL" therefore names its package as the
    // library, which then fails to load. Numbers are only taken from keys that exist.
    TAVString value;
    ini->GetKey(u"Game\\TAV", value);
    settings.package = value;
    ini->GetKey(u"Game\\DLL", value);
    settings.library = value;
    if (ini->GetKey(u"Game\\Sleep", value) == 0) settings.frameDelay = std::max(TAVTextUtil::Atoi(value), 0);
    if (ini->GetKey(u"Game\\Video", value) == 0) settings.landscape = TAVTextUtil::Atoi(value) == 5;
    const int buffer = ini->GetKey(u"Game\\AudioBF", value) == 0 ? TAVTextUtil::Atoi(value) : 0;
    settings.audioBuffer = buffer >= 0 && buffer <= ModuleSettings::MAX_AUDIO_BUFFER ? buffer : 0;
}

TAVString ModuleName(TAVIniFile* ini, const TAVString& iniPath)
{
    TAVString name;
    if (ini->GetKey(u"Game\\Name", name) == 0 && name.Length() > 0) return name;
    // Host paths ("/home/me/game.ini") separate folders with "/" too.
    const std::u16string_view path(iniPath.c_str(), size_t(iniPath.Length()));
    const size_t slash = path.find_last_of(u"\\/@");
    std::u16string_view file = slash == path.npos ? path : path.substr(slash + 1);
    const size_t dot = file.rfind(u'.');
    if (dot != file.npos) file = file.substr(0, dot);
    return TAVString(file.data(), int(file.size()));
}
