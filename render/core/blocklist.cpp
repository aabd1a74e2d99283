/*
 * Keeps a singly linked list through headers placed in front of the payloads, newest first.
 * Callers see only the address behind the header, and freeing searches the list for that address.
 */
#include "render/core/blocklist.h"

#include <windows.h>

#include <cstdint>

namespace tzrender {

namespace {

// The link in front of every payload; 8 bytes on both lanes keep 64-bit fields aligned.
struct alignas(8) Block {
    Block* next;
};

} // namespace

struct BlockList {
    Block* newest;
};

BlockList* CreateBlockList() {
    // GMEM_FIXED makes the returned handle the memory address itself, so it can be cast directly.
    auto* list = static_cast<BlockList*>(GlobalAlloc(GMEM_FIXED, sizeof(BlockList)));
    if (list != nullptr) {
        list->newest = nullptr;
    }
    return list;
}

void* BlockAlloc(BlockList* list, size_t n) {
    // Without this test the sum below could wrap and allocate less than n.
    if (list == nullptr || n > SIZE_MAX - sizeof(Block)) {
        return nullptr;
    }
    auto* block = static_cast<Block*>(GlobalAlloc(GMEM_FIXED, n + sizeof(Block)));
    if (block == nullptr) {
        return nullptr;
    }
    block->next = list->newest;
    list->newest = block;
    return block + 1;
}

void BlockFree(BlockList* list, void* payload) {
    if (list == nullptr || payload == nullptr) {
        return;
    }
    // Walking the links rather than the blocks lets the newest block be unlinked like any other.
    for (Block** link = &list->newest; *link != nullptr; link = &(*link)->next) {
        Block* block = *link;
        if (static_cast<void*>(block + 1) == payload) {
            *link = block->next;
            GlobalFree(block);
            return;
        }
    }
}

void DestroyBlockList(BlockList* list) {
    if (list == nullptr) {
        return;
    }
    Block* block = list->newest;
    while (block != nullptr) {
        // The link must be read before its block is freed.
        Block* next = block->next;
        GlobalFree(block);
        block = next;
    }
    GlobalFree(list);
}

} // namespace tzrender
