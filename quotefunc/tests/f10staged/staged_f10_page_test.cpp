// The staged installation over `vksim quote --info-port 0`: on the "报价" page the report's row
// menu "基本资料" on rb2705 turns the cell into the F10 page, which fetches the instrument's six
// titles and its first page from the information server; a click on "保证金" shows that text.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "FrameScript.h"
#include "f10/WF10.h"
#include "f10/WndF10.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/paths.h"
#include "platform/winmenu.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/writer.h"
#include "support/ReportPageStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_f10_page_test {

using Veko::Utility::Handle;
namespace hl = platform::headless;

// The F10 page window inside a combined window; null while it holds another. The window's
// class lives in the staged library, so it is recognised by its name.
zrfunc::CWndF10* F10Of(CWWndCombo* combo)
{
    if (!combo || !combo->m_leftTopWindow) return nullptr;
    Veko::Interface::ContentWindowI* inner = combo->m_leftTopWindow.get();
    if (std::string(typeid(*inner).name()) != typeid(zrfunc::CWF10).name()) return nullptr;
    return static_cast<zrfunc::CWF10*>(dynamic_cast<void*>(inner))->PageWindow();
}

std::wstring TextOf(HWND edit)
{
    const int length = ::GetWindowTextLengthW(edit);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::GetWindowTextW(edit, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

TEST(StagedF10Page, TheRowMenusBasicInformationShowsTheTitlesAndAClickShowsTheMargin)
{
    reportpagestage::FuturesPageStage stage("f10_page_staged", { "--info-port", "0" });
    // The simulator writes Cfg/F10Info.ini before its ports, so the component reads it at its start.
    ASSERT_NO_FATAL_FAILURE(stage.Open());
    ASSERT_TRUE(std::filesystem::exists(stage.installation.Root() / "Cfg" / "F10Info.ini"));
    const auto frame = Handle<Veko::Interface::UIFrameI>::DynamicCast(GetAPIMgr()->GetAPI(L"Veko.Platform.Service.UIFrame", 1));
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(frame && instructions);
    const std::filesystem::path uiCfg = stage.installation.Root() / "Cfg" / "UICfg";
    std::filesystem::copy_file(uiCfg / "PageTemplate.json", uiCfg / "sub_2.json");
    const Json::Value navigation = Veko::Utility::ReadJsonFile((uiCfg / "NavigationBarCfg.json").wstring(), {});
    const std::wstring quoteTemplate = Json::FastWriter().write(navigation[L"报价模板"]);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    const auto until = [&](bool done) {
        if (!done && std::chrono::steady_clock::now() < deadline) --framepagestaged::CurrentFrameScript().next;
        return done;
    };
    std::string seen;
    bool reportShown = false, chosen = false, menuRan = false, changed = false, f10Shown = false, marginShown = false,
         nextShown = false;
    Veko::STKPTR nextStock;
    std::wstring nextText;
    std::wstring activeStock, firstText, marginText, shownStock;
    std::vector<std::wstring> titles, menuTexts;
    UINT basicInfoId = 0;
    int activeRow = 0;
    POINT rowPoint {};
    zrfunc::CDCReport* report = nullptr;
    CWWndCombo* combo = nullptr;
    zrfunc::CWndF10* page = nullptr;
    std::vector<std::function<void()>> steps {
        [&] {
            instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", L"2" }, { L"Name", L"报价" }, { L"TemplateCfg", quoteTemplate } },
                                  {});
        },
        [&] {
            combo = reportpagestage::ShownCombo(frame->GetMainWnd(), L"VekoReport", seen);
            report = reportpagestage::ReportOf(combo);
            reportShown = until(report && report->grid && !report->rows.empty());
            if (!reportShown) return;
            const std::vector<std::wstring> order = reportpagestage::ShownOrder(*report);
            const auto at = std::find(order.begin(), order.end(), L"(2000,rb2705)");
            if (at == order.end()) return;
            activeRow = int(at - order.begin());
            const POINT row = reportpagestage::CellOnScreen(*report, report->grid->GetFixedRows() + activeRow, 1);
            hl::Click(row.x, row.y);
        },
        [&] {
            if (!reportShown) return;
            activeStock = reportpagestage::ActiveStock(*report);
            chosen = until(activeStock == L"(2000,rb2705)");
            if (!chosen) return;
            // A right click on the row opens the page's menu, dismissed at first to learn its items.
            rowPoint = reportpagestage::CellOnScreen(*report, report->grid->GetFixedRows() + activeRow, 1);
            platform::ClearMenuChoices();
            platform::ScriptMenuChoices({ platform::MenuDismissed });
            hl::Click(rowPoint.x, rowPoint.y, 1);
        },
        [&] {
            if (!chosen) return;
            const auto menus = platform::ShownMenus();
            if (!until(!menus.empty())) return;
            for (const auto& item : menus.back().items) {
                menuTexts.push_back(item.text);
                if (item.text == L"基本资料") basicInfoId = item.id;
            }
            if (!basicInfoId) return;
            platform::ScriptMenuChoices({ basicInfoId });
            hl::Click(rowPoint.x, rowPoint.y, 1);
            menuRan = true;
        },
        [&] {
            if (!menuRan) return;
            // The item runs the frame's "ChangeCurCW": the report's cell turns into the F10 page.
            changed = until(reportpagestage::ShownCombo(frame->GetMainWnd(), L"VekoBasicInfo", seen) != nullptr);
        },
        [&] {
            if (!menuRan) return;
            CWWndCombo* basic = reportpagestage::ShownCombo(frame->GetMainWnd(), L"VekoBasicInfo", seen);
            page = F10Of(basic);
            f10Shown = until(page && page->RichEdit() && !page->Titles()[5].title.empty() && !TextOf(page->RichEdit()).empty());
            if (!page) return;
            shownStock = page->CurrentStock().ToText();
            titles.clear();
            for (const auto& title : page->Titles()) titles.push_back(title.title);
            firstText = page->RichEdit() ? TextOf(page->RichEdit()) : L"";
            if (!f10Shown) return;
            // The third title cell is "保证金".
            POINT at { (page->ColumnEdges()[4] + page->ColumnEdges()[5]) / 2, (page->RowEdges()[0] + page->RowEdges()[1]) / 2 };
            ::ClientToScreen(page->GetSafeHwnd(), &at);
            hl::Click(at.x, at.y);
        },
        [&] {
            if (!f10Shown) return;
            marginText = TextOf(page->RichEdit());
            marginShown = until(page->CurrentTitle() == 2 && marginText.find(L"保证金") != std::wstring::npos);
            if (!marginShown) return;
            // The next instrument's cell, under the previous one's.
            POINT at { (page->ColumnEdges()[11] + page->ColumnEdges()[12]) / 2, (page->RowEdges()[1] + page->RowEdges()[2]) / 2 };
            ::ClientToScreen(page->GetSafeHwnd(), &at);
            hl::Click(at.x, at.y);
        },
        [&] {
            if (!marginShown) return;
            nextStock = page->CurrentStock();
            nextText = TextOf(page->RichEdit());
            nextShown = until(nextStock.VKCode != L"rb2705" && !nextText.empty());
        },
    };
    EXPECT_EQ(framepagestaged::RunFrame(frame, steps), steps.size()) << "the frame ran every step";
    stage.Close();

    ASSERT_TRUE(reportShown) << seen;
    ASSERT_TRUE(chosen) << platform::WideToUtf8(activeStock);
    std::string texts;
    for (const auto& text : menuTexts) texts += platform::WideToUtf8(text) + " ";
    ASSERT_TRUE(menuRan) << "the row menu offers 基本资料: " << texts;
    EXPECT_TRUE(changed);
    ASSERT_TRUE(f10Shown) << seen << " " << platform::WideToUtf8(shownStock) << " " << platform::WideToUtf8(firstText);
    EXPECT_EQ(shownStock, L"(2000,rb2705)");
    const std::vector<std::wstring> expected { L"合约简介", L"交易规则", L"保证金", L"交割规则", L"品种资讯", L"历史行情" };
    EXPECT_EQ(std::vector<std::wstring>(titles.begin(), titles.begin() + 6), expected);
    EXPECT_TRUE(titles[6].empty());
    EXPECT_EQ(firstText.rfind(L"螺纹钢2705（rb2705）合约简介", 0), 0u) << platform::WideToUtf8(firstText);
    EXPECT_TRUE(marginShown) << platform::WideToUtf8(marginText);
    EXPECT_EQ(marginText.rfind(L"螺纹钢2705（rb2705）保证金", 0), 0u);
    // The cache folder, spelled as the installation has it.
    EXPECT_TRUE(std::filesystem::exists(
        platform::ToFileSystemPath((stage.installation.Root() / "Data" / "2000" / "Base" / "rb2705" / "F10_3.ids").wstring())));

    // The block's next contract shows its own first page, not what rb2705's cache holds.
    ASSERT_TRUE(nextShown) << platform::WideToUtf8(nextStock.ToText());
    EXPECT_NE(nextText.find(L"（" + nextStock.VKCode + L"）合约简介"), std::wstring::npos) << platform::WideToUtf8(nextText);
    EXPECT_EQ(nextText.find(L"rb2705"), std::wstring::npos) << platform::WideToUtf8(nextText);
}

}  // namespace staged_f10_page_test
