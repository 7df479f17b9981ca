// JsonDataUnit: one JSON value shared by several components under a recursive lock.
//
// Any thread may call any operation. GetData and both SetData hold the lock only while they
// copy or swap. Lock hands out the held value, valid until the matching Unlock on the same
// thread; every Lock, and every TryLock that took the lock, is balanced by one Unlock. The
// unit lives by its reference count: a holder keeps a handle while it holds the lock.
//
// SaveJsonDataUnit shares a value through the container: the unit is registered under a new
// key, which others hand to GetService; the one who saved it unregisters the key when done.
#pragma once

#include <string>

#include "sdk/core/RecMutex.h"
#include "sdk/core/Shared.h"
#include "sdk/json/value.h"

namespace Veko::Utility {

class JsonDataUnit : public virtual Shared {
public:
    JsonDataUnit() = default;
    explicit JsonDataUnit(const Json::Value& data);
    ~JsonDataUnit() override = default;

    virtual Json::Value GetData();
    // The caller's value is left null.
    virtual void SetData(Json::Value&& data);
    virtual void SetData(const Json::Value& data);
    virtual Json::Value* Lock();
    // False when it took the lock (held until Unlock), true when another thread holds it.
    virtual bool TryLock();
    // Raises ThreadSyscallException when the calling thread does not hold the lock.
    virtual void Unlock();
    // The same three for a unit seen as constant.
    virtual const Json::Value* Lock() const;
    virtual bool TryLock() const;
    virtual void Unlock() const;

private:
    Json::Value m_data;
    mutable RecMutex m_lock;
};

}  // namespace Veko::Utility

// A new unit holding a copy of the value, registered in the container under the text of a new
// UUID, which is returned; without a container nothing is registered and the key is empty.
std::wstring SaveJsonDataUnit(const Json::Value& value);
