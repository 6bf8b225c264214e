// Reading the data encoder's framing (see TAVDataCodec.h) from untrusted bytes. Block
// lengths come from the data: each is checked against what the reader still holds
// before a buffer grows for it.
#pragma once

#include <vector>

class TAVStreamReader;

namespace tavio {

// Reads one coded block: its length word and that many bytes into `block`, which grows
// when it is too small. The block's length, 0 for the end mark, or -1 (the reader then
// fails) when the word is short, negative or longer than the data left.
int ReadCodedBlock(TAVStreamReader& in, std::vector<unsigned char>& block);

// Decodes one data-encoder buffer of exactly `size` bytes: false when the data is short
// or corrupt, or when the blocks hold more or fewer bytes than `size`. The data
// decoder's own framing does not report how many bytes the blocks held, but a loader
// must fail on a buffer that ends early rather than leave pixels or rows undefined.
bool DecodeExactly(TAVStreamReader& in, unsigned char* data, int size);

// Smallest number of bytes in which the data encoder can store `size` bytes: raw, or at
// least one length word and one byte per block plus the method and end words. Lets a
// loader refuse a size that the data cannot hold before allocating for it.
int MinEncodedBytes(int size);

}  // namespace tavio
