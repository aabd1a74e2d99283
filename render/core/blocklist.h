// The private block list of a device instance: every allocation that lives as long as the
// instance comes from it, and destroying the list frees them all at once.
#pragma once

#include <cstddef>

namespace tzrender {

struct BlockList;

// A new, empty list, or null when its head cannot be allocated.
BlockList* CreateBlockList();

// n bytes (not cleared) that live until freed or until the list is destroyed; null on failure.
void* BlockAlloc(BlockList* list, size_t n);

// Frees one block of the list; a pointer that is not a block of the list is ignored.
void BlockFree(BlockList* list, void* payload);

// Frees every block, then the list itself.
void DestroyBlockList(BlockList* list);

} // namespace tzrender
