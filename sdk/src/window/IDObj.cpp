#include "sdk/window/IDObj.h"

#include "platform/sysinfo.h"

namespace Veko::Kernel {

std::wstring NewIdentityText() { return platform::UuidText(platform::NewUuid()); }

IDObj::IDObj() : m_id(NewIdentityText()) {}

IDObj::~IDObj() = default;

std::wstring IDObj::GetID() { return m_id; }

}  // namespace Veko::Kernel
