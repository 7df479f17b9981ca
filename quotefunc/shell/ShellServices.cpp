/*
 * Each function looks up the platform object it needs at the moment of the call and keeps nothing
 * between calls. When that object is missing, the function quietly gives null or false, or does
 * nothing, so callers need no check beforehand.
 */
#include "shell/ShellServices.h"

#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/window/QuoteSubscriber.h"

namespace zrfunc {
namespace {

namespace Interface = Veko::Interface;
using Veko::Kernel::GetNamedService;

constexpr std::uint32_t MsgReportGridAnnounced = 10000887;

}  // namespace

Json::Value CreateRepeatingTimer(int interval)
{
    const auto times = GetNamedService<Interface::TimeServiceI, L"TimeSvc">();
    if (!times) return {};
    Json::Value options(Json::objectValue);
    // Both times take the same value: an interval of 500 gives the first report after 500 ms and
    // then one every 500 ms.
    options[L"DueTime"] = Json::Int64 { interval };
    options[L"Period"] = Json::Int64 { interval };
    Json::Value timer = times->CreateTimer(options);
    // A refused timer comes back as null and must not reach StartTimer.
    if (timer.isNull()) return {};
    times->StartTimer(timer);
    return timer;
}

void AnnounceReportGrid(int hwnd)
{
    Json::Value body(Json::objectValue);
    body[L"ReportGridHwnd"] = hwnd;
    PostJsonMsg(MsgReportGridAnnounced, body);
}

bool CanOptionEnquiry(const Veko::STKPTR& stock)
{
    const auto engine = GetNamedService<Interface::VKTEngineI, L"VKTEngine">();
    if (!engine) return false;
    const Json::Value accounts = engine->GetLoggedInAccounts();
    // An answer that is no array counts as no login, and the options data service is then not
    // asked at all.
    if (!accounts.isArray() || accounts.empty()) return false;
    const auto options = GetNamedService<Interface::OptionsDataSvcI, L"OptionsDataSvc">();
    return options && options->IsOption(stock);
}

void ExecuteOptionEnquiry(const Veko::STKPTR& stock)
{
    const auto instructions = GetNamedService<Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return;
    instructions->Execute(L"OptionEnquiry", { { L"Stock", stock.ToText() } }, {});
}

bool SwitchQuoteSubscription(Veko::Kernel::QuoteReceiver& receiver, bool active)
{
    const auto subscriber = receiver.GetSubscriber();
    if (!subscriber) return false;
    // False stands for both a deactivated window and a receiver without a subscriber; the caller
    // cannot tell them apart.
    if (!active) {
        subscriber->Unsubscribe();
        return false;
    }
    subscriber->Subscribe();
    return true;
}

}  // namespace zrfunc
