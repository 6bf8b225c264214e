// Geometry and pacing of the demo game, in canvas pixels and frames (idle turns). The
// end-to-end tests read the same constants to know where things must appear.
#pragma once

#include "TAVGeometry.h"

namespace starcatch {

constexpr int CANVAS_WIDTH = 208;
constexpr int CANVAS_HEIGHT = 280;

// The title bar across the top; the play field is everything below it.
constexpr int HUD_HEIGHT = 22;       // rows 0..21 filled, row 22 a line
constexpr int FIELD_TOP = 24;
constexpr int FIELD_BOTTOM = CANVAS_HEIGHT - 1;

constexpr int SHIP_SIZE = 16;
constexpr int GEM_SIZE = 12;
constexpr int MARKER_SIZE = 15;       // the tap ring and the collection sparkle

constexpr TAVPoint SHIP_START = {96, 200};  // top-left corner
constexpr int SHIP_SPEED = 2;               // pixels per frame on each axis
constexpr int SHIP_BOOST_SPEED = 4;         // while A is held

constexpr int GEM_COUNT = 3;
// Where the gems lie when a game starts (top-left corners); a collected gem reappears at
// a random place.
constexpr TAVPoint GEM_START[GEM_COUNT] = {{40, 110}, {156, 110}, {98, 60}};
constexpr int GEM_POINTS = 10;
constexpr int SPARK_FRAMES = 12;

constexpr int STAR_COUNT = 40;

// The palette fades in from black over this many frames.
constexpr int FADE_FRAMES = 32;

// Text positions.
constexpr TAVPoint TITLE_POS = {6, 2};
constexpr int SCORE_RIGHT = 202;  // the score ends at this column
constexpr int HINT_BOTTOM = 276;  // the help line's last row

}  // namespace starcatch
