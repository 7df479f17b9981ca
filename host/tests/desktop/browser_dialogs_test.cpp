// The browser's dialogs and the "Web" window on a desktop, by X input only: 工具 → 建议反馈 shows
// the 800 × 600 pop-up with the shipped page's heading, 工具 → 系统信息 its page; a "Suggest"
// without "WebCore" (an entry of the scratch menu) the "建议反馈" pop-up on the information
// simulator's index.html, which Esc leaves open; on a page with one "Web" cell, "rb" typed into
// the page's field stays there and "rb" typed on the page body opens the keyboard wizard.
#include <X11/keysym.h>

#include "terminal_desktop.h"

namespace desktopbrowserdialogs {

using namespace desktopterminal;

// The headings of the pages: suggest.html, sysinfo.html, the simulator's index.html.
constexpr std::uint32_t SuggestHeading = 0x8A4B20;
constexpr std::uint32_t SystemHeading = 0x2F5496;
constexpr std::uint32_t IndexHeading = 0x1F6F3F;
// 工具's items 系统信息 and 建议反馈; 行情's last item, the scratch menu's own.
constexpr int SystemInfoTool = 12, SuggestTool = 13;
constexpr int ScratchSuggestItem = 288;

class BrowserDialogsOnTheDesktop : public Terminal {
protected:
    std::vector<std::string> QuoteArguments() const override { return { "--info-port", "0" }; }

    void SetUp() override
    {
        Terminal::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_web = InfoWebAddress();
        ASSERT_FALSE(m_web.empty()) << ReadText(Root() / "Cfg" / "F10Info.ini");
        TurnTheGuideOff();
    }

    // The bounds of the pixels of `colour` within `area`, once a heading's worth shows there.
    std::optional<RECT> Shown(const RECT& area, std::uint32_t colour) const
    {
        const std::vector<std::uint32_t> pixels = m_x->Pixels(area);
        const int width = area.right - area.left;
        std::optional<RECT> found;
        std::size_t count = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            if ((pixels[i] & 0xFFFFFF) != colour) continue;
            ++count;
            const int x = area.left + int(i) % width, y = area.top + int(i) / width;
            if (!found) found = RECT { x, y, x + 1, y + 1 };
            found->left = std::min(found->left, x);
            found->right = std::max(found->right, x + 1);
            found->bottom = std::max(found->bottom, y + 1);
        }
        if (count < 2000) return std::nullopt;
        return found;
    }
    std::optional<RECT> WaitShown(const RECT& area, std::uint32_t colour, std::chrono::milliseconds limit = 60s)
    {
        std::optional<RECT> heading;
        desktoptest::WaitUntil([&] { return (heading = Shown(area, colour)).has_value(); }, limit);
        return heading;
    }

    // The pixels of an area in the blue of the web view's focus ring (a field's grey frame and
    // the pages' colours are not blue).
    std::size_t FocusRing(const RECT& area) const
    {
        std::size_t blue = 0;
        for (const std::uint32_t p : m_x->Pixels(area)) blue += int(p & 0xFF) - int((p >> 16) & 0xFF) > 80 ? 1 : 0;
        return blue;
    }

    // 行情 gets one more item: "Suggest" without "WebCore" on index.html.
    void AddTheScratchSuggestion()
    {
        const fs::path file = Root() / "Cfg" / "UICfg" / "ToolMenu.json";
        Json::Value menu = ParseJsonText(platform::Utf8ToWide(ReadText(file)));
        Json::Value item(Json::objectValue);
        item[L"Name"] = L"网页反馈";
        item[L"Call"] = L"Suggest";
        item[L"Param"][L"URL"] = platform::Utf8ToWide(m_web + "index.html");
        for (Json::ArrayIndex i = 0; i < menu[L"Menus"].size(); ++i)
            if (menu[L"Menus"][i][L"Name"].asString() == L"行情") menu[L"Menus"][i][L"Menu"].append(item);
        hosttest::ReplaceTreeFile(file, platform::WideToUtf8(JsonToFastText(menu)));
    }

    std::string m_web;
};

TEST_P(BrowserDialogsOnTheDesktop, TheToolsPagesShowInTheirPopUpsAndEscLeavesTheWebPopUpOpen)
{
    AddTheScratchSuggestion();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn()) << DescribeWindows() << ProgramOutput();

    // 建议反馈: 800 × 600, centred, captioned 品种诊断, on the shipped page.
    ASSERT_TRUE(ChooseTool(SuggestTool)) << DescribeWindows();
    const auto popup = WaitFor([](const XTopLevel& w) {
        return w.title == "品种诊断" && w.rect.right - w.rect.left >= 790 && w.rect.right - w.rect.left <= 830;
    });
    ASSERT_TRUE(popup) << DescribeWindows() << ProgramOutput();
    const bool page = WaitShown(popup->rect, SuggestHeading).has_value();
    KeepScreen(page ? "suggest.png" : "suggest-unready.png");
    EXPECT_TRUE(page) << "no suggestion page in the pop-up";
    m_x->Click(POINT { popup->rect.left + 400, popup->rect.bottom - 40 });
    m_x->Tap(XK_Escape);
    ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == popup->xid; }, 20s)) << DescribeWindows();

    // 系统信息.
    ASSERT_TRUE(ChooseTool(SystemInfoTool)) << DescribeWindows();
    const auto info = WaitFor(Titled("系统信息"));
    ASSERT_TRUE(info) << DescribeWindows();
    EXPECT_TRUE(WaitShown(info->rect, SystemHeading)) << "no system page";
    m_x->Click(POINT { info->rect.left + 200, info->rect.bottom - 40 });
    m_x->Tap(XK_Escape);
    ASSERT_TRUE(WaitGone([&](const XTopLevel& w) { return w.xid == info->xid; }, 20s)) << DescribeWindows();

    // "Suggest" without "WebCore": 建议反馈 on index.html, which Esc leaves open.
    ASSERT_TRUE(ChooseFromTitleMenu(1, ScratchSuggestItem)) << DescribeWindows();
    const auto web = WaitFor(Titled("建议反馈"));
    ASSERT_TRUE(web) << DescribeWindows();
    const auto heading = WaitShown(web->rect, IndexHeading);
    ASSERT_TRUE(heading) << "no index.html in 建议反馈";
    m_x->Click(POINT { heading->left + 300, heading->top + 300 });
    m_x->Tap(XK_Escape);
    EXPECT_FALSE(WaitGone([&](const XTopLevel& w) { return w.xid == web->xid; }, 2s)) << "Esc closed it";
}

TEST_P(BrowserDialogsOnTheDesktop, LettersOnAWebPageOpenTheWizardAndLettersInItsFieldStayThere)
{
    Json::Value data(Json::objectValue);
    data[L"URL"] = platform::Utf8ToWide(m_web + "index.html");
    const int entry = AddNavigationPage(L"网页", L"90", WindowCell(L"Web", 1, data));
    ASSERT_GE(entry, 0);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn()) << DescribeWindows() << ProgramOutput();
    // The entry is clicked where the navigation bar shows it, once the bar has stopped changing:
    // the login is told by the title bar, which is drawn before the bar's list is filled.
    const RECT row = Frame(4, 67 + 28 * entry, 56, 87 + 28 * entry);
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return Marks(row) > 20; }, 30s)) << "the navigation bar shows no entry " << entry;
    ASSERT_TRUE(WaitStill(Frame(0, 60, 60, 100 + 28 * entry), 30s)) << "the navigation bar keeps changing";
    m_x->Click(At(22, 77 + 28 * entry));
    const auto heading = WaitShown(m_frame.rect, IndexHeading);
    if (!heading) KeepScreen("web-entry-unready.png");
    ASSERT_TRUE(heading) << "index.html is not in the cell\n" << DescribeWindows() << ProgramOutput();

    // The field (at 12,160 of the page, 240 × 24), once it shows the focused field's ring: the
    // letters stay there.
    const RECT field { heading->left + 12, heading->top + 160, heading->left + 252, heading->top + 184 };
    const RECT around { field.left - 4, field.top - 4, field.right + 4, field.bottom + 4 };
    m_x->Click(POINT { heading->left + 60, heading->top + 172 });
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return FocusRing(around) > 100; }, 10s)) << "the field took no focus";
    const auto before = m_x->Pixels(field);
    m_x->Type("rb");
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(field) != before; }, 10s)) << "the field shows nothing";
    EXPECT_FALSE(WaitFor(Titled("智能键盘"), 3s)) << "the wizard took the field's letters";

    // The page's body, once the field has lost its ring: the letters open the wizard.
    m_x->Click(POINT { heading->left + 600, heading->top + 500 });
    ASSERT_TRUE(desktoptest::WaitUntil([&] { return FocusRing(around) == 0; }, 10s)) << "the field kept the focus";
    m_x->Type("rb");
    EXPECT_TRUE(WaitFor(Titled("智能键盘"), 20s)) << "no wizard\n" << DescribeWindows();
}

INSTANTIATE_TEST_SUITE_P(Desktop, BrowserDialogsOnTheDesktop, testing::Bool(), ManagerName);

}  // namespace desktopbrowserdialogs
