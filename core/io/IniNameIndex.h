// A hash of the full names in a TAVIniFile's table, kept while a file is being loaded.
// Every loaded line asks whether its key already exists; searching the table for that
// would make loading quadratic in the number of keys, so a file of many keys could stall
// its reader. The index exists only during a load, when nothing else can change the
// table, so it never goes stale.
#pragma once

#include <string_view>
#include <unordered_map>

#include "TAVIniFile.h"

namespace tavio {

// Hashes a name as the standard library does. The maps of names use it instead of
// std::hash itself because the map code made for a hidden type stays hidden: with
// std::hash alone, every instance of the hash table over string views would be exported
// from the engine library as if it were part of its interface.
struct NameHash {
    size_t operator()(std::u16string_view name) const noexcept
    {
        return std::hash<std::u16string_view>{}(name);
    }
};

class IniNameIndex {
public:
    explicit IniNameIndex(TAVTArray<TAVINIKEY>& keys)
    {
        for (int i = 0; i < keys.GetCount(); ++i) Add(*keys[i].name, i);
    }

    // Index of the key named `name`, or -1.
    int Find(const TAVString& name) const
    {
        auto hit = byName.find(View(name));
        return hit == byName.end() ? -1 : hit->second;
    }

    // `name` must be the table's own string: the index refers to its text, which stays put
    // while the key exists.
    void Add(const TAVString& name, int index) { byName.emplace(View(name), index); }

private:
    static std::u16string_view View(const TAVString& s) { return {s.c_str(), size_t(s.Length())}; }

    std::unordered_map<std::u16string_view, int, NameHash> byName;
};

}  // namespace tavio
