/*
 * Keeps a table from a type and id to the pointer the program registered, with one mutex around
 * every access. WinRegisterResources fills it, and a later entry under the same pair replaces the
 * earlier one. FindResource and ResourcesOf read it, and WinLoadString goes through FindResource
 * to copy a string into the caller's buffer.
 */
#include "platform/win/resources.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/base/mutex.h"
#include "platform/win/win.h"

namespace {

pm::Mutex<pm::LockRank::Resources> g_mutex;
std::map<std::pair<ULONG, ULONG>, const void*>& Table() {
    static auto* table = new std::map<std::pair<ULONG, ULONG>, const void*>;
    return *table;
}

} // namespace

BOOL WinRegisterResources(const RESOURCE* aRes, ULONG cRes) {
    if (!aRes && cRes) {
        return FALSE;
    }
    std::lock_guard guard(g_mutex);
    for (ULONG i = 0; i < cRes; ++i) {
        // A null pData ends the call here: the entries before it stay registered.
        if (!aRes[i].pData) {
            return FALSE;
        }
        Table()[{aRes[i].type, aRes[i].id}] = aRes[i].pData;
    }
    return TRUE;
}

namespace pm::win {

const void* FindResource(ULONG type, ULONG id) {
    std::lock_guard guard(g_mutex);
    auto it = Table().find({type, id});
    return it == Table().end() ? nullptr : it->second;
}

std::vector<const void*> ResourcesOf(ULONG type) {
    std::lock_guard guard(g_mutex);
    std::vector<const void*> found;
    // Keys sort by type, then id: among (4,7), (6,2), (6,9), (8,1), type 6 starts at (6,2) and
    // stops at (8,1).
    for (auto it = Table().lower_bound({type, 0}); it != Table().end() && it->first.first == type;
         ++it) {
        found.push_back(it->second);
    }
    return found;
}

} // namespace pm::win

LONG WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer) {
    (void)hab;
    if (!pchBuffer || cchMax <= 0) {
        return 0;
    }
    const char* s = hmod ? nullptr : static_cast<const char*>(pm::win::FindResource(RT_STRING, id));
    if (!s) {
        pchBuffer[0] = 0;
        return 0;
    }
    // One byte is kept for the terminator: six characters with cchMax 5 give n = 4.
    const LONG n = std::min<LONG>(static_cast<LONG>(std::strlen(s)), cchMax - 1);
    std::memcpy(pchBuffer, s, static_cast<std::size_t>(n));
    pchBuffer[n] = 0;
    return n;
}
