// Draws a small tree of every control on the standard canvas, headless, and compares the
// pixels with a stored expected image made by this test. The expected image is only
// written on purpose: run with TAV_UPDATE_EXPECTED=1 after a deliberate change of how
// controls look, and look at the new file (tavimg png turns it into a PNG) before
// committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TAVButton.h"
#include "TAVScrollBar.h"
#include "TAVStdCanvas.h"
#include "TAVTextBtn.h"
#include "TAVTextListBox.h"
#include "TAVTextSelector.h"
#include "UiTestSupport.h"
#include "platform/Utf.h"

using namespace uitest;

namespace {

// Builds a 208 x 80, 8-bit standard canvas and draws one fixed scene of buttons, a picture label,
// text buttons, a list box with its scroll bar, and two text selectors. It then compares every
// pixel with the PGM at kExpected, counting mismatches and saving the drawn image when any differ.
// The fonts are built in code from dot patterns, so the result depends on no font file. The path
// combines the directory given at build time with a fixed name.
const std::string kExpected = std::string(TAV_UI_EXPECTED_DIR) + "/controls.pgm";

// Turns a UTF-8 path into the UI string type through the platform's UTF conversion.
TAVString HostPath(const std::string& path)
{
    return TAVString(tavplat::FromUtf8(path).c_str());
}

// A 5 x 7 font for the printable ASCII codes whose glyphs are fixed dot patterns derived
// from each code, in colour `index` (dots elsewhere transparent); the space is empty.
TAVSimpleFont* PatternFont(uint8_t index)
{
    // The atlas places the 95 glyphs side by side, 5 pixels each, in one 475 x 7 strip filled with
    // colour 0 first.
    constexpr int kFirst = 32, kCount = 95, kW = 5, kH = 7;
    TAVRef<TAVRowImage> raw(TAVRowImage::Create());
    raw->Reset(kCount * kW, kH, 8);
    raw->FillRect(0, 0, raw->width - 1, kH - 1, 0);
    TAVTArray<TAVFTSMChar> glyphs;
    glyphs.SetSize(kCount);
    for (int i = 0; i < kCount; ++i) {
        // Each inner dot takes bit (x + y * 5) % 32 of a value mixed from the code; with 35 dots
        // per glyph, the bit index wraps. i 0 is the space and stays empty.
        uint32_t bits = uint32_t(kFirst + i) * 2654435761u;
        bits ^= bits >> 15;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool frame = y == 0 || y == kH - 1;  // every glyph shows its extent
                if (i > 0 && (frame || (bits >> ((x + y * kW) % 32)) & 1))
                    *static_cast<uint8_t*>(raw->LockData(i * kW + x, y)) = index;
            }
        // The glyph rectangle is x i * 5, y 0, 5 x 7, matching where its dots were set.
        glyphs[i] = TAVFTSMChar{i * kW, 0, kW, kH};
    }
    TAVRef<TAVRLEImage> img(TAVRLEImage::Create());
    img->AssignFrom(raw.get(), 8, 0);
    TAVSimpleFont* font = TAVSimpleFont::Create();
    // The caller owns the returned font's reference; DrawScene wraps it in a TAVRef.
    font->SetFontInfo(kFirst, kCount, img.get(), glyphs);
    return font;
}

// Builds the tree on `canvas` and draws it from the root.
void DrawScene(TAVStdCanvas* canvas)
{
    TAVRef<TAVSimpleFont> plain(PatternFont(200)), bright(PatternFont(250));
    canvas->SetTextPad({1, 0});
    canvas->SetClip({0, 0, canvas->width - 1, canvas->height - 1});
    // Fills the whole canvas with colour 17 as background before any control draws.
    canvas->FillRect(0, 0, canvas->width - 1, canvas->height - 1, 17);

    // Title across the top; a panel below it holds the rest, so every child is placed
    // relative to the panel.
    TAVStaticText* root = TAVStaticText::Create(nullptr, canvas, 0, {0, 1}, TAVString(u"Controls"),
                                                plain.get());
    root->SetSize({canvas->width, 9});
    TAVStaticText* panel =
        TAVStaticText::Create(nullptr, canvas, 0, {2, 12}, TAVString(u""), plain.get());
    panel->SetSize({canvas->width - 4, canvas->height - 14});
    root->AddNext(panel);

    TAVRef<TAVRLEImage> up(SolidImage(24, 12, 40)), down(SolidImage(20, 10, 60)),
        off(SolidImage(24, 12, 80)), face(SolidImage(16, 16, 120)), thumb(SolidImage(6, 8, 150));
    // Sets the parent explicitly before linking the control under the panel.
    auto add = [&](TAVControl* c) {
        c->parent = panel;
        panel->AddChild(c);
    };
    add(TAVButton::Create(panel, canvas, {2, 2}, 1, up.get(), down.get(), off.get(), nullptr));
    TAVButton* pressed =
        TAVButton::Create(panel, canvas, {30, 2}, 2, up.get(), down.get(), off.get(), nullptr);
    // Three buttons share the same images and show the normal, pressed and disabled states.
    pressed->SetBtnState(TAVBTN_PRESSED);
    add(pressed);
    TAVButton* disabled =
        TAVButton::Create(panel, canvas, {56, 2}, 3, up.get(), down.get(), off.get(), nullptr);
    disabled->SetBtnState(TAVBTN_DISABLED);
    add(disabled);

    TAVDyncLabel* label = TAVDyncLabel::Create();
    label->canvas = canvas;
    label->pos = {84, 0};
    label->SetStateNum(2);
    label->SetStateImage(1, face.get());
    // State 0 has no image, so state 1 is chosen to show the face.
    label->SetState(1);
    add(label);

    TAVTextBtn* ok = TAVTextBtn::Create(panel, canvas, 4, {104, 2}, TAVString(u"OK"), plain.get(),
                                        bright.get());
    ok->SetSize({30, 12});
    ok->SetBtnState(TAVBTN_PRESSED);
    add(ok);
    TAVTextBtn* back = TAVTextBtn::Create(panel, canvas, 5, {138, 2}, TAVString(u"Back"),
                                          plain.get(), bright.get());
    back->SetSize({40, 12});
    back->SetAlignType(TAVALIGN_RIGHT | TAVALIGN_BOTTOM);
    add(back);

    TAVScrollBar* bar = TAVScrollBar::Create(panel, canvas, 6, TAVSBAR_VERT, 0, 0, {94, 22},
                                             {6, 44}, thumb.get());
    add(bar);
    TAVTextListBox* list = TAVTextListBox::Create(panel, canvas, 7, {2, 22}, {90, 44}, nullptr,
                                                  bar, plain.get(), bright.get());
    for (const char16_t* row : {u"Alpha", u"Bravo", u"Charlie", u"Delta", u"Echo", u"Foxtrot",
                                u"Golf", u"Hotel", u"India"})
        list->Add(TAVString(row), nullptr);
    list->SetAlignType(TAVALIGN_LEFT | TAVALIGN_VCENTER);
    list->SetItemIndex(2);
    // The list does not move its bar when it scrolls itself, so the bar position and the list's
    // top index are both set to 1 here.
    bar->SetPosition(1);
    list->SetTopIndex(1);
    add(list);

    TAVTextSelector* level = TAVTextSelector::Create(panel, canvas, 8, {106, 24}, {90, 9},
                                                     plain.get(), bright.get(), TAVString(u"Level"));
    level->AddValue(TAVString(u"Easy"));
    level->AddValue(TAVString(u"Hard"));
    // One selector has focus and shows its second value; the other, unfocused, has a single value.
    level->SetItemIndex(1);
    level->SetFocused(1);
    add(level);
    TAVTextSelector* sound = TAVTextSelector::Create(panel, canvas, 9, {106, 36}, {90, 9},
                                                     plain.get(), bright.get(), TAVString(u"Sound"));
    sound->AddValue(TAVString(u"On"));
    add(sound);

    root->Draw();
    // Frees the whole tree once drawn; the images and fonts held in TAVRefs are released when
    // DrawScene returns.
    root->ReleaseAll();
    // Leaves the canvas holding no font after the scene.
    canvas->SetFont(nullptr);
}

TEST(RenderTest, EveryControlDrawsAsStored)
{
    TAVRef<TAVStdCanvas> canvas(TAVStdCanvas::Create());
    // A nonzero result means the canvas could not be set up, and nothing below can run.
    ASSERT_EQ(canvas->Reset(208, 80, 8), 0);
    DrawScene(canvas.get());

    const char* update = std::getenv("TAV_UPDATE_EXPECTED");
    // Any non-empty value other than "0" writes the expected image instead of comparing, then
    // skips.
    if (update && *update && std::string(update) != "0") {
        ASSERT_EQ(canvas->ExportPGM(HostPath(kExpected), nullptr), 0) << kExpected;
        GTEST_SKIP() << "wrote " << kExpected;
    }

    TAVRef<TAVRowImage> expected(TAVRowImage::Create());
    ASSERT_EQ(expected->ImportPGM(HostPath(kExpected), 0, nullptr), 0)
        << "no expected image at " << kExpected << "; make it with TAV_UPDATE_EXPECTED=1";
    ASSERT_EQ(expected->width, canvas->width);
    ASSERT_EQ(expected->height, canvas->height);
    // Counts every mismatching pixel and remembers the first, scanning row by row.
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < canvas->height; ++y)
        for (int x = 0; x < canvas->width; ++x)
            if (*static_cast<uint8_t*>(canvas->LockData(x, y)) !=
                *static_cast<uint8_t*>(expected->LockData(x, y))) {
                if (differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
    // Saved in the working directory, beside no other output, so it can be inspected or promoted
    // to the expected file.
    if (differing) canvas->ExportPGM(HostPath("controls.actual.pgm"), nullptr);
    EXPECT_EQ(differing, 0) << "first at " << firstX << "," << firstY
                            << "; the drawn image is in controls.actual.pgm";
}

}  // namespace
