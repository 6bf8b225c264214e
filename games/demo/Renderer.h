// Draws a frame of Star Catch on the canvas: the field with its stars and help line, gems,
// the stylus target, sparkles, the ship, and the title bar with the score.
#pragma once

class TAVCanvas;
class TAVImage;

namespace starcatch {

class DemoAssets;
class World;

class Renderer {
public:
    explicit Renderer(const DemoAssets& assets);

    void Draw(TAVCanvas* canvas, const World& world);

private:
    void DrawField(TAVCanvas* canvas, const World& world);
    void DrawSprites(TAVCanvas* canvas, const World& world);
    void DrawHud(TAVCanvas* canvas, const World& world);

    const DemoAssets& assets_;
};

}  // namespace starcatch
