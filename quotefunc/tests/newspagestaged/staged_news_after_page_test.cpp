// "资讯" asked while the quote page's cell shows the F10 page or the quote boards (each in turn,
// the second time on the news page made the first time): the news page shows alone, listing the
// flash news, and the quote page with its changed cell hides.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "FrameScript.h"
#include "news/DCNewsTab.h"
#include "news/WNewsTab.h"
#include "platform/codec.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/writer.h"
#include "support/ReportPageStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_news_after_page_test {

using Veko::Utility::Handle;

// What the shown desktops hold, by type.
std::vector<std::wstring> ShownTypes(HWND frame)
{
    std::vector<std::wstring> types;
    for (const reportpagestage::ShownCell& cell : reportpagestage::ShownCells(frame))
        types.push_back(cell.window ? cell.window->GetType() : L"empty");
    return types;
}

std::string Described(const std::vector<std::wstring>& types)
{
    std::string text;
    for (const std::wstring& type : types) text += " " + platform::WideToUtf8(type);
    return text;
}

TEST(StagedNewsAfterPage, TheNewsPageReplacesTheF10PageAndTheQuoteBoards)
{
    reportpagestage::FuturesPageStage stage("news_after_page_staged", { "--info-port", "0" });
    ASSERT_NO_FATAL_FAILURE(stage.Open());
    const auto frame = Handle<Veko::Interface::UIFrameI>::DynamicCast(GetAPIMgr()->GetAPI(L"Veko.Platform.Service.UIFrame", 1));
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(frame && instructions);
    const std::filesystem::path uiCfg = stage.installation.Root() / "Cfg" / "UICfg";
    std::filesystem::copy_file(uiCfg / "PageTemplate.json", uiCfg / "sub_2.json");
    const Json::Value navigation = Veko::Utility::ReadJsonFile((uiCfg / "NavigationBarCfg.json").wstring(), {});
    const std::wstring quoteTemplate = Json::FastWriter().write(navigation[L"报价模板"]);
    const std::wstring newsTemplate = Json::FastWriter().write(navigation[L"资讯模板"]);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    const auto until = [&](bool done) {
        if (!done && std::chrono::steady_clock::now() < deadline) --framepagestaged::CurrentFrameScript().next;
        return done;
    };
    struct Case {
        std::wstring type;  // what the quote page's cell turns into
        bool changed { false };
        std::vector<std::wstring> before, after;
        bool newsListed { false };
    };
    std::vector<Case> cases(2);
    cases[0].type = L"VekoBasicInfo";
    cases[1].type = L"QuoteBoard";
    std::string seen;
    std::vector<std::function<void()>> steps;
    for (Case& c : cases) {
        steps.push_back([&] {
            instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", L"2" }, { L"Name", L"报价" }, { L"TemplateCfg", quoteTemplate } },
                                  {});
        });
        steps.push_back([&] {
            // The report shows (on the first pass) or the cell left by the case before.
            until(!reportpagestage::ShownCells(frame->GetMainWnd()).empty());
        });
        steps.push_back([&] {
            instructions->Execute(L"ChangeCurCW", { { L"NewType", c.type } }, {});
        });
        steps.push_back([&] {
            c.before = ShownTypes(frame->GetMainWnd());
            c.changed = until(c.before.size() == 1 && c.before[0] == c.type);
            if (!c.changed) return;
            instructions->Execute(L"ShowNaviPage",
                                  { { L"NaviPageID", L"4" }, { L"Name", L"资讯" }, { L"TemplateCfg", newsTemplate } }, {});
        });
        steps.push_back([&] {
            if (!c.changed) return;
            c.after = ShownTypes(frame->GetMainWnd());
            const auto cells = desktopcells::CellsOf<zrfunc::CWNewsTab>(frame->GetMainWnd(), L"NewsTab", seen);
            const zrfunc::CDCNewsTab* page = cells.empty() ? nullptr : cells.front().first->Display();
            c.newsListed = until(c.after == std::vector<std::wstring> { L"NewsTab" } && page && page->ListReady());
        });
    }
    EXPECT_EQ(framepagestaged::RunFrame(frame, steps), steps.size()) << "the frame ran every step";
    stage.Close();

    for (const Case& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.type));
        ASSERT_TRUE(c.changed) << "the cell shows" << Described(c.before);
        EXPECT_EQ(c.after, std::vector<std::wstring> { L"NewsTab" }) << "shown:" << Described(c.after);
        EXPECT_TRUE(c.newsListed) << seen;
    }
}

}  // namespace staged_news_after_page_test
