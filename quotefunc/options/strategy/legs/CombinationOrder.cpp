/*
 * Turns a strategy's legs into one order request and hands it to the trade add-in. Building
 * touches no service, so a list with nothing to order ends before the login tool is asked. The
 * add-in is called last, after the login check has said yes, and a missing piece ends the road
 * silently.
 */
#include "options/strategy/legs/CombinationOrder.h"

#include <algorithm>

#include "options/trading/AddinRecord.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTLoginToolI.h"

namespace zrfunc::stgy {

namespace {

constexpr std::int32_t CombinationOpenCommand = 1001;

Json::Value CombinationLegObject(const OrderLeg& leg)
{
    Json::Value object(Json::objectValue);
    object[L"STK"] = leg.Key.ToStock().ToJson();
    object[L"OC"] = 48;
    object[L"BS"] = static_cast<int>(static_cast<unsigned char>(leg.BS));
    // The flag travels as an offset from 48, so a BDFlag of 1 goes out as 49. BS above is already
    // a character and travels as its code: '0' becomes 48.
    object[L"BD"] = 48 + leg.BDFlag;
    object[L"Volume"] = leg.Volume;
    return object;
}

}  // namespace

bool BuildCombinationRequest(const std::vector<OrderLeg>& legs, int copies, const std::wstring& name,
                             CombinationRequest& out)
{
    const auto valid = std::count_if(legs.begin(), legs.end(), [](const OrderLeg& leg) { return leg.IsValid(); });
    if (valid == 0) return false;
    // The window name is asked for at most three legs: five valid ones still give 3. The cap comes
    // before the narrowing to int.
    FillAddinRecord(out.record, 0, CombinationOpenCommand, AddinKindCombination,
                    AddinWindowName(AddinKindCombination, static_cast<int>(std::min<std::ptrdiff_t>(valid, 3))));
    out.body = Json::Value(Json::objectValue);
    out.body[L"Type"] = 0;
    out.body[L"CombinationName"] = name.empty() ? std::wstring(DefaultCombinationName) : name;
    out.body[L"CombinationVolume"] = copies;
    Json::Value list(Json::arrayValue);
    // Skips the same legs that the count above left out, so the list is never empty here.
    for (const OrderLeg& leg : legs)
        if (leg.IsValid()) list.append(CombinationLegObject(leg));
    out.body[L"OrderList"] = list;
    return true;
}

void PlaceCombinationOrder(const std::vector<OrderLeg>& legs, int copies, const std::wstring& name)
{
    const auto registry = GetAPIMgr();
    if (!registry) return;
    const auto addin = Veko::Utility::Handle<Veko::Interface::VKTI>::DynamicCast(registry->GetAPI(PublicAddinName, 1));
    if (!addin) return;
    CombinationRequest request;
    if (!BuildCombinationRequest(legs, copies, name, request)) return;
    // Every leg goes to the check, also one without a market.
    std::vector<Veko::STKPTR> instruments;
    for (const OrderLeg& leg : legs) instruments.push_back(leg.Key.ToStock());
    const auto tool = Veko::Utility::Handle<Veko::Interface::VKTLoginToolI>::DynamicCast(
        registry->GetAPI(Veko::Interface::VKTLoginToolName));
    if (!tool || !tool->CheckLogin(instruments, 0, 0)) return;
    Json::Value result, extra;
    addin->InvokeFunction(&request.record, request.body, result, extra);
}

}  // namespace zrfunc::stgy
