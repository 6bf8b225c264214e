#include "Renderer.h"

#include "DemoAssets.h"
#include "DemoLayout.h"
#include "DemoPalette.h"
#include "TAVCanvas.h"
#include "World.h"

namespace starcatch {

namespace {

constexpr uint32_t STAR_COLOUR[StarField::LAYERS] = {PAL_STAR_DIM, PAL_GREY, PAL_WHITE};

// Draws a sprite with its top-left corner at (x, y); a sprite that failed to load is left
// out.
void Blit(TAVCanvas* canvas, TAVImage* sprite, int x, int y)
{
    if (sprite) sprite->BltTo(canvas, x, y, TAVBLT_COPY, nullptr);
}

void BlitCentred(TAVCanvas* canvas, TAVImage* sprite, TAVPoint centre)
{
    if (sprite) Blit(canvas, sprite, centre.x - sprite->width / 2, centre.y - sprite->height / 2);
}

// Text in a font; nothing when the font is missing.
void Text(TAVCanvas* canvas, TAVFont* font, int x, int y, const TAVString& text)
{
    if (!font) return;
    canvas->SetFont(font);
    canvas->TextOut(x, y, text);
}

TAVPoint Extent(TAVCanvas* canvas, TAVFont* font, const TAVString& text)
{
    TAVPoint size{0, 0};
    if (font) {
        canvas->SetFont(font);
        canvas->GetTextExtent(text, &size);
    }
    return size;
}

}  // namespace

Renderer::Renderer(const DemoAssets& assets) : assets_(assets) {}

void Renderer::Draw(TAVCanvas* canvas, const World& world)
{
    DrawField(canvas, world);
    DrawSprites(canvas, world);
    DrawHud(canvas, world);
}

void Renderer::DrawField(TAVCanvas* canvas, const World& world)
{
    // Colours are palette indices: during the fade the canvas palette is a darkened copy,
    // in which a nearest-colour search would find the wrong entries.
    canvas->SetFillColorDrt(PAL_NAVY);
    canvas->Clear();
    canvas->SetPenSize(1);
    for (const Star& s : world.Stars().Stars()) {
        canvas->SetPenColorDrt(STAR_COLOUR[s.layer]);
        canvas->Plot(s.x, StarField::Row(s));
    }
    // The help line lies on the field, under everything that moves.
    const TAVString hint = u"Arrows or stylus fly, B quits";
    TAVPoint size = Extent(canvas, assets_.TextFont(), hint);
    Text(canvas, assets_.TextFont(), (CANVAS_WIDTH - size.x) / 2, HINT_BOTTOM + 1 - size.y, hint);
}

void Renderer::DrawSprites(TAVCanvas* canvas, const World& world)
{
    TAVImage* gem = assets_.Sprite(u"Gem");
    for (const TAVPoint& g : world.Gems()) Blit(canvas, gem, g.x, g.y);
    if (world.Target()) BlitCentred(canvas, assets_.Sprite(u"Ring"), *world.Target());
    TAVImage* spark = assets_.Sprite(u"Spark");
    for (const Sparkle& s : world.Sparkles())
        if (s.framesLeft > 0) BlitCentred(canvas, spark, s.centre);
    Blit(canvas, assets_.Sprite(u"Ship"), world.Ship().x, world.Ship().y);
}

void Renderer::DrawHud(TAVCanvas* canvas, const World& world)
{
    canvas->FillRect(0, 0, CANVAS_WIDTH - 1, HUD_HEIGHT - 1, PAL_HUD);
    canvas->SetPenColorDrt(PAL_HUD_LINE);
    canvas->SetLinePattern(0xFFFFFFFF);
    canvas->Line(0, HUD_HEIGHT, CANVAS_WIDTH - 1, HUD_HEIGHT);

    Text(canvas, assets_.TitleFont(), TITLE_POS.x, TITLE_POS.y, u"Star Catch");

    TAVString score;
    score.Format(u"Score %d", world.Score());
    TAVPoint size = Extent(canvas, assets_.TextFont(), score);
    Text(canvas, assets_.TextFont(), SCORE_RIGHT - size.x, (HUD_HEIGHT - size.y) / 2, score);

    if (world.Paused()) {
        const TAVString paused = u"Paused";
        size = Extent(canvas, assets_.AlertFont(), paused);
        Text(canvas, assets_.AlertFont(), (CANVAS_WIDTH - size.x) / 2, (CANVAS_HEIGHT - size.y) / 2, paused);
    }
}

}  // namespace starcatch
