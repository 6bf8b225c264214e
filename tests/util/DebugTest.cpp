/*
 * Checks TAVDebug's output and its call-stack text. The fixture turns output off, resets the call
 * stack and installs a sink that collects each formatted line, and it undoes all of this
 * afterwards. The tests cover formatting, the 127-character cut, how call-stack entries are
 * appended and bounded, the optional display hook, and FailAssert returning to its caller.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TAVDebug.h"
#include "TAVTextUtil.h"

namespace {

class RecordingSink : public TAVDebuger {
public:
    void OutputDebugLine(const wchar* text) override { lines.emplace_back(text); }
    std::vector<std::u16string> lines;
};

class DebugTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TAVDebug::EnableOutput(false);
        TAVDebug::ResetCallStack();
        TAVDebug::SetDebuger(&sink);
    }
    void TearDown() override
    {
        TAVDebug::SetDebuger(nullptr);
        TAVDebug::SetCallStackHook(nullptr);
        TAVDebug::EnableOutput(true);
    }
    RecordingSink sink;
};

TEST_F(DebugTest, LinesReachTheSinkFormatted)
{
    TAVDebug::DPF(u"Can't Open File: %s (%d)", u"a.ini", 7);
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0], u"Can't Open File: a.ini (7)");
    // Once the sink is removed, later lines go nowhere.
    TAVDebug::SetDebuger(nullptr);
    TAVDebug::DPF(u"unseen");
    EXPECT_EQ(sink.lines.size(), 1u);
}

TEST_F(DebugTest, LongLinesAreCutAt127Characters)
{
    std::u16string longText(500, u'x');
    TAVDebug::DPF(u"%s", longText.c_str());
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0], std::u16string(127, u'x'));
}

TEST_F(DebugTest, CallStackAppendsEntries)
{
    TAVDebug::AddToCallStack(u"A");
    TAVDebug::AddToCallStack(u"%s%d", u"B", 2);
    wchar copy[TAVDebug::CALLSTACK_UNITS];
    TAVDebug::GetCallStack(copy);
    EXPECT_EQ(std::u16string(copy), u"CallStack: <=A<=B2");
    EXPECT_EQ(std::u16string(TAVDebug::GetCallStackPtr()), u"CallStack: <=A<=B2");
}

TEST_F(DebugTest, CallStackEntriesAndTextAreBounded)
{
    std::u16string longEntry(400, u'e');
    TAVDebug::AddToCallStack(u"%s", longEntry.c_str());
    // The "CallStack: " header is 11 characters, each entry adds "<=" (2), and a single entry is
    // cut to 259: 272 in all.
    EXPECT_EQ(TAVTextUtil::Strlen(TAVDebug::GetCallStackPtr()), 11 + 2 + 259);
    for (int i = 0; i < 10; ++i) TAVDebug::AddToCallStack(u"%s", longEntry.c_str());
    // Further long entries fill the text up to the buffer size less one unit for the terminator.
    EXPECT_EQ(TAVTextUtil::Strlen(TAVDebug::GetCallStackPtr()), TAVDebug::CALLSTACK_UNITS - 1);
}

TEST_F(DebugTest, ShowCallStackUsesTheHookOnlyWhenSet)
{
    // Static so the hook lambda can reach it without a capture.
    static std::u16string shown;
    shown.clear();
    TAVDebug::ShowCallStack();  // no hook: nothing happens
    TAVDebug::SetCallStackHook([](const wchar* text) { shown = text; });
    TAVDebug::ShowCallStack();
    // Because SetUp reset the stack, the hook receives only the header.
    EXPECT_EQ(shown, u"CallStack: ");
}

TEST_F(DebugTest, FailAssertReturns)
{
    TAVDebug::FailAssert(u"file.cpp", u"x > 0", 12);
    SUCCEED();
}

}  // namespace
