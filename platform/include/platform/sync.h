// Synchronisation objects with Windows' shapes: events, semaphores, mutexes, waits, critical
// sections, Sleep and named memory blocks (file mappings) inside one process.
//
// Every function may be called from any thread. Names are process-local, except a named
// mutex, which is the single-instance lock across processes (see CreateMutexW).
// Waits with a time-out, and Sleep, follow the layer's clock, so tests drive them with the
// virtual clock.
#pragma once

#include <cstdint>
#include <mutex>
#include <new>

#include "platform/wintypes.h"

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_ABANDONED = 0x80;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

constexpr DWORD SYNCHRONIZE = 0x00100000;
constexpr DWORD EVENT_MODIFY_STATE = 0x0002;
constexpr DWORD EVENT_ALL_ACCESS = 0x1F0003;
constexpr DWORD SEMAPHORE_ALL_ACCESS = 0x1F0003;
constexpr DWORD MUTEX_ALL_ACCESS = 0x1F0001;

constexpr DWORD PAGE_READONLY = 0x02;
constexpr DWORD PAGE_READWRITE = 0x04;
constexpr DWORD FILE_MAP_WRITE = 0x0002;
constexpr DWORD FILE_MAP_READ = 0x0004;
constexpr DWORD FILE_MAP_ALL_ACCESS = 0xF001F;

struct SECURITY_ATTRIBUTES {
    DWORD nLength { sizeof(SECURITY_ATTRIBUTES) };
    LPVOID lpSecurityDescriptor { nullptr };
    BOOL bInheritHandle { FALSE };
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Events: a name already in use gives a new handle to the same event and ERROR_ALREADY_EXISTS.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
HANDLE OpenEventW(DWORD access, BOOL inherit, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount, LPCWSTR name);
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount);

// An unnamed mutex is a process-local, re-entrant lock owned by a thread. A named mutex is
// also the single-instance lock: GetLastError() is ERROR_ALREADY_EXISTS after the call while
// any process (this one included) holds a handle of that name. Other processes only see the
// name, not the ownership.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCWSTR name);
BOOL ReleaseMutex(HANDLE mutex);

// Closes any kernel-object handle of the layer. A stale handle gives FALSE and ERROR_INVALID_HANDLE.
BOOL CloseHandle(HANDLE handle);

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// The same, the time-out counted from `sinceMs` of the layer's clock (platform::NowMs) rather
// than from the call: a thread that took the time before it let others see what it waits for
// waits no longer for the moments in between.
DWORD WaitForSingleObjectSince(HANDLE handle, DWORD milliseconds, std::uint64_t sinceMs);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

void Sleep(DWORD milliseconds);

// Named memory shared inside the process. Only memory blocks (file handle
// INVALID_HANDLE_VALUE) are offered; the block is zero-filled and lives while a handle or
// a view of it exists.
HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCWSTR name);
HANDLE OpenFileMappingW(DWORD access, BOOL inherit, LPCWSTR name);
LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, size_t bytes);
BOOL UnmapViewOfFile(LPCVOID address);

// Critical sections are re-entrant, as on Windows.
struct CRITICAL_SECTION {
    alignas(std::recursive_mutex) unsigned char storage[sizeof(std::recursive_mutex)];
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

inline void InitializeCriticalSection(LPCRITICAL_SECTION cs) { new (cs->storage) std::recursive_mutex(); }
inline void DeleteCriticalSection(LPCRITICAL_SECTION cs)
{
    std::launder(reinterpret_cast<std::recursive_mutex*>(cs->storage))->~recursive_mutex();
}
inline void EnterCriticalSection(LPCRITICAL_SECTION cs)
{
    std::launder(reinterpret_cast<std::recursive_mutex*>(cs->storage))->lock();
}
inline void LeaveCriticalSection(LPCRITICAL_SECTION cs)
{
    std::launder(reinterpret_cast<std::recursive_mutex*>(cs->storage))->unlock();
}
inline BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs)
{
    return std::launder(reinterpret_cast<std::recursive_mutex*>(cs->storage))->try_lock() ? TRUE : FALSE;
}

DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
