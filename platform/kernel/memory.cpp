// Memory blocks named by selectors. Selector 0 is never handed out.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <new>

#include "platform/base/mutex.h"
#include "platform/kernel/dos.h"

namespace {

struct Blocks {
    pm::Mutex<pm::LockRank::MemoryBlocks> mutex;
    std::map<SEL, std::unique_ptr<BYTE[]>> blocks;
    SEL next = 1;
    std::atomic<bool> fail{false};
};

Blocks& TheBlocks() {
    // Never deleted, so calls made while the process is exiting still find the table.
    static Blocks* blocks = new Blocks;
    return *blocks;
}

} // namespace

USHORT DosAllocSeg(USHORT cbSize, PSEL psel, USHORT fsAlloc) {
    (void)fsAlloc;
    if (!psel) {
        return ERROR_INVALID_PARAMETER;
    }
    if (TheBlocks().fail.load()) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    const std::size_t size = cbSize == 0 ? 65536 : cbSize;
    std::lock_guard lock(TheBlocks().mutex);
    // All 65535 non-zero selectors are in use; without this check the search below would never
    // end.
    if (TheBlocks().blocks.size() >= 65535) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    // The 16-bit counter wraps from 65535 to 0, so both 0 and selectors still in use are stepped
    // over.
    while (TheBlocks().next == 0 || TheBlocks().blocks.count(TheBlocks().next)) {
        ++TheBlocks().next;
    }
    // The parentheses zero the block, and nothrow turns a failed allocation into an error code,
    // with *psel and the counter's selector left unused.
    std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[size]());
    if (!block) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    *psel = TheBlocks().next++;
    TheBlocks().blocks[*psel] = std::move(block);
    return NO_ERROR;
}

USHORT DosFreeSeg(SEL sel) {
    std::lock_guard lock(TheBlocks().mutex);
    return TheBlocks().blocks.erase(sel) ? NO_ERROR : ERROR_INVALID_PARAMETER;
}

PVOID MAKEP(SEL sel, USHORT off) {
    std::lock_guard lock(TheBlocks().mutex);
    auto it = TheBlocks().blocks.find(sel);
    // The lock covers the lookup alone; the pointer holds until DosFreeSeg frees this selector,
    // whatever happens to other blocks.
    return it == TheBlocks().blocks.end() ? nullptr : it->second.get() + off;
}

namespace pm::kernel {
void FailAllocations(bool fail) {
    TheBlocks().fail.store(fail);
}
} // namespace pm::kernel
