#include <windows.h>

#include <tzplatform/control.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {

// Larger blocks never fit the 2 GB address space the driver runs in on its own system.
constexpr SIZE_T kLargestBlock = 0x7fffffff;

struct Block {
    BYTE* data;
    SIZE_T size;
    SIZE_T capacity;
    bool moveable;
    UINT locks;
};

// Every live block by its handle: the address for a fixed block, the block record for a
// moveable one (both unique while the block lives).
struct Heap {
    std::mutex lock;
    std::unordered_map<HGLOBAL, std::unique_ptr<Block>> blocks;
    DWORD attempts = 0;
    DWORD failingAttempt = 0;
    SIZE_T failAbove = 0;
};

// Never destroyed: modules may free their blocks while the process exits.
Heap& TheHeap() {
    static Heap* heap = new Heap;
    return *heap;
}

// Counts an allocation attempt and tells whether it fails, injected or for its size.
bool AllocationFails(Heap& heap, SIZE_T bytes) {
    ++heap.attempts;
    if (heap.failingAttempt != 0 && heap.attempts == heap.failingAttempt) {
        heap.failingAttempt = 0;
        return true;
    }
    if (heap.failAbove != 0 && bytes > heap.failAbove) {
        return true;
    }
    return bytes > kLargestBlock;
}

// A zero-byte block still gets an address of its own.
BYTE* AllocateData(SIZE_T bytes, bool zero) {
    SIZE_T taken = bytes == 0 ? 1 : bytes;
    return static_cast<BYTE*>(zero ? std::calloc(taken, 1) : std::malloc(taken));
}

Block* Find(Heap& heap, HGLOBAL memory) {
    auto found = heap.blocks.find(memory);
    return found == heap.blocks.end() ? nullptr : found->second.get();
}

HGLOBAL OutOfMemory() {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

HGLOBAL InvalidHandle() {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

// Moves a block's data to a new allocation of the given size; false when none is available.
bool MoveData(Block& block, SIZE_T bytes, bool zero) {
    BYTE* data = AllocateData(bytes, false);
    if (data == nullptr) {
        return false;
    }
    std::memcpy(data, block.data, block.size);
    if (zero) {
        std::memset(data + block.size, 0, bytes - block.size);
    }
    std::free(block.data);
    block.data = data;
    block.capacity = bytes;
    return true;
}

} // namespace

extern "C" HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.lock);
    if (AllocationFails(heap, bytes)) {
        return OutOfMemory();
    }
    BYTE* data = AllocateData(bytes, (flags & GMEM_ZEROINIT) != 0);
    auto block = std::unique_ptr<Block>(
        new (std::nothrow) Block{data, bytes, bytes, (flags & GMEM_MOVEABLE) != 0, 0});
    if (data == nullptr || block == nullptr) {
        std::free(data);
        return OutOfMemory();
    }
    HGLOBAL handle = block->moveable ? static_cast<HGLOBAL>(block.get()) : data;
    heap.blocks.emplace(handle, std::move(block));
    return handle;
}

// A fixed block moves only when the caller allows it (GMEM_MOVEABLE); a moveable one also
// when it is not locked. Growing zero-fills the new bytes with GMEM_ZEROINIT.
extern "C" HGLOBAL WINAPI GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags) {
    if ((flags & GMEM_MODIFY) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.lock);
    Block* block = Find(heap, memory);
    if (block == nullptr) {
        return InvalidHandle();
    }
    if (AllocationFails(heap, bytes)) {
        return OutOfMemory();
    }
    bool zero = (flags & GMEM_ZEROINIT) != 0;
    if (bytes <= block->capacity) {
        if (zero && bytes > block->size) {
            std::memset(block->data + block->size, 0, bytes - block->size);
        }
        block->size = bytes;
        return memory;
    }
    bool mayMove = (flags & GMEM_MOVEABLE) != 0 || (block->moveable && block->locks == 0);
    if (!mayMove || !MoveData(*block, bytes, zero)) {
        return OutOfMemory();
    }
    block->size = bytes;
    if (block->moveable) {
        return memory;
    }
    auto node = heap.blocks.extract(memory);
    node.key() = block->data;
    heap.blocks.insert(std::move(node));
    return block->data;
}

// Null on success, as documented; the handle itself when it is not a live block.
extern "C" HGLOBAL WINAPI GlobalFree(HGLOBAL memory) {
    if (memory == nullptr) {
        return nullptr;
    }
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.lock);
    auto found = heap.blocks.find(memory);
    if (found == heap.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return memory;
    }
    std::free(found->second->data);
    heap.blocks.erase(found);
    return nullptr;
}

extern "C" LPVOID WINAPI GlobalLock(HGLOBAL memory) {
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.lock);
    Block* block = Find(heap, memory);
    if (block == nullptr) {
        return InvalidHandle();
    }
    if (block->moveable) {
        ++block->locks;
    }
    return block->data;
}

// Nonzero while the block stays locked; zero with NO_ERROR once unlocked. Fixed blocks have no
// lock count and always report success.
extern "C" BOOL WINAPI GlobalUnlock(HGLOBAL memory) {
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.lock);
    Block* block = Find(heap, memory);
    if (block == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!block->moveable) {
        return TRUE;
    }
    if (block->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    if (--block->locks == 0) {
        SetLastError(NO_ERROR);
        return FALSE;
    }
    return TRUE;
}

extern "C" SIZE_T WINAPI GlobalSize(HGLOBAL memory) {
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.lock);
    Block* block = Find(heap, memory);
    if (block == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return block->size;
}

extern "C" void TzControlFailAllocation(DWORD nth) {
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.lock);
    heap.failingAttempt = nth == 0 ? 0 : heap.attempts + nth;
}

extern "C" void TzControlFailAllocationsAbove(SIZE_T bytes) {
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.lock);
    heap.failAbove = bytes;
}

extern "C" void TzControlResetAllocationFailures(void) {
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.lock);
    heap.attempts = 0;
    heap.failingAttempt = 0;
    heap.failAbove = 0;
}

extern "C" DWORD TzControlAllocationCount(void) {
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.lock);
    return heap.attempts;
}

extern "C" SIZE_T TzControlLiveBlocks(void) {
    Heap& heap = TheHeap();
    std::lock_guard guard(heap.lock);
    return heap.blocks.size();
}
