// IDObj: a unique text identity for objects that live inside services and are addressed from
// outside (database stores, timer schedules, quote proxies).
//
// The identity is a new version-4 UUID in its 36-character lower-case text form, made when the
// object is made and never changed, so any thread may read it.
#pragma once

#include <string>

#include "sdk/core/Noncopyable.h"
#include "sdk/core/Shared.h"

namespace Veko::Interface {

class IDObjI : public virtual Utility::Shared {
public:
    virtual std::wstring GetID() = 0;
};

}  // namespace Veko::Interface

namespace Veko::Kernel {

class IDObj : public virtual Interface::IDObjI, private Veko::noncopyable {
public:
    IDObj();
    ~IDObj() override;

    std::wstring GetID() override;

private:
    const std::wstring m_id;
};

// A new identity text, as IDObj and ContentWindow make them.
std::wstring NewIdentityText();

}  // namespace Veko::Kernel
