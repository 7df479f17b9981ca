// APIMgrSvc, "Veko.Platform.Service.APIMgr": the registry through which every component
// publishes its services. A service goes into the container's table under its name and its
// full name; the registry itself keeps only an index of names and versions.
//
// Threads: any thread may register, unregister or look up. m_lock guards m_index; the 20001
// and 20002 posts happen under it, so the announcements of one name leave in the order of the
// index changes. The container is called outside the lock.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "sdk/component/APIMgrI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/RecMutex.h"
#include "sdk/kernel/MsgRecycleI.h"

namespace Veko::Platform {

class APIMgrSvc : public Interface::APIMgrI, public Kernel::ServiceInterface, public Interface::MsgRecycleI {
public:
    APIMgrSvc();

    void RegisterAPI(Utility::Handle<Interface::ServiceInterfaceI> service) override;
    void UnregisterAPI(Utility::Handle<Interface::ServiceInterfaceI> service) override;
    std::map<std::wstring, std::set<std::int32_t>> GetAPIList() override;
    bool HasAPI(const std::wstring& name) override;
    std::set<std::int32_t> GetAPIInfo(const std::wstring& name) override;
    bool IsAPIAvailable(const std::wstring& name, std::int32_t version) override;
    bool IsAPIAvailable(const std::wstring& fullName) override;
    Utility::Handle<Interface::ServiceInterfaceI> GetAPI(const std::wstring& name, std::int32_t version) override;
    Utility::Handle<Interface::ServiceInterfaceI> GetAPI(const std::wstring& fullName) override;

    // Frees the ApiMsgRecord of a 20001 or 20002; any other message is not ours.
    void Recycle(std::uint32_t msgId, void* data) override;

protected:
    std::map<std::wstring, std::wstring> MakeProperties() override;

private:
    // Under m_lock: queues the announcement with a record the centre hands back to Recycle.
    void Announce(std::uint32_t msgId, const std::wstring& name, std::int32_t version);

    std::unordered_map<std::wstring, std::set<std::int32_t>> m_index;
    Utility::RecMutex m_lock;
};

}  // namespace Veko::Platform
