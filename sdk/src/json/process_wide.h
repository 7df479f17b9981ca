// State of the JSON values that every library of the process must share. Each library carries
// its own copy of this code and of its globals, while a value made in one library is read and
// dropped in another: a table that knows values by their address (the wide copies of texts, the
// comments and offsets kept beside values) must be one table for them all. The first library
// to ask makes the object and publishes its address in a named block of the process; the others
// find it there. Objects are never destroyed: texts freed while the process ends still find
// their table.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/sync.h"

namespace Json::detail {

template <typename T>
T* processWide(const wchar_t* name)
{
    const std::wstring full = std::wstring(L"VekoJson.") + name + L"." + std::to_wstring(GetCurrentProcessId());
    // With the name in use this hands out the existing block; its handle stays open until the
    // process ends, so that later libraries find it.
    HANDLE block = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      static_cast<DWORD>(sizeof(std::uintptr_t)), full.c_str());
    void* view = block ? MapViewOfFile(block, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(std::uintptr_t)) : nullptr;
    if (view == nullptr) return new T;  // no block: this library keeps its own
    std::atomic_ref<std::uintptr_t> slot(*static_cast<std::uintptr_t*>(view));
    std::uintptr_t found = slot.load();
    if (found == 0) {
        T* mine = new T;
        if (slot.compare_exchange_strong(found, reinterpret_cast<std::uintptr_t>(mine)))
            found = reinterpret_cast<std::uintptr_t>(mine);
        else
            delete mine;
    }
    UnmapViewOfFile(view);
    return reinterpret_cast<T*>(found);
}

}  // namespace Json::detail
