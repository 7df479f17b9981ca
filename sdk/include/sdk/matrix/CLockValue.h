// CLockValue<T>: one value guarded by a CCSLock of its own, read and written whole. Any thread.
#pragma once

#include "sdk/matrix/CCSLock.h"

namespace Veko::Matrix {

template <class T>
class CLockValue {
public:
    explicit CLockValue(T value = T {}) : m_value(value) {}

    T Get() const
    {
        CAutoLock guard(m_lock);
        return m_value;
    }
    void Set(T value)
    {
        CAutoLock guard(m_lock);
        m_value = value;
    }

private:
    mutable CCSLock m_lock;
    T m_value;
};

}  // namespace Veko::Matrix
