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

    std::unordered_map<std::u16string_view, int> byName;
};

}  // namespace tavio
