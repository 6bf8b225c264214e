// Where Turntable draws and which keys it answers to; the end-to-end tests read these too.
#pragma once

#include "TAVMsgCodes.h"

namespace turntable {

constexpr int CANVAS_WIDTH = 208;
constexpr int CANVAS_HEIGHT = 280;

// The mode readout: two lines at the top left; the frame rate at the bottom left.
constexpr int TEXT_LEFT = 4;
constexpr int MODE_LINE_TOP = 3;
constexpr int MODE_LINE_STEP = 14;
constexpr int RATE_TOP = CANVAS_HEIGHT - 16;

// The cube turns about the middle of the canvas.
constexpr int CENTRE_X = CANVAS_WIDTH / 2;
constexpr int CENTRE_Y = CANVAS_HEIGHT / 2;

// Keys: each press steps one mode on.
constexpr uint32_t KEY_SHADING = TAVKEY_A;
constexpr uint32_t KEY_MAPPING = TAVKEY_C;
constexpr uint32_t KEY_COLOR_KEY = TAVKEY_UP;
constexpr uint32_t KEY_DEPTH = TAVKEY_DOWN;
constexpr uint32_t KEY_SLOWER = TAVKEY_LEFT;
constexpr uint32_t KEY_FASTER = TAVKEY_RIGHT;
constexpr uint32_t KEY_PAUSE = TAVKEY_START;
constexpr uint32_t KEY_CLOSE = TAVKEY_B;

} // namespace turntable
