// A K-line page in the staged frame with the staged chart and data components: the frame's
// page desktop makes its "VekoKLine" cell through the content-window service, the chart
// component answers with its combined window, whose chart and panel come from the test window
// kit, over a block of instruments of the quote simulator's name table. The mouse wheel over
// the page goes through the frame's own message routing to the combined window, which steps
// the chart to the next and the previous instrument of the block; a right click opens the
// frame's context menu with the combined window's items, and the item chosen comes back to it.
#include <gtest/gtest.h>

#include <filesystem>

#include "FrameScript.h"
#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "TestWindowsLibrary.h"
#include "platform/headless.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/json/writer.h"
#include "sdk/quote/Block.h"
#include "sdk/util/ItemData.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_combo_input_test {

using Veko::STKPTR;
using Veko::Utility::Handle;
using ContentWindowHandle = Handle<Veko::Interface::ContentWindowI>;
namespace hl = platform::headless;

// The stocks the kit's K-line chart was told, in order.
std::vector<std::wstring> ChartStocks(const std::vector<frametest::WindowCall>& calls)
{
    std::vector<std::wstring> stocks;
    for (const auto& call : calls)
        if (call.window.rfind(L"KLineChart#", 0) == 0 && call.operation == L"Do" && call.json[L"Function"] == L"ChangeStock")
            stocks.push_back(call.json[L"Stock"].isString() ? call.json[L"Stock"].asString() : L"-");
    return stocks;
}

// The page window the chart was put into.
HWND ChartParent(const std::vector<frametest::WindowCall>& calls)
{
    HWND parent;
    for (const auto& call : calls)
        if (call.window.rfind(L"KLineChart#", 0) == 0 && call.operation == L"SetParent" && !call.numbers.empty())
            parent = HWND(static_cast<std::uint32_t>(call.numbers[0]));
    return parent;
}

TEST(StagedCombinedWindow, TheWheelAndTheContextMenuOfAKLinePageGoThroughTheFrame)
{
    frametest::StagedInstallation installation("combo_wheel_staged", { "ZRGraph", "ZRCom", "ZRData" }, "FrameComponentList.xml");
    frametest::QuoteSimulator simulator(installation.Root());
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
    // The kit's provider first: it makes the inner windows the chart component would make.
    frametest::TestWindowsLibrary library(installation.Container());
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRGraph"));
    const auto sessions = Handle<Veko::Interface::SessionMgrI>::DynamicCast(
        installation.Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
    ASSERT_TRUE(sessions);
    const auto ports = simulator.Ports();
    ASSERT_GT(ports.first, 0);
    const auto session = frametest::LogInDemoSession(*sessions, ports);
    ASSERT_TRUE(session);
    ASSERT_EQ(session->GetStatus(), 5) << session->GetSessionInfo().toStyledString();
    Json::Value sync(Json::objectValue);
    sync[L"Sync"] = true;
    ASSERT_TRUE(session->RequestNameTables(sync));
    ASSERT_TRUE(session->CheckNameTable(2000, sync));
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    ASSERT_TRUE(quotes);
    std::vector<STKPTR> stocks;
    for (const Veko::BaseItemData& item : quotes->GetMarketItems(2000))
        if (stocks.size() < 5) stocks.emplace_back(item.MarketID, item.VKCode);
    ASSERT_EQ(stocks.size(), 5u);
    quotes->GetOrCreateBlock(L"FIVE_FUTURES")->SetStocks(stocks);

    frametest::WindowScript refused;
    refused.refuses = true;
    for (const wchar_t* type : { L"VekoKLine", L"VekoTrend", L"VekoTick", L"VekoReport", L"MiniQuotatioList" })
        library.Kit().SetScript(type, refused);
    // The chart and the panel draw into the page window.
    frametest::WindowScript drawn;
    drawn.rectFromMove = true;
    for (const wchar_t* type : { L"KLineChart", L"ItemInfo" }) library.Kit().SetScript(type, drawn);

    const auto frame = Handle<Veko::Interface::UIFrameI>::DynamicCast(GetAPIMgr()->GetAPI(L"Veko.Platform.Service.UIFrame", 1));
    ASSERT_TRUE(frame);
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(windows && instructions);

    // A one-cell page whose cell the navigation's template fills with the K-line page.
    const std::filesystem::path uiCfg = installation.Root() / "Cfg" / "UICfg";
    std::filesystem::copy_file(uiCfg / "PageTemplate.json", uiCfg / "sub_2.json");
    Json::Value entry(Json::objectValue);
    entry[L"moduleName"] = L"VekoKLine";
    entry[L"data"][L"ActiveBlock"] = L"FIVE_FUTURES";
    entry[L"data"][L"ActiveStock"] = stocks[2].ToText();
    const std::wstring pageTemplate = Json::FastWriter().write(entry);

    std::wstring cellType;
    std::vector<std::wstring> opened, stepped;
    POINT centre {};
    bool menuBuilt = false;
    std::vector<std::wstring> chosen;
    const auto wheel = [&](int delta) {
        hl::MouseWheel(centre.x, centre.y, delta);
    };
    const std::vector<std::function<void()>> steps = {
        [&] {
            instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", L"2" }, { L"Name", L"K线" }, { L"TemplateCfg", pageTemplate } },
                                  {});
        },
        [&] {
            if (const ContentWindowHandle cell = windows->GetActiveWindow()) cellType = cell->GetType();
            const auto calls = library.Kit().GetCalls();
            // The chart reads the cell's instrument from the shared data when told NewParam.
            for (const auto& call : calls)
                if (call.window.rfind(L"KLineChart#", 0) == 0 && call.operation == L"DoCommand" && call.text == L"NewParam")
                    opened.push_back(call.json[L"ActiveStock"].isString() ? call.json[L"ActiveStock"].asString() : L"-");
            RECT rect {};
            ::GetWindowRect(ChartParent(calls), &rect);
            centre = { (rect.left + rect.right) / 2 - 60, (rect.top + rect.bottom) / 2 };
            library.Kit().ClearCalls();
            // Towards the user.
            wheel(-120);
        },
        [&] { wheel(-120); },
        [&] { wheel(120); },
        [&] {
            stepped = ChartStocks(library.Kit().GetCalls());
            library.Kit().ClearCalls();
            // The page's context menu, its first item chosen with the keys inside the menu's loop.
            hl::Click(centre.x, centre.y, 1);
            hl::PressKey(VK_DOWN);
            hl::PressKey(VK_RETURN);
        },
        [&] {
            for (const auto& call : library.Kit().GetCalls()) {
                if (call.window.rfind(L"KLineChart#", 0) != 0) continue;
                if (call.operation == L"BuildMenu") menuBuilt = true;
                if (call.operation == L"OnMenuCommand") chosen.push_back(call.params.count(L"Identity") ? call.params.at(L"Identity") : L"?");
            }
        },
    };
    EXPECT_EQ(framepagestaged::RunFrame(frame, steps), steps.size()) << "the frame ran every step";
    session->Logout(Json::Value());
    sessions->DestroySession(session->GetSessionID());

    EXPECT_EQ(cellType, L"VekoKLine");
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), stocks[2].ToText()) << "the page's saved instrument";
    EXPECT_EQ(stepped, (std::vector<std::wstring> { stocks[3].ToText(), stocks[4].ToText(), stocks[3].ToText() }));
    EXPECT_TRUE(menuBuilt) << "the frame's menu asked the combined window, which asked its chart";
    EXPECT_EQ(chosen, std::vector<std::wstring> { L"后退" }) << "the back item, first in the menu, came back to the window";
}

}  // namespace staged_combo_input_test
