#pragma once
// Copying a file while expanding the SZDD compressed format.

namespace qv::lz {

// Reads source to its end and writes destination: an SZDD file expanded, any other file byte for byte.
// Returns the bytes written or a negative LZERROR_ code. Never reads beyond the data the file holds: a
// compressed file that ends before its stated length gives LZERROR_READ.
long copyOrExpand(int source, int destination);

} // namespace qv::lz
