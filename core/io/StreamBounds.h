// Limits for values read from untrusted streams: lengths and counts stored in a file are
// checked against what the stream still holds before anything is allocated for them.
#pragma once

class TAVStream;

// Bytes between the stream's position and its end (0 when the stream cannot tell). The
// position is left where it was.
int TAVStreamBytesLeft(TAVStream* s);
