// The activity manager service, "Veko.Platform.Service.ActivityMgrSvc". It keeps no state: its
// start hook makes the process-wide ActivityMgr, its stop hook destroys it, and each operation
// runs on the manager, making it first when there is none (an operation that cannot have one
// does nothing and answers 0 or an empty list). Threads as ActivityMgr says.
#pragma once

#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/component/ServiceInterface.h"

namespace Veko::Service {

class CActivityMgrSvc : public Kernel::ServiceInterface, public Interface::ActivityMgrSvcI {
public:
    CActivityMgrSvc();

    void OnStart() override;
    void OnStop() override;

    void AddAcceptor(Window window, std::int32_t group, std::uint32_t container) override;
    void RemoveAcceptor(Window window, std::uint32_t container) override;
    void AddAcceptorAndSetGroup(Window window, std::int32_t group, std::uint32_t container) override;
    void RemoveAcceptorAndClearGroup(Window window, std::uint32_t container) override;
    void SetActivityFlag(bool crossContainer) override;
    WindowList& GetGroupAcceptors(WindowList& peers, std::int32_t group, Window window) override;
    GroupList& GetGroupList(GroupList& groups, std::uint32_t container) override;
    std::int32_t FindAcceptorGroup(Window window) override;

    int DoActivity(const Json::Value& activity, Window source) override;
    int DoStockActivity(const Json::Value& activity, std::int32_t group, std::uint32_t container) override;
    int DoFunctionActivity(const Json::Value& activity) override;
    int SendActivityToAcceptor(Window source, const STKPTR& stock, const std::wstring& block,
                               const Json::Value& options) override;
    int SetGroupStock(const STKPTR& stock, std::int32_t group, std::uint32_t container,
                      const Json::Value& extra) override;
    int DoLinkageActivity(const STKPTR& stock, const std::wstring& block, std::int32_t unused) override;

    void BindPair(Window a, Window b) override;
    void UnbindPair(Window a, Window b) override;
    void DoBoundActivity(Window a, const Json::Value& record) override;
};

}  // namespace Veko::Service
