// The single-instance guard: the named mutex of the program's path, kept as a lock file.
//
// The name is the upper-case hexadecimal MD5 of the program's full path in UTF-16LE, in a
// zero-filled buffer of 260 units (a longer path is digested whole, with one zero unit after
// it). "<name>.lock" lives in $XDG_RUNTIME_DIR, else in a private per-user folder (0700).
//
// Each copy keeps its descriptor open until it ends and holds a shared lock on it, so the
// name "exists" while any copy that opened it runs. A copy that gets the exclusive lock first
// knows the name is new and downgrades at once; one that cannot, takes a shared lock behind
// (waiting out a copy that is downgrading). Open file description locks: they belong to the
// descriptor, so two guards of one process behave as two programs.
//
// Threads: the main thread at start-up.
#pragma once

#include <string>

namespace Veko::Host {

class InstanceGuard {
public:
    InstanceGuard() = default;
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    static std::wstring NameFor(const std::wstring& programPath);
    // The folder of the lock files; empty when none can be made safely.
    static std::string LockFolder();

    // True when another copy holds the name already. A guard that cannot open its file
    // answers false (the name counts as new) and holds nothing.
    bool Open(const std::wstring& programPath);

private:
    int m_fd { -1 };
};

}  // namespace Veko::Host
