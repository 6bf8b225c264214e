// The one list of format loaders: every place that loads modules (the mixer, the music
// tool, the tests) gets the same loaders in the same order from here.
#pragma once

class TAVModModule;

// Creates one loader of each format and adds them to the module in the order MOD, XM,
// S3M; since each addition after the first goes behind the head, they are tried in the
// order MOD, S3M, XM. 0, or -1 when memory runs out (loaders added so far stay).
int TAVModAddLoaders(TAVModModule* module);
