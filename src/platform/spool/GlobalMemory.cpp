// SPDX-License-Identifier: MIT
#include "platform/spool/GlobalMemory.h"

#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {

struct Block {
    std::unique_ptr<std::byte[]> bytes;
    std::size_t size = 0;
    int locks = 0;
};

struct Heap {
    std::mutex mutex;
    std::unordered_map<HGLOBAL, Block> blocks;
    HGLOBAL last = 0;
};

Heap& GlobalHeap()
{
    static Heap* instance = new Heap; // outlives static destructors that may free handles
    return *instance;
}

Block* Find(Heap& h, HGLOBAL handle)
{
    auto it = h.blocks.find(handle);
    return it == h.blocks.end() ? nullptr : &it->second;
}

} // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t bytes)
{
    if (bytes == 0)
        return 0;
    std::unique_ptr<std::byte[]> memory(new (std::nothrow) std::byte[bytes]());
    if (!memory)
        return 0;
    Heap& h = GlobalHeap();
    std::lock_guard lock(h.mutex);
    if (h.last == std::numeric_limits<HGLOBAL>::max())
        return 0; // every handle value has been used once; none is handed out twice
    HGLOBAL handle = ++h.last;
    h.blocks.emplace(handle, Block{std::move(memory), bytes, 0});
    return handle;
}

void* GlobalLock(HGLOBAL handle)
{
    Heap& h = GlobalHeap();
    std::lock_guard lock(h.mutex);
    Block* block = Find(h, handle);
    if (!block)
        return nullptr;
    ++block->locks;
    return block->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL handle)
{
    Heap& h = GlobalHeap();
    std::lock_guard lock(h.mutex);
    Block* block = Find(h, handle);
    if (!block || block->locks == 0)
        return FALSE_;
    --block->locks;
    return block->locks > 0 ? TRUE_ : FALSE_;
}

std::size_t GlobalSize(HGLOBAL handle)
{
    Heap& h = GlobalHeap();
    std::lock_guard lock(h.mutex);
    Block* block = Find(h, handle);
    return block ? block->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL handle)
{
    Heap& h = GlobalHeap();
    std::lock_guard lock(h.mutex);
    return h.blocks.erase(handle) ? 0 : handle;
}
