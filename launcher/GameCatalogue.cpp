#include "GameCatalogue.h"

#include "TAVFindFile.h"
#include "TAVGrpMenu.h"
#include "TAVIniFile.h"
#include "TAVRLEImage.h"
#include "TAVRef.h"

namespace vorela {

namespace {

// The icon of the game a descriptor names, or null when its package has no "Game.ini",
// no icon key or no such image.
TAVRef<TAVRLEImage> LoadIcon(TAVIniFile* ini, const TAVString& descriptor)
{
    ini->Clear();
    ini->LoadFromFile(descriptor);
    // A descriptor without a package key leaves its own path here.
    TAVString package = descriptor;
    ini->GetKey(TAVString(u"Game\\TAV"), package);

    ini->Clear();
    ini->LoadFromFile(package + TAVString(u"@Game.ini"));
    TAVString iconName;
    if (ini->GetKey(TAVString(u"StdInfo\\Icon"), iconName) != 0) return {};
    TAVRef<TAVRLEImage> icon(TAVRLEImage::Create());
    icon->LoadFromFile(package + TAVString(u"@") + iconName);
    return icon;
}

void AddFolder(TAVGrpMenu* menu, TAVIniFile* ini, const TAVString& folder)
{
    TAVFindFile* finder = TAVFindFile::FindFirst(folder + TAVString(u"*.ini"), 0);
    if (!finder) return;
    while (finder->name.Length() > 0) {
        TAVRef<TAVRLEImage> icon = LoadIcon(ini, folder + finder->name);
        menu->Add(finder->name.GetFileNameNoExt(), icon.get(), nullptr);
        finder->FindNext();
    }
    finder->Close();
}

}  // namespace

int AddGames(TAVGrpMenu* menu, const TAVString& gameFolder, const TAVString& secondFolder)
{
    TAVRef<TAVIniFile> ini(TAVIniFile::Create());
    AddFolder(menu, ini.get(), gameFolder);
    int gameFolderCount = menu->GetItemCount();
    AddFolder(menu, ini.get(), secondFolder);
    return gameFolderCount;
}

}  // namespace vorela
