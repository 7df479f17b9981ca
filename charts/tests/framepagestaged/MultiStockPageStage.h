// What the staged multi-stock page tests share: a user page of one cell, the kit charts' pages as
// their calls show them, and a logged-in simulator session whose first ten instruments of market
// 2000 are the block "TEN_FUTURES".
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "TestWindowKit.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/value.h"
#include "sdk/quote/Block.h"
#include "sdk/util/ItemData.h"

namespace multistockpagestage {

using Veko::STKPTR;
using Veko::Utility::Handle;

// A user page of one cell showing `module` over the saved data `data`.
Json::Value OneCellPage(const std::wstring& module, const Json::Value& data)
{
    Json::Value entry(Json::objectValue);
    entry[L"active"] = true;
    entry[L"caption"] = L"";
    entry[L"moduleName"] = module;
    entry[L"data"] = data;
    Json::Value info(Json::objectValue);
    for (const wchar_t* key : { L"defaultHeight", L"defaultState", L"defaultWidth", L"fixHeight", L"fixWidth",
                                L"minHeight", L"minWidth" })
        info[key] = 0;
    info[L"ExData"] = Json::Value();
    info[L"caption"] = L"";
    info[L"mode"] = 1;
    info[L"moduleName"] = L"";
    info[L"name"] = L"";
    info[L"percent"] = 1;
    info[L"popupProperty"] = Json::Value();
    info[L"state"] = 1;
    info[L"with_caption"] = false;
    info[L"contentWins"] = Json::Value(Json::arrayValue);
    info[L"contentWins"].append(entry);
    Json::Value file(Json::objectValue);
    file[L"_comment"] = L"";
    file[L"LayoutCfg"][L"Layout"][L"WinInfo"] = info;
    file[L"LayoutCfg"][L"LinkageState"] = 0;
    file[L"LayoutCfg"][L"SequenceLinkageTimerFlag"] = false;
    return file;
}

// The signed-in user's file of page `pageId`, its folder made; empty without the user service.
inline std::filesystem::path UserPageFile(int pageId)
{
    const auto users = Veko::Kernel::GetNamedService<Veko::Interface::UserMgrSvcI, L"UserMgrSvc">();
    if (!users) return {};
    const std::filesystem::path folder = std::filesystem::path(users->GetUserDataPathFor(users->GetUserInfo())) / "UICfg";
    std::filesystem::create_directories(folder);
    return folder / ("sub_" + std::to_string(pageId) + ".json");
}

// Saves `file` as the user's page `pageId`, as the frame would have saved it.
inline bool WriteUserPage(int pageId, const Json::Value& file)
{
    const std::filesystem::path path = UserPageFile(pageId);
    return !path.empty() && Veko::Utility::WriteJsonFile(path.wstring(), file, {});
}

// Per kit chart window of `type`, in the order made: the stock its last "ChangeStock" named
// ("-" for none) and whether it was last shown.
std::vector<std::wstring> ChartPages(const std::vector<frametest::WindowCall>& calls, const std::wstring& type)
{
    std::vector<std::wstring> order;
    std::map<std::wstring, std::wstring> stock, shown;
    for (const auto& call : calls) {
        if (call.window.rfind(type + L"#", 0) != 0) continue;
        if (call.operation == L"Create") order.push_back(call.window);
        if (call.operation == L"Do" && call.json[L"Function"] == L"ChangeStock") {
            STKPTR key;
            key.FromJson(call.json[L"Stock"]);
            stock[call.window] = call.json[L"Stock"].isNull() ? L"-" : key.ToText();
        }
        if (call.operation == L"Show" && !call.numbers.empty()) shown[call.window] = call.numbers[0] ? L" shown" : L" hidden";
    }
    std::vector<std::wstring> pages;
    for (const auto& window : order)
        pages.push_back((stock.contains(window) ? stock[window] : L"?") + (shown.contains(window) ? shown[window] : L" hidden"));
    return pages;
}

// Loads the quote components, logs in to the simulator, loads market 2000's names and makes the
// block; `stocks` are its ten instruments. Fails the test (fatally) where a step fails.
inline void ConnectTenFutures(frametest::StagedInstallation& installation, frametest::QuoteSimulator& simulator,
                              Handle<Veko::Interface::SessionMgrI>& sessions, Handle<Veko::Interface::SessionI>& session,
                              std::vector<STKPTR>& stocks)
{
    sessions = Handle<Veko::Interface::SessionMgrI>::DynamicCast(
        installation.Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
    ASSERT_TRUE(sessions);
    const auto ports = simulator.Ports();
    ASSERT_GT(ports.first, 0);
    session = frametest::LogInDemoSession(*sessions, ports);
    ASSERT_TRUE(session);
    ASSERT_EQ(session->GetStatus(), 5) << session->GetSessionInfo().toStyledString();
    Json::Value sync(Json::objectValue);
    sync[L"Sync"] = true;
    ASSERT_TRUE(session->RequestNameTables(sync));
    ASSERT_TRUE(session->CheckNameTable(2000, sync));

    // Ten instruments of the simulator's name table, in a block of the data component.
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    ASSERT_TRUE(quotes);
    for (const Veko::BaseItemData& item : quotes->GetMarketItems(2000))
        if (stocks.size() < 10) stocks.emplace_back(item.MarketID, item.VKCode);
    ASSERT_EQ(stocks.size(), 10u);
    quotes->GetOrCreateBlock(L"TEN_FUTURES")->SetStocks(stocks);
}

// The staged frame's installation `name` with the chart and quote components (or the component
// folders given) and the quote simulator (with the options the installation's root gives);
// Open loads ZRCom and ZRData and connects as ConnectTenFutures does, Close logs out.
struct TenFuturesStage {
    using SimulatorOptions = std::function<std::vector<std::string>(const std::filesystem::path& root)>;

    explicit TenFuturesStage(const std::string& name,
                             const std::vector<std::string>& folders = { "ZRGraph", "ZRCom", "ZRData" },
                             const SimulatorOptions& options = {})
        : installation(name, folders, "FrameComponentList.xml"),
          simulator(installation.Root(), "0", options ? options(installation.Root()) : std::vector<std::string>())
    {
    }
    void Open()
    {
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
        ConnectTenFutures(installation, simulator, sessions, session, stocks);
    }
    void Close()
    {
        if (!session) return;
        session->Logout(Json::Value());
        if (sessions) sessions->DestroySession(session->GetSessionID());
        session = {};
    }

    frametest::StagedInstallation installation;
    frametest::QuoteSimulator simulator;
    Handle<Veko::Interface::SessionMgrI> sessions;
    Handle<Veko::Interface::SessionI> session;
    std::vector<STKPTR> stocks;
};

// The kit refuses the multi-stock page (the chart component's window makes it) and makes its
// cells' charts and panels with windows of their own placed by their moves.
inline void ScriptMultiStockKit(frametest::TestWindowKitI& kit)
{
    frametest::WindowScript refused;
    refused.refuses = true;
    // The kit makes the cells' charts and panels; the page's window is the chart component's.
    kit.SetScript(L"MultiVekoTrend", refused);
    frametest::WindowScript inner;
    inner.ownWindow = true;
    inner.rectFromMove = true;
    for (const wchar_t* type : { L"TrendChart", L"ItemInfo" }) kit.SetScript(type, inner);
}

}  // namespace multistockpagestage
