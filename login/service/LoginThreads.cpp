/*
 * Carries out login work that may block, on threads of its own. LoginThread calls the business
 * function it was built with and posts one state message from the result. VLoginThread goes
 * through the session's requests in a fixed order, login first, and gives up quietly when a
 * service or the session is missing.
 */
#include "service/LoginThreads.h"

#include <utility>

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "service/LoginBusiness.h"
#include "service/LoginMessages.h"

namespace Veko::Login {

Json::Value QuoteLoginState(bool loggedIn, bool relogin)
{
    Json::Value state(Json::objectValue);
    state[L"SessionType"] = L"QuoteSession";
    state[L"State"] = loggedIn ? L"Login" : L"Logout";
    if (loggedIn && relogin) state[L"Relogin"] = true;
    return state;
}

LoginThread::LoginThread(HWND window, bool relogin, bool offline) : LoginThread(window, relogin, offline, RunLoginBusiness) {}

LoginThread::LoginThread(HWND window, bool relogin, bool offline, Business business)
    : loginDialogWindow(window), reloginMode(relogin), offlineMode(offline), m_business(std::move(business))
{
}

void LoginThread::run()
{
    // An empty function counts as a failure. The message is posted in either case, so listeners
    // hear "Logout" when the work stops early.
    const bool ok = m_business && m_business(*this);
    PostJsonMsgMove(MsgQuoteLoginState, QuoteLoginState(ok, reloginMode));
}

void VLoginThread::run()
{
    const auto data = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto manager = Kernel::GetNamedService<Interface::SessionMgrI, L"QuoteSessionMgr">();
    if (!data || !manager) return;
    const auto session = manager->GetSession(sessionId);
    if (!session) return;
    session->Login(Json::Value());

    Json::Value options(Json::objectValue);
    // With synchronous requests the run flag is looked at between them, so a stop takes effect
    // only after the request in progress has returned.
    options[L"Sync"] = true;
    session->RequestNameTables(options);
    if (!ShouldRun()) return;
    session->RequestNameTableStatus(options);
    if (!ShouldRun()) return;
    for (const std::int32_t marketId : data->GetMarketIDs()) {
        // A market attached to another session is left alone; the comparison is by object
        // identity.
        if (data->GetMarketAttachment(marketId).get() != session.get()) continue;
        if (data->GetMarketData(marketId)) session->CheckNameTable(marketId, options);
        if (!ShouldRun()) return;
    }
}

}  // namespace Veko::Login
