/*
 * Measures a stream's unread bytes by seeking to its end, then back to the saved position.
 */
#include "StreamBounds.h"

#include "TAVStream.h"

int TAVStreamBytesLeft(TAVStream* s)
{
    int pos = s->Tell();
    s->Seek(0, TAVStream::SEEK_FROM_END);
    int end = s->Tell();
    s->Seek(pos, TAVStream::SEEK_FROM_START);
    if (pos < 0 || end < pos) return 0;
    return end - pos;
}
