// The registry stage with the real entity-account manager in it and the account centre as the
// normal message centre, so that the trade-API callback reaches the manager and the accounts'
// posts are kept. Also the scripted stand-in's delivery, for answers without a simulator.
#pragma once

#include "AccountCentre.h"
#include "GatewayStage.h"
#include "TradeApiAccount.h"
#include "manager/EntityAccountMgr.h"
#include "platform/module.h"
#include "steptrade/step_script.h"

namespace accounttest {

class ManagerStage : public GatewayStage {
public:
    ManagerStage()
    {
        container->RegisterService(NormalMsgCenterName, centre);
        Add(manager);
    }

    // Files a new account of the stand-in (or of no library) under `id`.
    Handle<TradeApiAccount> File(const Json::Value& id, const std::wstring& library = TradeApiAccount::StandIn)
    {
        Handle<TradeApiAccount> account(new TradeApiAccount(id, library));
        manager->AddEntityAccount(account, id);
        return account;
    }

    Handle<AccountCentre> centre { new AccountCentre };
    Handle<Veko::Account::EntityAccountMgr> manager { new Veko::Account::EntityAccountMgr };
};

// Queues an answer (a JSON array of records) for a scripted user of the stand-in; 0 when queued.
inline int DeliverScripted(int user, const char* json)
{
    const auto deliver = reinterpret_cast<decltype(&StepScript_Deliver)>(
        ::GetProcAddress(::GetModuleHandleW(TradeApiAccount::StandIn), "StepScript_Deliver"));
    return deliver ? deliver(user, json) : -2;
}

// Keeps an answer for a scripted user's next request, whose send returns once it was handled;
// 0 when kept.
inline int AnswerNextSend(int user, const char* json)
{
    const auto keep = reinterpret_cast<decltype(&StepScript_AnswerNextSend)>(
        ::GetProcAddress(::GetModuleHandleW(TradeApiAccount::StandIn), "StepScript_AnswerNextSend"));
    return keep ? keep(user, json) : -2;
}

}  // namespace accounttest
