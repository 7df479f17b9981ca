// CCSLock: the counted critical section of the account component's objects. The section is
// re-entrant per thread, yet a thread holds it exactly once however deep it nests: the depth
// counter takes the extra entries, and the last Leave releases the section.
//
// Threads: Enter and Leave come in pairs on one thread (a Leave on a thread that does not hold
// the lock is a fault). The depth belongs to the thread that holds the section.
#pragma once

#include "platform/sync.h"

namespace Veko::Matrix {

class CCSLock {
public:
    CCSLock();
    virtual ~CCSLock();
    CCSLock(const CCSLock&) = delete;
    CCSLock& operator=(const CCSLock&) = delete;

    void Enter();
    void Leave();

private:
    CRITICAL_SECTION m_section;
    int m_depth { 0 };
};

// The scope guard of a CCSLock: it leaves the section once for every entry it counted.
class CAutoLock {
public:
    explicit CAutoLock(CCSLock& lock);
    ~CAutoLock();
    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;

private:
    CCSLock& m_lock;
    int m_entries { 0 };
};

}  // namespace Veko::Matrix
