// Codes shared by the engine's controls: button states and styles, scroll bar
// directions, list font slots and the alignment code of text controls.
#pragma once

// Button state; the state number also picks the image of a TAVButton.
enum TAVBTN_STATE : int {
    TAVBTN_NORMAL = 0,
    TAVBTN_PRESSED = 1,
    TAVBTN_DISABLED = 2,
    TAVBTN_STATE3 = 3,  // drawn like pressed
};

// When a button notifies: on release (0) or on press (1). Any other value behaves as
// TAVBTN_RELEASE for both the key and the stylus.
enum TAVBTN_STYLE : int {
    TAVBTN_RELEASE = 0,
    TAVBTN_PRESS = 1,
};

// Axis a scroll bar's thumb moves along.
enum TAVSBARSTYLE : int {
    TAVSBAR_HORZ = 0,
    TAVSBAR_VERT = 1,
};

// Font slots of a text list box.
enum TAVLBFONT : int {
    TAVLBFONT_NORMAL = 0,
    TAVLBFONT_SELECT = 1,
};

// Alignment code: the low nibble places horizontally, the high nibble vertically; any
// other nibble value centres.
enum : int {
    TAVALIGN_LEFT = 0x01,
    TAVALIGN_RIGHT = 0x02,
    TAVALIGN_HCENTER = 0x03,
    TAVALIGN_TOP = 0x10,
    TAVALIGN_BOTTOM = 0x20,
    TAVALIGN_VCENTER = 0x30,
    TAVALIGN_CENTER = 0x33,
};
