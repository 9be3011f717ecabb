// The links of a chained Ogg stream: streams one after another in one file,
// each beginning with its own headers. Opening a seekable stream makes the
// decoder read every link's headers, and when one after the first cannot be
// read the open fails and the decoder keeps what it had gathered of that
// link for ever. Each later link is therefore opened on its own first, read
// forward only, where a failure costs nothing, and the stream is refused
// when one fails.
#pragma once
#include <tremor/ivorbisfile.h>

// 0 when the stream has no link after the first, or every later link's
// headers read; else the decoder's error for the first that does not. The
// source is left at its start.
int OggLinks_CheckLater(void* source, const ov_callbacks& callbacks);
