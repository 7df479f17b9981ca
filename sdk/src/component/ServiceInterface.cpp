#include "sdk/component/ServiceInterface.h"

#include <utility>

namespace Veko::Kernel {

ServiceInterface::ServiceInterface(std::wstring name, std::int32_t version) : m_name(std::move(name)), m_version(version)
{
}

ServiceInterface::~ServiceInterface() = default;

std::wstring ServiceInterface::GetName() { return m_name; }

std::wstring ServiceInterface::GetFullName() { return m_name + L"." + std::to_wstring(m_version); }

std::int32_t ServiceInterface::GetVersion() { return m_version; }

std::map<std::wstring, std::wstring> ServiceInterface::GetProperties() { return MakeProperties(); }

void ServiceInterface::OnStart() {}

void ServiceInterface::OnStop() {}

std::map<std::wstring, std::wstring> ServiceInterface::MakeProperties() { return {}; }

}  // namespace Veko::Kernel
