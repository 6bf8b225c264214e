// Picture labels (state slots, their images and sizes, messages stopping there) and
// static text (measuring, growing, alignment and the canvas state around painting).
#include <gtest/gtest.h>

#include "TAVDyncLabel.h"
#include "TAVStaticText.h"
#include "UiTestSupport.h"

using namespace uitest;

namespace {

TEST(DyncLabelTest, SlotsHoldReferencesAndDroppedSlotsGiveThemBack)
{
    TAVRef<TAVRLEImage> a(SolidImage(3, 4, 1)), b(SolidImage(5, 6, 2));
    TAVRef<TAVDyncLabel> label(TAVDyncLabel::Create());
    EXPECT_EQ(label->visible, 1);
    EXPECT_EQ(label->enabled, 1);
    EXPECT_EQ(label->size.x, 0);

    label->SetStateNum(3);
    label->SetStateImage(0, a.get());
    label->SetStateImage(2, b.get());
    label->SetStateImage(3, a.get());   // out of range: ignored
    label->SetStateImage(-1, a.get());  // likewise
    EXPECT_EQ(a->refCount, 2);
    EXPECT_EQ(b->refCount, 2);

    label->SetState(2);
    EXPECT_EQ(label->GetState(), 2);
    EXPECT_EQ(label->size.x, 5);
    EXPECT_EQ(label->size.y, 6);
    label->SetState(1);  // an empty slot has no size
    EXPECT_EQ(label->size.x, 0);
    EXPECT_EQ(label->size.y, 0);
    label->SetState(3);  // ignored
    EXPECT_EQ(label->GetState(), 1);

    // Replacing an image drops the old reference; setting the same one keeps one.
    label->SetStateImage(0, b.get());
    label->SetStateImage(0, b.get());
    EXPECT_EQ(a->refCount, 1);
    EXPECT_EQ(b->refCount, 3);

    // Growing keeps the slots, shrinking releases the dropped ones.
    label->SetStateNum(5);
    EXPECT_EQ(label->GetStateImagei(2), b.get());
    EXPECT_EQ(label->GetStateImagei(4), nullptr);
    label->SetStateNum(1);
    EXPECT_EQ(b->refCount, 2);
    EXPECT_EQ(label->GetStateImagei(0), b.get());
    label->SetStateNum(0);
    EXPECT_EQ(b->refCount, 1);
    EXPECT_EQ(label->stateImages, nullptr);

    label->SetStateNum(2);
    label->SetStateImage(1, a.get());
    label.reset();  // Free gives the image back
    EXPECT_EQ(a->refCount, 1);
}

TEST(DyncLabelTest, PaintsTheCurrentStatesImageWhenVisible)
{
    TAVRef<RecordingCanvas> canvas(RecordingCanvas::Create(20, 20));
    TAVRef<TAVRLEImage> a(SolidImage(3, 2, 7));
    TAVRef<TAVDyncLabel> label(TAVDyncLabel::Create());
    label->canvas = canvas.get();
    label->pos = {4, 5};
    label->Paint();  // no states: nothing
    label->SetStateNum(2);
    label->SetStateImage(1, a.get());
    label->Paint();  // state 0 is empty: nothing
    EXPECT_EQ(canvas->Pixel(4, 5), 0);
    label->SetState(1);
    label->Paint();
    EXPECT_EQ(canvas->Pixel(4, 5), 7);
    EXPECT_EQ(canvas->Pixel(6, 6), 7);
    EXPECT_EQ(canvas->Pixel(7, 6), 0);
    canvas->ClearPixels();
    label->SetVisible(0);
    label->Paint();
    EXPECT_EQ(canvas->Pixel(4, 5), 0);
}

TEST(DyncLabelTest, MessagesStopAtALabel)
{
    std::vector<std::string> journal;
    TAVRef<TAVDyncLabel> label(TAVDyncLabel::Create());
    TAVRef<Probe> kid(Probe::Create("kid", &journal)), sibling(Probe::Create("sibling", &journal));
    label->AddChild(kid.get());
    label->AddNext(sibling.get());
    for (uint32_t msg : {TAVMSG_KEYDOWN, TAVMSG_PENDOWN, TAVMSG_KEYUP, TAVMSG_CHAR})
        EXPECT_EQ(label->HandleMsg(msg, 1), 0);
    EXPECT_TRUE(journal.empty());
    label->child = label->next = nullptr;
}

TEST(StaticTextTest, SetFontGrowsTheSizeButNeverShrinksIt)
{
    TAVRef<RecordingCanvas> canvas(RecordingCanvas::Create(100, 100));
    TAVRef<TAVSimpleFont> small(MakeFont(4, 6)), large(MakeFont(7, 9)), other(MakeFont(1, 1));
    canvas->SetFont(other.get());

    TAVRef<TAVStaticText> t(TAVStaticText::Create(nullptr, canvas.get(), 3, {1, 2},
                                                  TAVString(u"ABC"), small.get()));
    EXPECT_EQ(t->id, 3);
    EXPECT_EQ(t->GetAlignType(), 0x33);
    EXPECT_EQ(t->size.x, 12);
    EXPECT_EQ(t->size.y, 6);
    t->SetFont(large.get());
    EXPECT_EQ(t->size.x, 21);
    EXPECT_EQ(t->size.y, 9);
    t->SetFont(small.get());
    EXPECT_EQ(t->size.x, 21);
    EXPECT_EQ(t->size.y, 9);
    // Measuring kept the canvas's own font; the control holds one reference.
    EXPECT_EQ(canvas->GetFont(), other.get());
    EXPECT_EQ(large->refCount, 1);
    EXPECT_EQ(small->refCount, 2);

    // SetText does not measure again.
    t->SetText(TAVString(u"ABCDEFGHIJ"));
    EXPECT_EQ(t->size.x, 21);
    EXPECT_EQ(t->GetText(), TAVString(u"ABCDEFGHIJ"));
    EXPECT_EQ(t->SetAlignType(0x11), 1);

    // Without a canvas nothing is measured.
    TAVRef<TAVStaticText> loose(
        TAVStaticText::Create(nullptr, nullptr, 0, {0, 0}, TAVString(u"AB"), large.get()));
    EXPECT_EQ(loose->size.x, 0);
    EXPECT_EQ(loose->size.y, 0);
}

struct AlignCase {
    int align;
    int x, y;  // where the text starts, relative to the control
};

TEST(StaticTextTest, AlignmentPlacesTheTextAndPaintingRestoresTheCanvas)
{
    // Control at (10, 20), 40 x 20; "AB" in a 4 x 6 cell measures 8 x 6.
    const AlignCase cases[] = {
        {0x11, 0, 0},   {0x12, 32, 0},  {0x13, 16, 0},  {0x21, 0, 14},  {0x22, 32, 14},
        {0x33, 16, 7},  {0x00, 16, 7},  {0x31, 0, 7},   {0x3F, 16, 7},  {0x41, 0, 7},
    };
    TAVRef<RecordingCanvas> canvas(RecordingCanvas::Create(100, 100));
    TAVRef<TAVSimpleFont> font(MakeFont(4, 6)), own(MakeFont(2, 2));
    TAVRef<TAVStaticText> t(
        TAVStaticText::Create(nullptr, canvas.get(), 0, {10, 20}, TAVString(u"AB"), font.get()));
    t->SetSize({40, 20});
    for (const AlignCase& k : cases) {
        SCOPED_TRACE(k.align);
        canvas->texts.clear();
        canvas->SetFont(own.get());
        canvas->SetClip({1, 2, 60, 30});
        t->SetAlignType(k.align);
        t->Paint();
        ASSERT_EQ(canvas->texts.size(), 1u);
        const TextCall& c = canvas->texts[0];
        EXPECT_EQ(c.x, 10 + k.x);
        EXPECT_EQ(c.y, 20 + k.y);
        EXPECT_EQ(c.font, font.get());
        // Clipped to the control inside the clip in force.
        EXPECT_EQ(c.clip.left, 10);
        EXPECT_EQ(c.clip.top, 20);
        EXPECT_EQ(c.clip.right, 49);
        EXPECT_EQ(c.clip.bottom, 30);
        EXPECT_EQ(canvas->GetFont(), own.get());
        EXPECT_EQ(canvas->Clip().left, 1);
        EXPECT_EQ(canvas->Clip().right, 60);
    }
    // A text wider than its box is centred around it.
    t->SetSize({4, 6});
    t->SetAlignType(0x33);
    canvas->texts.clear();
    t->Paint();
    ASSERT_EQ(canvas->texts.size(), 1u);
    EXPECT_EQ(canvas->texts[0].x, 10 - 2);

    t->SetVisible(0);
    canvas->texts.clear();
    t->Paint();
    EXPECT_TRUE(canvas->texts.empty());
    EXPECT_EQ(font->refCount, 2);
    EXPECT_EQ(own->refCount, 2);
}

TEST(StaticTextTest, PassesEveryMessageOn)
{
    std::vector<std::string> journal;
    TAVRef<TAVStaticText> t(
        TAVStaticText::Create(nullptr, nullptr, 0, {0, 0}, TAVString(u"A"), nullptr));
    TAVRef<Probe> kid(Probe::Create("kid", &journal)), sibling(Probe::Create("sibling", &journal));
    t->AddChild(kid.get());
    t->AddNext(sibling.get());
    t->HandleMsg(TAVMSG_KEYDOWN, TAVKEY_A);
    EXPECT_EQ(journal, (std::vector<std::string>{"msg kid", "msg sibling"}));
    t->child = t->next = nullptr;
}

}  // namespace
