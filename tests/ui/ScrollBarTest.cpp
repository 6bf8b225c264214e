// Scroll bars: geometry of the track and thumb, stylus points mapped to positions,
// clamping and range rules, dragging with its notifications, and drawing.
#include <gtest/gtest.h>

#include "TAVScrollBar.h"
#include "UiTestSupport.h"

using namespace uitest;

namespace {

constexpr int kId = 7;

// A vertical bar at (10, 5), 12 x 100, thumb 10 x 20, range 0..9: track 80.
struct BarFixture {
    BarFixture(TAVSBARSTYLE style = TAVSBAR_VERT, int min = 0, int max = 9)
    {
        canvas.reset(RecordingCanvas::Create(140, 140));
        thumb.reset(style == TAVSBAR_VERT ? SolidImage(10, 20, 9) : SolidImage(20, 10, 9));
        const TAVPoint size = style == TAVSBAR_VERT ? TAVPoint{12, 100} : TAVPoint{100, 12};
        bar.reset(TAVScrollBar::Create(nullptr, canvas.get(), kId, style, min, max, {10, 5}, size,
                                       thumb.get()));
        bar->AddObserver(&heard);
    }
    // A stylus point `along` pixels down (or right) the bar, in its middle across.
    uint32_t At(int along) const
    {
        return bar->style == TAVSBAR_VERT ? TAVPackPoint(15, 5 + along) : TAVPackPoint(10 + along, 8);
    }
    TAVRef<RecordingCanvas> canvas;
    TAVRef<TAVRLEImage> thumb;
    TAVRef<TAVScrollBar> bar;
    Recorder heard;
};

TEST(ScrollBarTest, GeometryAndClamping)
{
    for (TAVSBARSTYLE style : {TAVSBAR_VERT, TAVSBAR_HORZ}) {
        SCOPED_TRACE(style);
        BarFixture f(style);
        EXPECT_EQ(f.bar->trackLength, 80);
        EXPECT_EQ(f.bar->GetPosition(), 0);
        EXPECT_EQ(f.bar->thumbOffset, 0);
        EXPECT_EQ(f.bar->SetPosition(5), 5);
        EXPECT_EQ(f.bar->thumbOffset, 40);
        EXPECT_EQ(f.bar->SetPosition(20), 9);
        EXPECT_EQ(f.bar->thumbOffset, 72);
        EXPECT_EQ(f.bar->SetPosition(-4), 0);

        f.bar->SetMin(12);  // above max: refused
        EXPECT_EQ(f.bar->GetMin(), 0);
        f.bar->SetMax(-1);  // below min: refused
        EXPECT_EQ(f.bar->GetMax(), 9);
        f.bar->SetMin(9);
        f.bar->SetMax(9);
        EXPECT_EQ(f.bar->GetMin(), 9);
        EXPECT_EQ(f.bar->GetMax(), 9);
    }
}

TEST(ScrollBarTest, AStylusPointMapsThroughTheThumbsCentre)
{
    // (pixels along the bar, position): the thumb's centre follows the point.
    const std::pair<int, int> cases[] = {
        {0, 0}, {10, 0}, {17, 0}, {18, 1}, {50, 5}, {89, 9}, {90, 9}, {100, 9},
    };
    for (const auto& [along, want] : cases) {
        SCOPED_TRACE(along);
        BarFixture f;
        EXPECT_EQ(f.bar->HandleMsg(TAVMSG_PENDOWN, f.At(along)), 1);
        EXPECT_EQ(f.bar->GetPosition(), want);
        ASSERT_EQ(f.heard.heard.size(), 1u);
        EXPECT_EQ(f.heard.heard[0].msg, uint32_t(kId));
        EXPECT_EQ(f.heard.heard[0].param, uint32_t(want));
    }
}

TEST(ScrollBarTest, DraggingPostsEachPositionInside)
{
    BarFixture f;
    std::vector<std::string> journal;
    TAVRef<Probe> after(Probe::Create("after", &journal));
    f.bar->AddNext(after.get());

    const struct {
        uint32_t msg, param;
        int consumed, position, notes;
    } steps[] = {
        {TAVMSG_PENDOWN, TAVPackPoint(40, 50), 0, 0, 0},  // outside: passes
        {TAVMSG_PENMOVE, f.At(50), 0, 0, 0},              // no drag yet
        {TAVMSG_PENDOWN, f.At(50), 1, 5, 1},
        {TAVMSG_PENDOWN, f.At(30), 0, 5, 1},  // a drag is already under way
        {TAVMSG_PENMOVE, f.At(70), 1, 7, 2},
        {TAVMSG_PENMOVE, TAVPackPoint(60, 20), 1, 7, 2},  // outside: consumed, no change
        {TAVMSG_KEYDOWN, TAVKEY_DOWN, 0, 7, 2},           // keys are never handled
        {TAVMSG_PENUP, f.At(70), 1, 7, 2},
        {TAVMSG_PENUP, f.At(70), 0, 7, 2},
        {TAVMSG_PENMOVE, f.At(20), 0, 7, 2},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.bar->HandleMsg(steps[i].msg, steps[i].param) != 0, steps[i].consumed != 0);
        EXPECT_EQ(f.bar->GetPosition(), steps[i].position);
        EXPECT_EQ(int(f.heard.heard.size()), steps[i].notes);
    }
    EXPECT_EQ(journal.size(), 6u);  // every unconsumed step reached the sibling
    f.bar->next = nullptr;
}

TEST(ScrollBarTest, AHiddenOrDisabledBarTakesNoInputAndAHiddenOneDrawsNothing)
{
    for (int hidden : {0, 1}) {
        BarFixture f;
        if (hidden)
            f.bar->SetVisible(0);
        else
            f.bar->SetEnabled(0);
        EXPECT_EQ(f.bar->HandleMsg(TAVMSG_PENDOWN, f.At(50)), 0);
        EXPECT_TRUE(f.heard.heard.empty());
        f.bar->Paint();
        EXPECT_EQ(f.canvas->Pixel(10, 5), hidden ? 0 : 9);
    }
    // A drag that was under way still ends with the lift.
    BarFixture f;
    f.bar->HandleMsg(TAVMSG_PENDOWN, f.At(50));
    f.bar->SetEnabled(0);
    EXPECT_EQ(f.bar->HandleMsg(TAVMSG_PENUP, f.At(50)), 1);
    EXPECT_EQ(f.bar->dragging, 0);
}

TEST(ScrollBarTest, PaintsTheThumbAtItsOffset)
{
    BarFixture f;
    f.bar->SetPosition(5);
    f.bar->Paint();
    EXPECT_EQ(f.canvas->Pixel(10, 44), 0);
    EXPECT_EQ(f.canvas->Pixel(10, 45), 9);
    EXPECT_EQ(f.canvas->Pixel(19, 64), 9);
    EXPECT_EQ(f.canvas->Pixel(10, 65), 0);

    // A range of one value has nowhere to move: no thumb.
    BarFixture one(TAVSBAR_HORZ, 3, 3);
    one.bar->Paint();
    EXPECT_EQ(one.canvas->Pixel(10, 5), 0);
}

TEST(ScrollBarTest, DegenerateGeometryStaysDefined)
{
    // A reversed range (Create takes any pair) and a thumb longer than the bar.
    TAVRef<RecordingCanvas> canvas(RecordingCanvas::Create(40, 40));
    TAVRef<TAVRLEImage> thumb(SolidImage(4, 30, 1));
    TAVRef<TAVScrollBar> bar(TAVScrollBar::Create(nullptr, canvas.get(), 1, TAVSBAR_VERT, 5, 4,
                                                  {0, 0}, {4, 20}, thumb.get()));
    EXPECT_EQ(bar->trackLength, -10);
    EXPECT_EQ(bar->thumbOffset, 0);
    EXPECT_EQ(bar->HandleMsg(TAVMSG_PENDOWN, TAVPackPoint(2, 10)), 1);
    EXPECT_EQ(bar->GetPosition(), 5);
    bar->Paint();  // max < min: nothing drawn
    EXPECT_EQ(canvas->Pixel(0, 0), 0);

    // Without a thumb there is no geometry to compute.
    TAVRef<TAVScrollBar> bare(TAVScrollBar::Create(nullptr, canvas.get(), 1, TAVSBAR_HORZ, 0, 9,
                                                   {0, 0}, {40, 4}, nullptr));
    EXPECT_EQ(bare->trackLength, 0);
    EXPECT_EQ(bare->HandleMsg(TAVMSG_PENDOWN, TAVPackPoint(30, 2)), 1);
    EXPECT_EQ(bare->GetPosition(), 0);
    bare->SetBtnImage(thumb.get());
    EXPECT_EQ(bare->trackLength, 0);  // kept until the next SetPosition
    bare->SetPosition(0);
    EXPECT_EQ(bare->trackLength, 36);
    EXPECT_EQ(thumb->refCount, 3);
}

TEST(ScrollBarTest, ABarReleasedFromItsOwnNotification)
{
    TAVRef<RecordingCanvas> canvas(RecordingCanvas::Create(40, 120));
    TAVRef<TAVRLEImage> thumb(SolidImage(10, 20, 9));
    TAVScrollBar* bar = TAVScrollBar::Create(nullptr, canvas.get(), 1, TAVSBAR_VERT, 0, 9, {0, 0},
                                             {12, 100}, thumb.get());
    Recorder obs;
    obs.action = [](TAVControl* c) { c->Release(); };
    bar->AddObserver(&obs);
    EXPECT_EQ(bar->HandleMsg(TAVMSG_PENDOWN, TAVPackPoint(5, 50)), 1);
    EXPECT_EQ(obs.heard.size(), 1u);
    EXPECT_EQ(thumb->refCount, 1);
}

}  // namespace
