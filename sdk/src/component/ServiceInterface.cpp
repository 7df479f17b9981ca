#include "sdk/component/ServiceInterface.h"

#include <utility>

#include "platform/sync.h"

namespace Veko::Kernel {

ServiceInterface::ServiceInterface(std::wstring name, std::int32_t version) : m_name(std::move(name)), m_version(version)
{
}

// Only an event someone made is signalled: most services have no waiter.
ServiceInterface::~ServiceInterface()
{
    if (HANDLE gone = OpenEventW(EVENT_MODIFY_STATE, FALSE, m_name.c_str())) {
        SetEvent(gone);
        CloseHandle(gone);
    }
}

std::wstring ServiceInterface::GetName() { return m_name; }

std::wstring ServiceInterface::GetFullName() { return m_name + L"." + std::to_wstring(m_version); }

std::int32_t ServiceInterface::GetVersion() { return m_version; }

std::map<std::wstring, std::wstring> ServiceInterface::GetProperties() { return MakeProperties(); }

void ServiceInterface::OnStart() {}

void ServiceInterface::OnStop() {}

std::map<std::wstring, std::wstring> ServiceInterface::MakeProperties() { return {}; }

}  // namespace Veko::Kernel
