/*
 * Exercises the key table of TAVIniFile and its text form. Loading reads "<Section>" header lines
 * and "name = value" lines into keys named "Section\name", kept in file order. Saving writes one
 * header per section, followed by that section's lines, with escapes. The helpers wrap the steps
 * each test repeats: LoadText and SaveText go through in-memory byte streams, Keys lists the table
 * by index, FromKeys fills a table with CreateKey, and Value returns nullopt when GetKey fails.
 * The file tests at the end use a temporary directory, and they use a debug sink to capture the
 * messages the loader reports.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TAVByteStream.h"
#include "TAVDebug.h"
#include "TAVIniFile.h"
#include "TAVRef.h"
#include "TestSupport.h"

using tavtest::TempDir;

namespace {

using IniPtr = TAVRef<TAVIniFile>;

using KeyList = std::vector<std::pair<std::u16string, std::u16string>>;

IniPtr NewIni()
{
    return IniPtr(TAVIniFile::Create());
}

// Copies exactly Length() units, so comparisons do not depend on a terminator.
std::u16string Str(const TAVString& s)
{
    return std::u16string(s.c_str(), size_t(s.Length()));
}

IniPtr LoadText(const std::string& text)
{
    IniPtr ini = NewIni();
    auto s = TAVOpenByteStream(text);
    EXPECT_EQ(ini->LoadDataFromStream(s.get()), 0);
    return ini;
}

std::string SaveText(TAVIniFile& ini)
{
    auto s = TAVOpenByteStream();
    EXPECT_EQ(ini.SaveDataToStream(s.get()), 0);
    return std::string(s->Bytes().begin(), s->Bytes().end());
}

// Walks indices 0 to GetKeyNum()-1 and returns names with their section prefix, in table order.
KeyList Keys(TAVIniFile& ini)
{
    KeyList out;
    for (int i = 0; i < ini.GetKeyNum(); ++i) {
        TAVString name, value;
        EXPECT_EQ(ini.GetKeyByIndex(i, name, value), 0);
        out.emplace_back(Str(name), Str(value));
    }
    return out;
}

IniPtr FromKeys(const KeyList& keys)
{
    IniPtr ini = NewIni();
    // Each CreateKey must return 0, so a duplicate name in the list fails the test.
    for (const auto& [name, value] : keys) EXPECT_EQ(ini->CreateKey(name.c_str(), value.c_str()), 0);
    return ini;
}

std::optional<std::u16string> Value(TAVIniFile& ini, const char16_t* name)
{
    TAVString v;
    if (ini.GetKey(name, v) != 0) return std::nullopt;
    return Str(v);
}

// ---------------------------------------------------------------- loading

struct LoadCase {
    const char* what;
    std::string text;
    KeyList keys;
};

class IniLoadTest : public testing::TestWithParam<LoadCase> {};

TEST_P(IniLoadTest, ProducesKeysInFileOrder)
{
    IniPtr ini = LoadText(GetParam().text);
    EXPECT_EQ(Keys(*ini), GetParam().keys) << GetParam().what;
}

// A key outside any section, or after "<>", is stored with a leading backslash. An escaped byte
// 0xE9 read as a signed char is -23, which widens to the 16-bit unit 0xFFE9.
const LoadCase kLoadCases[] = {
    {"blanks around key and value, trailing comment",
     "<Game>\n  Key  =  some value ; note\n", {{u"Game\\Key", u"some value"}}},
    {"escaped backslashes", "Path = C:\\\\Dir\\\\File\n", {{u"\\Path", u"C:\\Dir\\File"}}},
    {"escaped semicolon", "A = x\\;y\n", {{u"\\A", u"x;y"}}},
    {"only the first = splits", "a==b\n", {{u"\\a", u"=b"}}},
    {"lines without a key are ignored", "=x\nnovalue\n\n   \n;just a comment\nk=v\n", {{u"\\k", u"v"}}},
    {"empty value", "<S>\nK =\n", {{u"S\\K", u""}}},
    {"keys before any section",
     "Top = 1\n<Game>\nDLL = x.dll\n", {{u"\\Top", u"1"}, {u"Game\\DLL", u"x.dll"}}},
    {"section names are trimmed, text after > is ignored",
     "< \tSound \t> trailing\nVol=8\n", {{u"Sound\\Vol", u"8"}}},
    {"a section line without > keeps the current section",
     "<A>\n<B\nk=1\n", {{u"A\\k", u"1"}}},
    {"an empty section header returns to the top level",
     "<A>\nx=1\n<>\ny=2\n", {{u"A\\x", u"1"}, {u"\\y", u"2"}}},
    {"case is kept", "<GaMe>\nKeY = VaL\n", {{u"GaMe\\KeY", u"VaL"}}},
    {"a duplicate key keeps its first value", "<S>\nk=1\nk=2\n", {{u"S\\k", u"1"}}},
    {"the last line needs no newline", "<S>\na=1\nb=2", {{u"S\\a", u"1"}, {u"S\\b", u"2"}}},
    {"CRLF line ends", "<S>\r\na = 1\r\nb = 2\r\n", {{u"S\\a", u"1"}, {u"S\\b", u"2"}}},
    {"tabs and control bytes inside a line are dropped",
     "\t<S>\n\tk = a\tb\x01" "c\x7f\n", {{u"S\\k", u"abc"}}},
    {"escaped tab is kept inside, trimmed at the ends", "k = a\\\tb\\\t\n", {{u"\\k", u"a\tb"}}},
    {"a backslash does not escape the newline", "a = x\\\nb = y\n", {{u"\\a", u"x"}, {u"\\b", u"y"}}},
    {"a trailing backslash at the end of the data is dropped", "a = x\\", {{u"\\a", u"x"}}},
    {"an escaped zero byte is dropped", std::string("a = x\\\0y\n", 9), {{u"\\a", u"xy"}}},
    {"escaped bytes inside a comment are still taken", "a = x ;note\\y\n", {{u"\\a", u"x y"}}},
    {"unescaped 8-bit bytes are dropped (UTF-8 too)", "a = Caf\xc3\xa9\xe9!\n", {{u"\\a", u"Caf!"}}},
    {"an escaped 8-bit byte is widened as a signed char", "a = Caf\\\xe9\n", {{u"\\a", u"Caf\uffe9"}}},
    {"an escaped = is still a separator", "a\\=b = c\n", {{u"\\a", u"b = c"}}},
    {"nothing at all", "", {}},
};

INSTANTIATE_TEST_SUITE_P(Lines, IniLoadTest, testing::ValuesIn(kLoadCases));

// Loading merges into the table: an existing key keeps its value, the same rule that applies to
// duplicates within one file.
TEST(IniFileTest, LoadingAddsToTheTableAndKeepsExistingValues)
{
    IniPtr ini = FromKeys({{u"S\\a", u"old"}});
    auto s = TAVOpenByteStream("<S>\na = new\nb = 2\n");
    EXPECT_EQ(ini->LoadDataFromStream(s.get()), 0);
    EXPECT_EQ(Keys(*ini), (KeyList{{u"S\\a", u"old"}, {u"S\\b", u"2"}}));
}

TEST(IniFileTest, LoadingReadsFromTheStreamPositionToItsEnd)
{
    IniPtr ini = NewIni();
    auto s = TAVOpenByteStream("junk=1\nk=v\n");
    // Seeking to 7 skips "junk=1\n", so only "k=v" is read; afterwards the position is at the end
    // of the stream and the stream member is cleared.
    s->Seek(7, TAVStream::SEEK_FROM_START);
    EXPECT_EQ(ini->LoadDataFromStream(s.get()), 0);
    EXPECT_EQ(Keys(*ini), (KeyList{{u"\\k", u"v"}}));
    EXPECT_EQ(size_t(s->Tell()), s->Bytes().size());
    EXPECT_EQ(ini->stream, nullptr);
}

TEST(IniFileTest, AVeryLongLineIsReadWhole)
{
    std::string value(200000, 'x');
    IniPtr ini = LoadText("k = " + value + "\nnext = 1\n");
    ASSERT_EQ(ini->GetKeyNum(), 2);
    EXPECT_EQ(Value(*ini, u"\\k")->size(), value.size());
}

TEST(IniFileTest, NullStreamsFail)
{
    IniPtr ini = FromKeys({{u"S\\a", u"1"}});
    // A null stream returns -1 and leaves the existing key in place.
    EXPECT_EQ(ini->LoadDataFromStream(nullptr), -1);
    EXPECT_EQ(ini->SaveDataToStream(nullptr), -1);
    EXPECT_EQ(ini->GetKeyNum(), 1);
}

// ---------------------------------------------------------------- key table

TEST(IniFileTest, LookupsAreExactAndCaseSensitive)
{
    IniPtr ini = FromKeys({{u"Game\\DLL", u"x.dll"}});
    EXPECT_EQ(Value(*ini, u"Game\\DLL"), u"x.dll");
    TAVString untouched(u"keep");
    // The misses are a different case, no section, a trailing blank, a prefix, and the empty name;
    // GetKey must not touch its output on a miss.
    for (const char16_t* miss : {u"game\\dll", u"DLL", u"Game\\DLL ", u"Game\\DL", u""}) {
        EXPECT_EQ(ini->GetKey(miss, untouched), -1);
        EXPECT_EQ(Str(untouched), u"keep");
    }
}

TEST(IniFileTest, SetKeyOnlyReplacesAndCreateKeyOnlyAdds)
{
    IniPtr ini = FromKeys({{u"S\\a", u"1"}});
    EXPECT_EQ(ini->SetKey(u"S\\missing", u"x"), -1);
    EXPECT_EQ(ini->CreateKey(u"S\\a", u"2"), -1);
    EXPECT_EQ(Keys(*ini), (KeyList{{u"S\\a", u"1"}}));

    EXPECT_EQ(ini->SetKey(u"S\\a", u"3"), 0);
    // "S\A" differs from "S\a" only in case, so CreateKey treats it as a new key and appends it.
    EXPECT_EQ(ini->CreateKey(u"S\\A", u"4"), 0);
    EXPECT_EQ(Keys(*ini), (KeyList{{u"S\\a", u"3"}, {u"S\\A", u"4"}}));
}

TEST(IniFileTest, RemoveKeyKeepsTheOrderOfTheRest)
{
    IniPtr ini = FromKeys({{u"a", u"1"}, {u"b", u"2"}, {u"c", u"3"}});
    EXPECT_EQ(ini->RemoveKey(u"b"), 0);
    EXPECT_EQ(ini->RemoveKey(u"b"), -1);
    EXPECT_EQ(Keys(*ini), (KeyList{{u"a", u"1"}, {u"c", u"3"}}));
    // A removed key that is created again goes to the end of the table, not back to its old place.
    EXPECT_EQ(ini->CreateKey(u"b", u"again"), 0);
    EXPECT_EQ(Keys(*ini), (KeyList{{u"a", u"1"}, {u"c", u"3"}, {u"b", u"again"}}));
}

TEST(IniFileTest, GetKeyByIndexRejectsIndicesOutsideTheTable)
{
    IniPtr ini = FromKeys({{u"a", u"1"}, {u"b", u"2"}});
    TAVString name, value;
    // Index 2 equals the key count, so the valid range is 0 to count-1.
    for (int bad : {-1, 2, 1000}) EXPECT_EQ(ini->GetKeyByIndex(bad, name, value), -1) << bad;
    EXPECT_EQ(ini->GetKeyByIndex(1, name, value), 0);
    EXPECT_EQ(Str(name), u"b");
    EXPECT_EQ(Str(value), u"2");
}

TEST(IniFileTest, ClearEmptiesTheTableAndLeavesItUsable)
{
    IniPtr ini = FromKeys({{u"a", u"1"}, {u"b", u"2"}});
    EXPECT_EQ(ini->Clear(), 0);
    EXPECT_EQ(ini->GetKeyNum(), 0);
    EXPECT_EQ(Value(*ini, u"a"), std::nullopt);
    EXPECT_EQ(ini->CreateKey(u"a", u"new"), 0);
    EXPECT_EQ(Value(*ini, u"a"), u"new");
}

// Exposes the protected steps of loading and saving, which must refuse to run outside a
// load or a save.
class IniSteps : public TAVIniFile {
public:
    static IniSteps* Make() { return new IniSteps(); }
    using TAVIniFile::OutKey;
    using TAVIniFile::OutString;
    using TAVIniFile::ReadLine;
};

// Called directly, with no load or save running, ReadLine, OutString and OutKey each return -1 and
// do nothing.
TEST(IniFileTest, StepsFailWithoutALoadOrSaveInProgress)
{
    // Made with new and freed with Release, not through IniPtr.
    IniSteps* ini = IniSteps::Make();
    ini->CreateKey(u"S\\a", u"1");
    EXPECT_EQ(ini->ReadLine(), -1);
    EXPECT_EQ(ini->OutString(u"x"), -1);
    EXPECT_EQ(ini->OutKey(0), -1);
    ini->Release();
}

// ---------------------------------------------------------------- saving

TEST(IniFileTest, SaveGroupsKeysUnderOneHeaderPerSection)
{
    // Sections appear in the order they were first met and keys follow table order within each
    // section; a ";" in a value is written as "\;".
    IniPtr ini = FromKeys({{u"Game\\DLL", u"x.dll"}, {u"Sound\\Vol", u"8"}, {u"Game\\Name", u"a;b"}});
    EXPECT_EQ(SaveText(*ini), "<Game>\nDLL = x.dll\nName = a\\;b\n<Sound>\nVol = 8\n");

    IniPtr mixed = FromKeys({{u"A\\1", u"a"}, {u"B\\1", u"b"}, {u"A\\2", u"c"}, {u"C\\1", u"d"}, {u"B\\2", u"e"}});
    EXPECT_EQ(SaveText(*mixed), "<A>\n1 = a\n2 = c\n<B>\n1 = b\n2 = e\n<C>\n1 = d\n");
}

TEST(IniFileTest, SaveWritesNamesWithoutOrWithDeepSections)
{
    struct Case {
        KeyList keys;
        std::string text;
    };
    // An empty table writes nothing. Names with no backslash, and names starting with one, go
    // under "<>". For "A\B\k" the section is everything before the last backslash, and that inner
    // backslash is escaped as "\\" in the header.
    const Case cases[] = {
        {{}, ""},
        {{{u"\\Top", u"1"}}, "<>\nTop = 1\n"},
        {{{u"Bare", u"1"}, {u"\\Top", u"2"}}, "<>\nBare = 1\nTop = 2\n"},
        {{{u"A\\B\\k", u"1"}}, "<A\\\\B>\nk = 1\n"},
    };
    for (const Case& c : cases) {
        IniPtr ini = FromKeys(c.keys);
        EXPECT_EQ(SaveText(*ini), c.text);
    }
}

TEST(IniFileTest, SaveWritesAtTheStreamPosition)
{
    IniPtr ini = FromKeys({{u"S\\k", u"v"}});
    auto s = TAVOpenByteStream("head:");
    // Saving starts at position 5, after "head:", so the earlier bytes are kept.
    s->Seek(5, TAVStream::SEEK_FROM_START);
    EXPECT_EQ(ini->SaveDataToStream(s.get()), 0);
    EXPECT_EQ(std::string(s->Bytes().begin(), s->Bytes().end()), "head:<S>\nk = v\n");
    EXPECT_EQ(ini->stream, nullptr);
}

TEST(IniFileTest, SavedTablesLoadBackUnchanged)
{
    const KeyList keys = {
        {u"Game\\DLL", u"x.dll"},
        {u"Paths\\Dir", u"C:\\Dir\\File"},
        {u"Sound\\Vol", u"8"},
        {u"Game\\Note", u"a;b ; c\\;"},
        {u"Odd;Section\\Key;1", u"v=w==x"},
        {u"\\Top", u""},
        {u"Game\\Tab", u"a\tb"},
        {u"Game\\Ctl", u"a\x01z\x7f"},
        {u"Game\\Bytes", u"Caf\uffe9 \uff80\uffff"},
        {u"Deep\\Sub\\Key", u"1"},
        {u"Mail\\a@b", u"x@y"},
    };
    IniPtr ini = FromKeys(keys);
    // Only the key count and each value are compared, not the order.
    IniPtr back = LoadText(SaveText(*ini));

    ASSERT_EQ(back->GetKeyNum(), int(keys.size()));
    for (const auto& [name, value] : keys) EXPECT_EQ(Value(*back, name.c_str()), value);
}

TEST(IniFileTest, BlanksAroundValuesDoNotSurviveASave)
{
    // Loading trims blanks and saving does not escape them, so the padding is lost.
    IniPtr ini = FromKeys({{u"S\\k", u"  padded  "}});
    IniPtr back = LoadText(SaveText(*ini));
    EXPECT_EQ(Value(*back, u"S\\k"), u"padded");
}

TEST(IniFileTest, LoadSaveLoadKeepsEscapedEightBitBytes)
{
    // The escaped byte loads as 0xFFE9 and is saved back as a backslash plus the byte 0xE9, so a
    // second load gives the same unit.
    IniPtr first = LoadText("<S>\nName = Caf\\\xe9\n");
    std::string saved = SaveText(*first);
    EXPECT_EQ(saved, "<S>\nName = Caf\\\xe9\n");
    IniPtr again = LoadText(saved);
    EXPECT_EQ(Value(*again, u"S\\Name"), u"Caf\uffe9");
}

// A value or name holding a newline, or a unit whose low byte is "\", ";" or a newline,
// must not change the structure of the saved text: no extra keys, no swallowed bytes.
TEST(IniFileTest, SavedTextCannotBeSplitOrCommentedByTheTable)
{
    IniPtr ini = FromKeys({
        {u"S\\inject", u"x\n<Evil>\nK = 1"},
        {u"S\\wide", u"a\u013bb\u015cc\u010ad"},
        {u"S\\na\u010ame", u"v"},
    });
    std::string saved = SaveText(*ini);
    EXPECT_EQ(saved, "<S>\ninject = x<Evil>K = 1\nwide = a\\;b\\\\cd\nname = v\n");

    IniPtr back = LoadText(saved);
    EXPECT_EQ(Keys(*back),
              (KeyList{{u"S\\inject", u"x<Evil>K = 1"}, {u"S\\wide", u"a;b\\cd"}, {u"S\\name", u"v"}}));
}

// ---------------------------------------------------------------- files

class RecordingSink : public TAVDebuger {
public:
    void OutputDebugLine(const wchar* text) override { lines.emplace_back(text); }
    std::vector<std::u16string> lines;
};

TEST(IniFileTest, FilesRoundTripThroughSaveToFileAndLoadFromFile)
{
    TempDir dir;
    IniPtr ini = FromKeys({{u"Game\\TAV", u"game.TAV"}, {u"Game\\DLL", u"game.dll"}, {u"Key\\Up", u"38"}});
    EXPECT_EQ(ini->SaveToFile(dir.U16("game.ini").c_str()), 0);
    EXPECT_EQ(dir.Read("game.ini"), "<Game>\nTAV = game.TAV\nDLL = game.dll\n<Key>\nUp = 38\n");

    IniPtr back = NewIni();
    EXPECT_EQ(back->LoadFromFile(dir.U16("game.ini").c_str()), 0);
    EXPECT_EQ(Keys(*back), Keys(*ini));
}

TEST(IniFileTest, CrlfAndLfFilesLoadAlike)
{
    TempDir dir;
    dir.Write("lf.ini", "<Game>\nDLL = a.dll\nSleep = 10 ; ms\n");
    dir.Write("crlf.ini", "<Game>\r\nDLL = a.dll\r\nSleep = 10 ; ms\r\n");
    IniPtr lf = NewIni();
    IniPtr crlf = NewIni();
    EXPECT_EQ(lf->LoadFromFile(dir.U16("lf.ini").c_str()), 0);
    EXPECT_EQ(crlf->LoadFromFile(dir.U16("crlf.ini").c_str()), 0);
    EXPECT_EQ(Keys(*lf), (KeyList{{u"Game\\DLL", u"a.dll"}, {u"Game\\Sleep", u"10"}}));
    EXPECT_EQ(Keys(*crlf), Keys(*lf));
}

TEST(IniFileTest, AMissingFileFailsAndIsReported)
{
    TempDir dir;
    RecordingSink sink;
    // The sink is a local object, so it is uninstalled straight after the call and before anything
    // else can print to it.
    TAVDebug::SetDebuger(&sink);
    IniPtr ini = FromKeys({{u"S\\a", u"1"}});
    std::u16string path = dir.U16("missing.ini");
    int r = ini->LoadFromFile(path.c_str());
    TAVDebug::SetDebuger(nullptr);

    EXPECT_EQ(r, -1);
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0], u"Can't Open File: " + path);
    // A failed load leaves the existing table untouched.
    EXPECT_EQ(Keys(*ini), (KeyList{{u"S\\a", u"1"}}));
}

}  // namespace
