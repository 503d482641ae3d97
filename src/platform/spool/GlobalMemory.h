// SPDX-License-Identifier: MIT
// Global memory handles: movable blocks reached through a handle and locked for use, as
// device-mode records travel between the printer object and its callers.
//
// A handle value is never reused: once its block is freed (or replaced by its owner), every
// call on the old handle fails (GlobalLock gives nullptr, GlobalSize 0) instead of reaching
// freed memory.
#pragma once

#include "platform/rtl/System.h"

#include <cstddef>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

using HGLOBAL = std::uint32_t;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// A new block of `bytes` bytes, always zero-filled (the flags are accepted for their
// platform meaning; every block is movable). 0 when bytes is 0 or the memory is not there.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// The block's address, valid until the matching GlobalUnlock; locks nest. nullptr for a
// handle that is 0, freed or replaced.
void* GlobalLock(HGLOBAL handle);
// TRUE while the block is still locked after this call, FALSE when it is now unlocked or
// the handle is not live.
BOOL GlobalUnlock(HGLOBAL handle);
// The block's size in bytes; 0 for a handle that is not live.
std::size_t GlobalSize(HGLOBAL handle);
// Frees the block (locked or not). 0 on success, the handle itself when it was not live.
HGLOBAL GlobalFree(HGLOBAL handle);

#pragma GCC visibility pop
