/*
 * Keeps the main contract chosen for a block and prefix in the global options, valid for one local
 * day. RememberMainContract stores the contract's text with today's date, and
 * TodaysMainContractText returns it only while that date is still today. Both build the same key,
 * so block A and prefix cu meet under "A|cu".
 */
#include "charts/common/MainContractChoice.h"

#include <ctime>

#include "platform/format.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/JsonGetters.h"

namespace {

Veko::Utility::Handle<Veko::Interface::GlobalOptionSvcI> MainContractOptions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
}

}  // namespace

std::wstring MainContractToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0. The fixed width lets days be compared as text.
    return platform::FormatW(L"%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::wstring TodaysMainContractText(const std::wstring& block, const std::wstring& prefix)
{
    const auto options = MainContractOptions();
    if (!options) return {};
    const Json::Value chosen = JsonGetValue(options->GetOptions(), L"品种主力", Json::Value());
    const Json::Value entry = JsonGetValue(chosen, block + L"|" + prefix, Json::Value());
    // A missing date reads as empty and so never matches today.
    if (JsonGetWString(entry, L"Date", std::wstring()) != MainContractToday()) return {};
    return JsonGetWString(entry, L"stk", std::wstring());
}

void RememberMainContract(const std::wstring& block, const std::wstring& prefix, const Veko::STKPTR& contract)
{
    const auto options = MainContractOptions();
    if (!options) return;
    // The whole tree is changed and written back, which keeps the other options.
    Json::Value all = options->GetOptions();
    if (!all.isObject()) all = Json::Value(Json::objectValue);
    Json::Value& chosen = all[L"品种主力"];
    if (!chosen.isObject()) chosen = Json::Value(Json::objectValue);
    Json::Value entry(Json::objectValue);
    entry[L"stk"] = contract.ToText();
    entry[L"Date"] = MainContractToday();
    chosen[block + L"|" + prefix] = entry;
    options->SetOptions(all);
}
