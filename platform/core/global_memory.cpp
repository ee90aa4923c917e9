// Global memory blocks: each a vector behind its handle; blocks never move while they live.
#include <qvplatform/memory.h>

#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <vector>

namespace {

using Block = std::vector<std::byte>;

// By handle; ordered so that the block holding an address is found by its start.
std::map<const void*, std::unique_ptr<Block>>& blocks() {
    static std::map<const void*, std::unique_ptr<Block>> live;
    return live;
}

Block* blockOf(HGLOBAL handle) {
    const auto found = blocks().find(handle);
    return found == blocks().end() ? nullptr : found->second.get();
}

} // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
    try {
        auto block = std::make_unique<Block>(bytes);
        const void* start = block->data() ? static_cast<const void*>(block->data()) : block.get();
        blocks().emplace(start, std::move(block));
        return const_cast<HGLOBAL>(static_cast<const HGLOBAL__*>(start));
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        return nullptr;
    }
}

void* GlobalLock(HGLOBAL handle) {
    Block* block = blockOf(handle);
    return block && !block->empty() ? block->data() : nullptr;
}

BOOL GlobalUnlock(HGLOBAL handle) {
    return blockOf(handle) != nullptr;
}

std::size_t GlobalSize(HGLOBAL handle) {
    const Block* block = blockOf(handle);
    return block ? block->size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    return blocks().erase(handle) ? nullptr : handle;
}

namespace qv::memory {

std::span<const std::byte> restOfBlock(const void* address) {
    auto& live = blocks();
    auto after = live.upper_bound(address);
    if (after == live.begin()) {
        return {};
    }
    const Block& block = *std::prev(after)->second;
    const auto at = reinterpret_cast<uintptr_t>(address);
    const auto start = reinterpret_cast<uintptr_t>(block.data());
    if (block.empty() || at < start || at - start >= block.size()) {
        return {};
    }
    return std::span<const std::byte>(block).subspan(at - start);
}

} // namespace qv::memory
