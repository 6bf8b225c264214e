// TAVIniFile: an ordered table of text keys and values, loaded from and saved to the
// system's INI text. Sections are written "<Name>" and every key is kept under its full
// name "Section\Key"; lookups are exact, case-sensitive matches on that full name.
//
// Field order and virtual slot order are part of the module contract (see TAVIoObject).
#pragma once

#include "TAVExport.h"
#include "TAVIoObject.h"

namespace tavio {
class IniNameIndex;
}

// One key of the table. Both strings are made with TAVString::Create and owned by the
// table.
struct TAVINIKEY {
    int32_t written;    // set while saving once the key's line is out
    TAVString* name;    // full name "Section\Key"
    TAVString* value;
};

class TAV_API TAVIniFile : public TAVIoObject {
public:
    static TAVIniFile* Create();

    // Releases every key, empties the table and forgets the stream of a load or save.
    void Free() override;
    void Releasei() override;
    // Writes the table as INI text, keys grouped under one header per section. -1 when
    // no stream is given or no write buffer can be had.
    int SaveDataToStream(TAVStream* s) override;
    // Adds the keys of the INI text from the stream's position to its end; keys already
    // in the table keep their values. -1 when no stream is given or its content cannot be
    // read into memory.
    int LoadDataFromStream(TAVStream* s) override;

    // Copies the value of `name` into `value`; -1 (value untouched) when absent.
    int GetKey(const TAVString& name, TAVString& value);
    // Replaces the value of an existing key; -1 when absent (nothing is created).
    int SetKey(const TAVString& name, const TAVString& value);
    // Appends a new key; -1 when the name is taken (its value is kept).
    int CreateKey(const TAVString& name, const TAVString& value);
    // Removes a key and its strings; -1 when absent.
    int RemoveKey(const TAVString& name);
    int GetKeyNum();
    // Full name and value of the key at `index` in insertion order; -1 when out of range.
    int GetKeyByIndex(int index, TAVString& name, TAVString& value);
    // Empties the table (Free); the object stays usable. Returns 0.
    int Clear();

    TAVStream* stream = nullptr;  // the memory stream of a load or save in progress
    TAVString section;            // section of the lines being loaded
    TAVString line;               // the line being parsed
    TAVTArray<TAVINIKEY> keys;

protected:
    TAVIniFile() = default;
    ~TAVIniFile() override;

    // Linear search by full name; -1 when absent.
    int GetKeyIndex(const TAVString& name);
    // -1 when out of range.
    int RemoveKey(int index);

    // Loading: ReadLine fills `line` with the next line's text (escapes resolved,
    // comments and unprintable bytes dropped, blanks trimmed) and returns 0 after a
    // newline, 1 at the end of the data, -1 without a stream. DealWithLine turns `line`
    // into a section or a key; -1 for a line it ignores.
    int ReadLine();
    int DealWithLine();

    // Saving: OutString writes text as escaped 8-bit bytes; OutKey writes one
    // "Key = Value" line and marks the key written. -1 when no save is in progress.
    int OutString(const TAVString& s);
    int OutKey(int index);

private:
    void ReleaseKeys();
    // Raw bytes to the stream of the save in progress.
    int OutBytes(const char* bytes, int n);

    // Set only while loading, after the fields above so that none of them moves: the
    // loader's hash of the table's names, which keeps loading linear in the number of keys.
    tavio::IniNameIndex* nameIndex = nullptr;
};
