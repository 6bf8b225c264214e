#include "ModuleDescriptor.h"

#include <algorithm>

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
