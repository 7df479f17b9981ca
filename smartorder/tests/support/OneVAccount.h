// A virtual-account manager that knows one virtual account, under its id.
#pragma once

#include <set>
#include <utility>

#include "sdk/component/ServiceInterface.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "sdk/core/Handle.h"

namespace smartordertest {

using Veko::Utility::Handle;

// Answers virtual-account look-ups from a single id and handle fixed at construction; once a
// fixture registers it with the API manager, code that asks for the service by the name given here
// gets that one account.
class OneVAccount : public Veko::Kernel::ServiceInterface, public Veko::Interface::VirtualAccountMgrI {
public:
    OneVAccount(Json::Value id, Handle<Veko::Interface::VirtualAccountI> account)
        : ServiceInterface(L"Veko.Platform.Service.VirtualAccountMgr", 1), m_id(std::move(id)), m_account(account)
    {
    }
    void DeleteVirtualAccount(const Json::Value&) override {}
    Handle<Veko::Interface::VirtualAccountI> GetVirtualAccount(const Json::Value& id) override
    {
        // The ids are compared as whole JSON values, so one that differs in type or in text gets
        // an empty handle.
        return id == m_id ? m_account : Handle<Veko::Interface::VirtualAccountI>();
    }
    std::set<Json::Value> GetVirtualAccountIDs() override { return { m_id }; }
    Handle<Veko::Interface::VirtualAccountI> CreateVirtualAccount(const Json::Value&) override { return {}; }

private:
    const Json::Value m_id;
    Handle<Veko::Interface::VirtualAccountI> m_account;
};

}  // namespace smartordertest
