// A user page whose one cell is "MultiVekoTrend", in the staged frame with the staged chart and
// data components, over a block of ten instruments of the quote simulator's name table: the
// user turns the wheel over the cell and presses Page Down and Page Up, and the chart component's
// multi-stock window pages its charts (cells of the test window kit) through the block.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "FrameScript.h"
#include "MultiStockPageStage.h"
#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "TestWindowsLibrary.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/reader.h"
#include "sdk/quote/Block.h"
#include "platform/headless.h"
#include "sdk/util/ItemData.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_multi_stock_keys_test {

using multistockpagestage::ChartPages;
using multistockpagestage::OneCellPage;
using Veko::STKPTR;
using Veko::Utility::Handle;
using ContentWindowHandle = Handle<Veko::Interface::ContentWindowI>;

constexpr int PageId = 1001;

TEST(StagedMultiStockPage, TheWheelAndThePageKeysPageTheCellsThroughTheBlock)
{
    multistockpagestage::TenFuturesStage stage("combo_multi_keys_staged");
    ASSERT_NO_FATAL_FAILURE(stage.Open());
    frametest::StagedInstallation& installation = stage.installation;
    const std::vector<STKPTR>& stocks = stage.stocks;
    // The kit's provider before the chart component's: the content-window service asks them in
    // that order, so the kit makes the chart types both offer.
    frametest::TestWindowsLibrary library(installation.Container());
    ASSERT_TRUE(installation.Container().LoadComponent(L"ZRGraph"));
    multistockpagestage::ScriptMultiStockKit(library.Kit());

    const auto frame = Handle<Veko::Interface::UIFrameI>::DynamicCast(GetAPIMgr()->GetAPI(L"Veko.Platform.Service.UIFrame", 1));
    ASSERT_TRUE(frame);
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    const auto users = Veko::Kernel::GetNamedService<Veko::Interface::UserMgrSvcI, L"UserMgrSvc">();
    ASSERT_TRUE(windows && instructions && users);

    // The type as the frame's menus offer it, from the chart component.
    const auto types = windows->GetWindowTypes();
    ASSERT_TRUE(types);
    const bool listed = std::any_of(types->begin(), types->end(), [](const auto& record) {
        const auto field = [&record](const wchar_t* key) {
            const auto found = record.find(key);
            return found == record.end() ? std::wstring() : found->second;
        };
        return field(L"Type") == L"MultiVekoTrend" && field(L"MenuName") == L"品种同列" && field(L"Public") == L"true";
    });
    EXPECT_TRUE(listed) << "the chart component lists its multi-stock page type";

    // The user's page, as the frame saved it once: the block and nothing else.
    const std::filesystem::path userPages = std::filesystem::path(users->GetUserDataPathFor(users->GetUserInfo())) / "UICfg";
    std::filesystem::create_directories(userPages);
    const std::filesystem::path pageFile = userPages / ("sub_" + std::to_string(PageId) + ".json");
    Json::Value data(Json::objectValue);
    data[L"ActiveBlock"] = L"TEN_FUTURES";
    ASSERT_TRUE(Veko::Utility::WriteJsonFile(pageFile.wstring(), OneCellPage(L"MultiVekoTrend", data), {}));

    const auto page = [&](const wchar_t* id) {
        instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", id }, { L"Name", L"多股" } }, {});
    };
    // The page's one cell is its active window.
    const auto cellWindow = [&] {
        const ContentWindowHandle active = windows->GetActiveWindow();
        return active && active->GetType() == L"MultiVekoTrend" ? active : ContentWindowHandle();
    };
    namespace hl = platform::headless;
    // The stocks the charts were last told, in the order the charts were made.
    const auto shownStocks = [&] {
        std::vector<std::wstring> texts;
        for (const std::wstring& page : ChartPages(library.Kit().GetCalls(), L"TrendChart"))
            texts.push_back(page.substr(0, page.find(L' ')));
        return texts;
    };
    // The first chart's window on the screen, where the user points.
    POINT centre {};
    const auto findCentre = [&] {
        for (const auto& call : library.Kit().GetCalls()) {
            if (call.window.rfind(L"TrendChart#", 0) != 0 || call.operation != L"Move" || call.numbers.size() < 4) continue;
            if (!call.numbers[2] || !call.numbers[3]) continue;
            POINT point { static_cast<LONG>(call.numbers[0] + call.numbers[2] / 2), static_cast<LONG>(call.numbers[1] + call.numbers[3] / 2) };
            centre = point;
        }
    };
    HWND host;
    ContentWindowHandle cell;
    std::vector<std::wstring> first, wheeled, keyed, back;
    const std::vector<std::function<void()>> steps = {
        [&] { page(L"3"); },
        [&] { page(L"1001"); },
        [&] {
            cell = cellWindow();
            first = shownStocks();
            for (const auto& call : library.Kit().GetCalls())
                if (call.window.rfind(L"TrendChart#", 0) == 0 && call.operation == L"SetParent" && !call.numbers.empty())
                    host = HWND(static_cast<std::uint32_t>(call.numbers[0]));
            findCentre();
            ::ClientToScreen(host, &centre);
            // The keys and the wheel of the page's cells go to the page window (the button bar
            // above the grid is a dialog that keeps its own).
            hl::Click(centre.x, centre.y);
            ::SetFocus(host);
            hl::MouseWheel(centre.x, centre.y, -120);
        },
        [&] {
            wheeled = shownStocks();
            hl::KeyDown(VK_NEXT);
            hl::KeyUp(VK_NEXT);
        },
        [&] {
            keyed = shownStocks();
            hl::PressKey(VK_PRIOR);
            hl::PressKey(VK_PRIOR);
        },
        [&] {
            back = shownStocks();
            cell = {};
        },
    };
    EXPECT_EQ(framepagestaged::RunFrame(frame, steps), steps.size()) << "the frame ran every step";
    stage.Close();

    const auto text = [&](int i) { return stocks[static_cast<size_t>(i)].ToText(); };
    EXPECT_TRUE(host) << "the cells were put into the page";
    EXPECT_EQ(first, (std::vector<std::wstring> { text(0), text(1), text(2), text(3) }));
    EXPECT_EQ(wheeled, (std::vector<std::wstring> { text(4), text(5), text(6), text(7) })) << "the wheel pages forward";
    EXPECT_EQ(keyed, (std::vector<std::wstring> { text(8), text(9), L"-", L"-" })) << "Page Down to the last page";
    EXPECT_EQ(back, (std::vector<std::wstring> { text(0), text(1), text(2), text(3) })) << "twice Page Up, to the first";
}

}  // namespace staged_multi_stock_keys_test
