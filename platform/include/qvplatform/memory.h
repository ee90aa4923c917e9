#pragma once
// Global memory blocks by handle: allocated, locked for a pointer, unlocked and freed. A block knows its
// length, so code given a pointer into it (DrawDibDraw) reads no further than its end.
#include <qvplatform/types.h>

#include <cstddef>
#include <span>

struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// nullptr when the memory cannot be had. Every block is zero-filled.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// nullptr for a handle that is not a live block.
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);
// nullptr when freed, else the handle.
HGLOBAL GlobalFree(HGLOBAL block);

namespace qv::memory {

// The rest of the live block that holds address, from address to the block's end; empty when no
// block holds it.
std::span<const std::byte> restOfBlock(const void* address);

} // namespace qv::memory
