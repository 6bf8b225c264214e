// Marks what the engine's shared libraries export. The libraries are built with hidden
// visibility, so only classes and functions marked TAV_API are part of the interface
// that game modules link against; everything else stays internal to its library.
#pragma once

#define TAV_API __attribute__((visibility("default")))
