// The shipped "资讯" navigation page in the staged frame with the staged quote-function
// component, whose start reads the news service's address and token from the installation's
// Cfg/NewsService.json (written by `vksim quote --info-port 0`): the page's tabs come from the
// navigation's template, the flash tab lists the service's news with their times, and a
// clicked title opens its article in the pop-up.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "FrameScript.h"
#include "news/DCNewsTab.h"
#include "news/WNewsTab.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/writer.h"
#include "support/ReportPageStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_news_page_test {

using Veko::Utility::Handle;
namespace hl = platform::headless;

// The ten-futures installation whose simulator also serves the news and writes its settings.
struct NewsPageStage : multistockpagestage::TenFuturesStage {
    explicit NewsPageStage(const std::string& name)
        : TenFuturesStage(name, { "ZRGraph", "ZRFunc", "ZRCom", "ZRData" }, [](const std::filesystem::path& root) {
              return std::vector<std::string> { "--install-root", root.string(), "--force", "--info-port", "0" };
          })
    {
        // create_directory_symlink throws when the installation has no bin folder or already holds
        // a Skins entry, so the base must have laid the installation out by now. Open loads the
        // components after this.
        std::filesystem::create_directory_symlink(std::filesystem::path(VEKO_STAGE_BIN_DIR) / "Skins",
                                                  installation.Root() / "bin" / "Skins");
    }
    // The ASSERT macros return from the function they stand in, so this must stay void, and a
    // caller needs ASSERT_NO_FATAL_FAILURE to notice that it stopped early.
    void Open()
    {
        ASSERT_NO_FATAL_FAILURE(TenFuturesStage::Open());
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRFunc"));
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRGraph"));
    }
};

std::wstring Caption(HWND hwnd)
{
    // The buffer holds 255 characters and the terminator. A longer title comes back cut and would
    // not equal clickedTitle below; a window without text gives an empty string.
    wchar_t text[256] {};
    ::GetWindowTextW(hwnd, text, 256);
    return text;
}

TEST(StagedNewsPage, TheNavigationPageListsTheFlashNewsAndAClickedTitleOpensItsArticle)
{
    NewsPageStage stage("news_page_staged");
    ASSERT_NO_FATAL_FAILURE(stage.Open());
    const auto frame = Handle<Veko::Interface::UIFrameI>::DynamicCast(GetAPIMgr()->GetAPI(L"Veko.Platform.Service.UIFrame", 1));
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(frame && instructions);
    const std::filesystem::path uiCfg = stage.installation.Root() / "Cfg" / "UICfg";
    const Json::Value navigation = Veko::Utility::ReadJsonFile((uiCfg / "NavigationBarCfg.json").wstring(), {});
    // Stays null when no item bears the name, which the isObject check catches; of two items with
    // that name the later one wins.
    Json::Value entry;
    for (const Json::Value& item : navigation[L"功能列表"])
        if (item[L"Name"].asString() == L"资讯") entry = item;
    ASSERT_TRUE(entry.isObject()) << "the navigation offers 资讯";
    const std::wstring templateName = entry[L"Param"][L"TemplateCfg"].asString();
    // The entry holds just the template's name; the instruction is given the template itself,
    // written out as JSON text.
    const std::wstring templateText = Json::FastWriter().write(navigation[templateName]);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polls without blocking the frame: stepping the script's index back makes the same step run
    // again on a later turn. Once the 60 seconds shared by all steps are over, the step is left
    // with false. Whatever a step does before its call of until is therefore repeated on each
    // pass.
    const auto until = [&](bool done) {
        if (!done && std::chrono::steady_clock::now() < deadline) --framepagestaged::CurrentFrameScript().next;
        return done;
    };
    // The steps capture these by reference and fill them while the window lives; the checks after
    // Close read the copies and must not touch page.
    std::string seen;
    zrfunc::CDCNewsTab* page = nullptr;
    std::vector<std::wstring> tabs, rows;
    std::wstring clickedTitle, caption;
    bool listed = false, opened = false, timerKept = false;
    std::vector<std::function<void()>> steps;
    steps.push_back([&] {
        instructions->Execute(L"ShowNaviPage",
                              { { L"NaviPageID", entry[L"Param"][L"NaviPageID"].asString() }, { L"Name", L"资讯" },
                                { L"TemplateCfg", templateText } },
                              {});
    });
    steps.push_back([&] {
        const auto cells = desktopcells::CellsOf<zrfunc::CWNewsTab>(frame->GetMainWnd(), L"NewsTab", seen);
        page = cells.empty() ? nullptr : cells.front().first->Display();
        listed = until(page && page->ListReady() && page->listBox.GetCount() == 40);
        // Leaving here on an unfinished pass keeps rows from being appended twice and the click
        // from being sent early.
        if (!listed) return;
        tabs = page->header.names;
        for (int i = 0; i < page->listBox.GetCount(); ++i) rows.push_back(page->listBox.TitleOf(i));
        timerKept = !page->timerId.isNull();
        clickedTitle = page->rows[1][L"infoTitle"].asString();
        RECT list;
        ::GetWindowRect(page->listBox.GetSafeHwnd(), &list);
        // Aims at the middle of the second row, the one rows[1] describes: with a height of 20 the
        // click lands 30 pixels below the list's top, between 20 and 39. This needs the list
        // unscrolled and its rows equally high.
        const int rowHeight = page->listBox.GetItemHeight(0);
        hl::Click(list.left + 20, list.top + rowHeight + rowHeight / 2);
    });
    steps.push_back([&] {
        if (!listed) return;
        opened = until(page->pop && page->pop->IsWindowVisible() && Caption(page->pop->GetSafeHwnd()) == clickedTitle);
        // Taken on each pass, so that a timeout still reports the last caption seen.
        if (page->pop) caption = Caption(page->pop->GetSafeHwnd());
    });
    EXPECT_EQ(framepagestaged::RunFrame(frame, steps), steps.size()) << "the frame ran every step";
    // Closes before the first ASSERT, which would otherwise return from the test with the stage
    // still open.
    stage.Close();

    ASSERT_TRUE(listed) << seen;
    EXPECT_EQ(tabs, (std::vector<std::wstring> { L"快讯", L"要闻", L"期货" }));
    // regex_match must cover the whole row: "09:30:00 x" passes, while a bare time without a title
    // does not.
    const std::wregex timed(LR"(\d\d:\d\d:\d\d .+)");
    for (const std::wstring& row : rows) EXPECT_TRUE(std::regex_match(row, timed)) << platform::WideToUtf8(row);
    EXPECT_TRUE(timerKept) << "the flash tab keeps its refresh timer";
    EXPECT_TRUE(opened) << "the pop-up shows " << platform::WideToUtf8(caption);
}

}  // namespace staged_news_page_test
