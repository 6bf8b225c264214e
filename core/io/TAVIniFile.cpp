// The key table of TAVIniFile and its lifecycle. Loading and saving live in
// TAVIniFileLoader.cpp and TAVIniFileSaver.cpp.
#include "TAVIniFile.h"

#include "IniNameIndex.h"

namespace {

// Equal full names. Lengths are compared first: most keys of a table differ in length
// from the one searched, and a table is searched once per key while loading.
bool SameName(const TAVString& a, const TAVString& b)
{
    return a.Length() == b.Length() && a == b;
}

}  // namespace

TAVIniFile* TAVIniFile::Create()
{
    return new TAVIniFile();
}

TAVIniFile::~TAVIniFile()
{
    // Release() frees first; this catches an object deleted through Releasei() alone.
    ReleaseKeys();
}

void TAVIniFile::ReleaseKeys()
{
    for (int i = 0; i < keys.GetCount(); ++i) {
        keys[i].name->Release();
        keys[i].value->Release();
    }
    keys.Clear();
}

void TAVIniFile::Free()
{
    ReleaseKeys();
    section = u"";
    line = u"";
    stream = nullptr;
}

void TAVIniFile::Releasei()
{
    delete this;
}

int TAVIniFile::GetKeyIndex(const TAVString& name)
{
    if (nameIndex) return nameIndex->Find(name);
    for (int i = 0; i < keys.GetCount(); ++i) {
        if (SameName(*keys[i].name, name)) return i;
    }
    return -1;
}

int TAVIniFile::GetKey(const TAVString& name, TAVString& value)
{
    int i = GetKeyIndex(name);
    if (i < 0) return -1;
    value = *keys[i].value;
    return 0;
}

int TAVIniFile::SetKey(const TAVString& name, const TAVString& value)
{
    int i = GetKeyIndex(name);
    if (i < 0) return -1;
    *keys[i].value = value;
    return 0;
}

int TAVIniFile::CreateKey(const TAVString& name, const TAVString& value)
{
    if (GetKeyIndex(name) >= 0) return -1;
    TAVString* n = TAVString::Create(name);
    TAVString* v = TAVString::Create(value);
    if (!n || !v) {
        if (n) n->Release();
        if (v) v->Release();
        return -1;
    }
    int i = keys.Grow(1);
    keys[i] = TAVINIKEY{0, n, v};
    if (nameIndex) nameIndex->Add(*n, i);
    return 0;
}

int TAVIniFile::RemoveKey(int index)
{
    if (index < 0 || index >= keys.GetCount()) return -1;
    keys[index].name->Release();
    keys[index].value->Release();
    keys.Remove(index, 1);
    return 0;
}

int TAVIniFile::RemoveKey(const TAVString& name)
{
    return RemoveKey(GetKeyIndex(name));
}

int TAVIniFile::GetKeyNum()
{
    return keys.GetCount();
}

int TAVIniFile::GetKeyByIndex(int index, TAVString& name, TAVString& value)
{
    if (index < 0 || index >= keys.GetCount()) return -1;
    name = *keys[index].name;
    value = *keys[index].value;
    return 0;
}

int TAVIniFile::Clear()
{
    Free();
    return 0;
}
