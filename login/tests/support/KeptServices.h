// The service getters of this program keep what they found while a container runs; asked once
// while it no longer runs, they let go. A test that makes a container of its own calls this
// after stopping it, while its component still names it, so the next test's container is asked
// afresh instead of the stopped one's services being handed out again.
#pragma once

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/LoginI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServerManageSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/UserMgrSvcI.h"

namespace logintest {

inline void ForgetKeptServices()
{
    using namespace Veko::Interface;
    using Veko::Kernel::GetNamedService;
    GetNamedService<BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    GetNamedService<SessionMgrI, L"QuoteSessionMgr">();
    GetNamedService<OptionsDataSvcI, L"OptionsDataSvc">();
    GetNamedService<GlobalOptionSvcI, L"GlobalOptionSvc">();
    GetNamedService<LogServiceI, L"Log">();
    GetNamedService<LoginI, L"LoginUI">();
    GetNamedService<QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
    GetNamedService<ServerManageSvcI, L"ServerManageSvc">();
    GetNamedService<TimeServiceI, L"TimeSvc">();
    GetNamedService<InstructSvcI, L"InstructSvc">();
    GetNamedService<UIFrameI, L"UIFrame">();
    GetNamedService<UserMgrSvcI, L"UserMgrSvc">();
    GetAPIMgr();
    GetNormalMsgCenter();
    GetHPMsgCenter();
}

}  // namespace logintest
