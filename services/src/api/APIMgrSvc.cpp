/*
 * Publishes services in the container and keeps an index of their names and versions. Registration
 * puts a service into the container twice, under its plain name and under name.version, then
 * updates m_index and posts a message to the message centre. GetAPI and IsAPIAvailable ask the
 * container, while HasAPI, GetAPIInfo and GetAPIList read the index under m_lock. Records posted
 * with the messages come back through Recycle, which frees them.
 */
#include "api/APIMgrSvc.h"

#include <cstdint>

#include "sdk/component/MsgCenterAccess.h"
#include "sdk/core/Lock.h"
#include "sdk/kernel/ContainerAccess.h"

namespace Veko::Platform {

using Interface::ApiMsgRecord;
using Interface::ServiceInterfaceI;
using Utility::Handle;
using Utility::LockT;
using Utility::RecMutex;

namespace {

// "<name>.<version>" by hand: every look-up of a service that is not kept makes one, and the
// wide to_wstring formats through vswprintf.
std::wstring FullNameOf(const std::wstring& name, std::int32_t version)
{
    // Ten digits are enough for the largest magnitude, 2147483648. They are stored last digit
    // first and read backwards below: -12 is kept as 2, 1 and becomes name.-12.
    wchar_t digits[10];
    int count = 0;
    // Negating as unsigned is defined for the lowest int32_t too, where a signed negation would
    // overflow.
    std::uint32_t rest = version < 0 ? 0u - static_cast<std::uint32_t>(version) : static_cast<std::uint32_t>(version);
    // Runs at least once, so version 0 gives the digit 0.
    do {
        digits[count++] = static_cast<wchar_t>(L'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    std::wstring full;
    full.reserve(name.size() + 2 + static_cast<std::size_t>(count));
    full.append(name).push_back(L'.');
    if (version < 0) full.push_back(L'-');
    while (count > 0) full.push_back(digits[--count]);
    return full;
}

}  // namespace

APIMgrSvc::APIMgrSvc() : ServiceInterface(L"Veko.Platform.Service.APIMgr", 1) {}

std::map<std::wstring, std::wstring> APIMgrSvc::MakeProperties()
{
    return {
        { L"Name", L"API管理服务" },
        { L"Description", L"所有可以跨组件调用的接口都通过本服务发布，本地代码与脚本均通过它使用这些接口。" },
    };
}

void APIMgrSvc::RegisterAPI(Handle<ServiceInterfaceI> service)
{
    const auto container = GetContainer();
    if (!container) return;
    const std::wstring name = service->GetName();
    const std::wstring fullName = service->GetFullName();
    const std::int32_t version = service->GetVersion();

    container->RegisterService(name, service);
    container->RegisterService(fullName, service);

    LockT<RecMutex> lock(m_lock);
    m_index[name].insert(version);
    // Posted under the lock, so the messages go out in the order in which the index changed.
    Announce(Interface::MsgApiRegistered, name, version);
}

void APIMgrSvc::UnregisterAPI(Handle<ServiceInterfaceI> service)
{
    const auto container = GetContainer();
    if (!container) return;
    const std::wstring name = service->GetName();
    const std::wstring fullName = service->GetFullName();
    const std::int32_t version = service->GetVersion();

    container->UnregisterService(fullName);
    // A service registered later under the same name keeps its plain entry.
    const Handle<Utility::Shared> current = container->GetService(name);
    // Both sides are compared as Shared pointers, so the addresses mean the same base object. If
    // version 2 took the plain name after version 1, removing version 1 leaves that entry in
    // place.
    if (current.get() == static_cast<Utility::Shared*>(service.get())) container->UnregisterService(name);

    LockT<RecMutex> lock(m_lock);
    if (const auto found = m_index.find(name); found != m_index.end()) {
        found->second.erase(version);
        // HasAPI tests for the key alone, so a name without versions must not stay behind.
        if (found->second.empty()) m_index.erase(found);
    }
    Announce(Interface::MsgApiUnregistered, name, version);
}

void APIMgrSvc::Announce(std::uint32_t msgId, const std::wstring& name, std::int32_t version)
{
    // Without the centre the record would never come back to Recycle.
    const auto centre = GetHPMsgCenter();
    if (!centre) return;
    centre->PostAsync(msgId, new ApiMsgRecord { name, version }, Handle<Interface::MsgRecycleI>(this), nullptr);
}

std::map<std::wstring, std::set<std::int32_t>> APIMgrSvc::GetAPIList()
{
    LockT<RecMutex> lock(m_lock);
    return { m_index.begin(), m_index.end() };
}

bool APIMgrSvc::HasAPI(const std::wstring& name)
{
    LockT<RecMutex> lock(m_lock);
    return m_index.count(name) != 0;
}

std::set<std::int32_t> APIMgrSvc::GetAPIInfo(const std::wstring& name)
{
    LockT<RecMutex> lock(m_lock);
    const auto found = m_index.find(name);
    return found == m_index.end() ? std::set<std::int32_t>() : found->second;
}

bool APIMgrSvc::IsAPIAvailable(const std::wstring& name, std::int32_t version)
{
    return IsAPIAvailable(FullNameOf(name, version));
}

bool APIMgrSvc::IsAPIAvailable(const std::wstring& fullName) { return static_cast<bool>(GetAPI(fullName)); }

Handle<ServiceInterfaceI> APIMgrSvc::GetAPI(const std::wstring& name, std::int32_t version)
{
    return GetAPI(FullNameOf(name, version));
}

Handle<ServiceInterfaceI> APIMgrSvc::GetAPI(const std::wstring& fullName)
{
    // An empty container handle raises NullHandleException, as callers expect.
    return Handle<ServiceInterfaceI>::DynamicCast(GetContainer()->GetService(fullName));
}

void APIMgrSvc::Recycle(std::uint32_t msgId, void* data)
{
    // Other messages may carry data of another type, which the cast below would delete wrongly.
    if (msgId != Interface::MsgApiRegistered && msgId != Interface::MsgApiUnregistered) return;
    delete static_cast<ApiMsgRecord*>(data);
}

}  // namespace Veko::Platform
