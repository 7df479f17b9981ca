// The cell's tab bar: tabs and icons from the cell's tab list, the dominant-contract lists of
// cells with a content id, clicks and hot tracking, the "+" icon's product choice through the
// real dialog, and the strip's picture.
#include <filesystem>
#include <fstream>

#include "HolderFixture.h"
#include "frame/dialogs/DlgProductSelect.h"
#include "frame/pages/CellTabBar.h"
#include "golden_sample.h"
#include "platform/format.h"
#include "platform/image.h"

namespace {

using namespace holdertest;
namespace fs = std::filesystem;

std::wstring Hex(COLORREF color)
{
    // Writes red, green, blue, whereas a COLORREF holds red in its lowest byte. RGB(24, 28, 36)
    // becomes "0x181C24".
    return platform::FormatW(L"0x%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
}

POINT Centre(const RECT& rect) { return { (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 }; }

class HolderTabs : public HolderTest {
protected:
    HolderTabs()
    {
        // The plain, selected and hovered text colours differ clearly, so the picture test can
        // tell the three states apart.
        Color(L"内容窗口页签背景色", RGB(24, 28, 36));
        Color(L"内容窗口页签普通文字色", RGB(170, 170, 170));
        Color(L"内容窗口页签选中文字色", RGB(255, 190, 0));
        Color(L"内容窗口页签悬停文字色", RGB(80, 200, 255));
        Color(L"分界线颜色", RGB(90, 90, 110));
        theme->items[L"Font"][L"通用小汉字"] = { { L"字体", L"宋体" }, { L"大小", L"9" } };
        AddPicture(*theme, L"框架图片资源", L"+", 12, 12, Gdiplus::Color(255, 230, 60, 60));
        // Comes last, since it loads the colours, the font and the picture entered above.
        LoadFrameTheme();
    }

    void Color(const wchar_t* name, COLORREF value) { theme->items[L"Color"][name] = { { L"Color", Hex(value) } }; }

    ContentWindowHolder& TabCell(const std::wstring& tabData, const std::wstring& more = L"")
    {
        // Both texts are pasted in as raw JSON, so `more` must begin with a comma: ",
        // \"ContentID\": 3" after a list gives {"TabData": [...], "ContentID": 3}.
        return ReportCell(L"{\"TabData\": " + tabData + more + L"}");
    }
    void WriteDominantContracts(const std::string& text) const
    {
        const fs::path path(DominantContractUserPath());
        fs::create_directories(path.parent_path());
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before a cell reads it. Binary mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary) << text;
    }
    std::vector<std::wstring> TabChanges(const ContentWindowHolder& holder)
    {
        std::vector<std::wstring> data;
        // Reading Data with at() makes a TabChange without it throw, which fails the test rather
        // than adding an empty text.
        for (const WindowCall& call : CallsOf(Recorded(holder)->GetCalls(), L"DoCommand", L"TabChange"))
            data.push_back(call.params.at(L"Data"));
        return data;
    }
    void ClickTab(ContentWindowHolder& holder, std::size_t tab)
    {
        // A tab that does not exist throws here instead of turning into a click somewhere else.
        const POINT at = Centre(holder.GetTabBar()->GetTabRects().at(tab));
        holder.OnLButtonDown(at.x, at.y);
    }
    // The "+" icon clicked with the product choice answered by `answer` inside its loop.
    void ChooseProducts(ContentWindowHolder& holder, std::function<void(HWND dialog)> answer)
    {
        // Counts the rounds of waiting. After 1000 the step stops posting itself and the assertion
        // reports that no dialog came, so the wait cannot go on for ever.
        int waits = 0;
        // Until the dialog is up, the step comes again.
        std::function<void()> step = [&] {
            const HWND dialog = ::FindWindowW(nullptr, L"添加品种到全景图页签");
            if (!dialog && ++waits < 1000) {
                // Queues a copy of itself and posts a message to have it run, which gives the
                // dialog time to appear between two attempts.
                page.steps.push_back(step);
                page.PostMessage(PageWindow::StepMsg);
                return;
            }
            ASSERT_TRUE(dialog) << "the product choice opened";
            answer(dialog);
        };
        // The step is queued before the click, because OnLButtonDown does not return until the
        // dialog has ended. The dialog's own message loop delivers the posted message and so runs
        // the answer.
        page.steps.push_back(step);
        // Unattended mode is off for this one click and is set again as soon as it returns.
        hl::SetUnattended(false);
        page.PostMessage(PageWindow::StepMsg);
        const POINT at = Centre(holder.GetTabBar()->GetIconRects().at(0));
        holder.OnLButtonDown(at.x, at.y);
        hl::SetUnattended(true);
        // A step refers to locals of this call, so none may stay in the queue after it returns.
        page.steps.clear();
    }
    static void RemoveEntry(HWND dialog, int index)
    {
        // The index counts from 0 in the list as it stands at that moment. The selection is set
        // first because the remove button acts on it. Both messages are sent, not posted, so the
        // entry is gone when this returns.
        const HWND list = ::GetDlgItem(dialog, CDlgProductSelect::IdList);
        ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(CDlgProductSelect::IdRemove, BN_CLICKED),
                       static_cast<LPARAM>(::GetDlgItem(dialog, CDlgProductSelect::IdRemove).value));
    }
    static void End(HWND dialog, int result)
    {
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(result, BN_CLICKED), static_cast<LPARAM>(::GetDlgItem(dialog, result).value));
    }
};

// The strip takes the top 20 pixels of the cell and the window is moved below it. Each click on a
// tab sends one TabChange with that tab's data, so the list of changes serves as the record of the
// clicks that counted.
TEST_F(HolderTabs, TabsAboveTheWindowTellItTheirDataOnEveryClick)
{
    ContentWindowHolder& holder = TabCell(L"[{\"A\": \"x\"}, {\"B\": \"y\"}]");
    CellTabBar* bar = holder.GetTabBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(holder.GetCaptionHeight(), 20);
    EXPECT_EQ(bar->GetRect(), (RECT { 0, 0, 400, 20 }));
    EXPECT_EQ(bar->GetCaptions(), (std::vector<std::wstring> { L"A", L"B" }));
    EXPECT_EQ(bar->GetTabDataList(), (std::vector<std::wstring> { L"x", L"y" }));
    // The last Move is the one that counts, since earlier ones may have placed the window
    // differently.
    EXPECT_EQ(CallsOf(Recorded(holder)->GetCalls(), L"Move").back().numbers, (std::vector<long> { 0, 20, 400, 280 }))
        << "the window sits below the strip";
    const RECT a = bar->GetTabRects()[0], b = bar->GetTabRects()[1];
    EXPECT_EQ(a.left, 0);
    EXPECT_EQ(b.left, a.right) << "tabs follow each other";
    EXPECT_GT(a.right, 8) << "a caption's width and the padding";
    EXPECT_EQ(b.bottom, 20);

    ClickTab(holder, 1);
    EXPECT_EQ(bar->GetSelectedIndex(), 1);
    // The index does not change here, but the window must hear the data a second time.
    ClickTab(holder, 1);
    EXPECT_EQ(TabChanges(holder), (std::vector<std::wstring> { L"y", L"y" })) << "the selected tab is told again";
    ClickTab(holder, 0);
    EXPECT_EQ(TabChanges(holder).back(), L"x");

    // Height 10 lies in the strip and 390 is right of both tabs; the next click, at height 100,
    // lies below the strip. Neither may add to the three changes so far.
    holder.OnLButtonDown(390, 10);
    EXPECT_EQ(TabChanges(holder).size(), 3u) << "the strip beyond the tabs takes no click";
    holder.OnLButtonDown(10, 100);
    EXPECT_EQ(TabChanges(holder).size(), 3u);
}

TEST_F(HolderTabs, HotTrackingFollowsThePointerInTheStrip)
{
    ContentWindowHolder& holder = TabCell(L"[{\"A\": \"x\"}, {\"B\": \"y\"}]");
    CellTabBar* bar = holder.GetTabBar();
    const POINT b = Centre(bar->GetTabRects()[1]);
    holder.OnMouseMove(b.x, b.y);
    EXPECT_EQ(bar->GetHotIndex(), 1);
    holder.OnMouseMove(390, 10);
    EXPECT_EQ(bar->GetHotIndex(), -1) << "the strip beyond the tabs";
    // Makes the tab hot again, so that the -1 below comes from leaving the strip and is not left
    // over from the check above.
    holder.OnMouseMove(b.x, b.y);
    holder.OnMouseMove(b.x, 100);
    EXPECT_EQ(bar->GetHotIndex(), -1) << "outside the strip";
}

TEST_F(HolderTabs, EntriesAreReadInKeyOrderAndThoseThatAreNoObjectsAreSkipped)
{
    // One entry may give several tabs: {"D": 7, "C": "c"} gives C and then D, with the number
    // turned into the text "7". A value that is itself an object makes an icon, named by its Icon
    // member and not by its key, so {"empty": {}} is an icon with an empty name. The entries 5,
    // "s" and [1] give nothing.
    ContentWindowHolder& holder =
        TabCell(L"[5, \"s\", {\"D\": 7, \"C\": \"c\"}, [1], {\"plus\": {\"Icon\": \"+\"}}, {\"empty\": {}}]");
    CellTabBar* bar = holder.GetTabBar();
    EXPECT_EQ(bar->GetCaptions(), (std::vector<std::wstring> { L"C", L"D" }));
    EXPECT_EQ(bar->GetTabDataList(), (std::vector<std::wstring> { L"c", L"7" }));
    EXPECT_EQ(bar->GetIconNames(), (std::vector<std::wstring> { L"+", L"" }));

    // In an object the members' values are the entries and their keys are not shown: "first" gives
    // the tab E, and the 3 is skipped.
    ContentWindowHolder& fromObject = TabCell(L"{\"first\": {\"E\": \"e\"}, \"second\": 3}");
    EXPECT_EQ(fromObject.GetTabBar()->GetCaptions(), std::vector<std::wstring> { L"E" });
    ContentWindowHolder& notAList = TabCell(L"\"A\"");
    ASSERT_TRUE(notAList.GetTabBar()) << "a tab list that is no list gives an empty strip";
    EXPECT_TRUE(notAList.GetTabBar()->GetCaptions().empty());
    // Without TabData there is no strip at all, unlike the empty strip above, and so no height is
    // taken from the window.
    EXPECT_FALSE(ReportCell().GetTabBar());
    EXPECT_EQ(ReportCell().GetCaptionHeight(), 0);
}

TEST_F(HolderTabs, IconsLineUpFromTheRightAndAStripWithoutTabsGivesThemItsBand)
{
    // The second list differs by one tab. Both must give the same icon rectangles, so tabs do not
    // push the icons about.
    for (const wchar_t* tabs : { L"[{\"i\": {\"Icon\": \"+\"}}, {\"j\": {\"Icon\": \"x\"}}]",
                                 L"[{\"A\": \"a\"}, {\"i\": {\"Icon\": \"+\"}}, {\"j\": {\"Icon\": \"x\"}}]" }) {
        ContentWindowHolder& holder = TabCell(tabs);
        const auto& icons = holder.GetTabBar()->GetIconRects();
        ASSERT_EQ(icons.size(), 2u);
        // The first icon is the rightmost. Each is 14 wide and they touch: 380 - 14 = 366, then
        // 366 - 14 = 352.
        EXPECT_EQ(icons[0], (RECT { 366, 2, 380, 16 }));
        EXPECT_EQ(icons[1], (RECT { 352, 2, 366, 16 }));
        holder.OnLButtonDown(icons[1].left + 1, icons[1].top + 1);
        EXPECT_EQ(holder.GetTabBar()->GetClickedIcon(), L"x");
        EXPECT_TRUE(behaviour->events.empty()) << "only \"+\" opens the product choice";
        holders.clear();
    }
}

TEST_F(HolderTabs, ACellWithAContentIdShowsTheFilesTabsFollowedByItsOwnIcons)
{
    // The raw string needs the delimiter j, because values such as "(1,a)" contain a bracket
    // followed by a quote, which would end a plain raw string. The number in a key is the content
    // id, so TabData3 belongs to the cell with ContentID 3.
    WriteDominantContracts(R"j({"TabData3": [{"P1": "(1,a)"}, {"P2": "(1,b)"}], "TabData4": {"P": "x"}})j");
    const std::wstring own = L"[{\"Own\": \"o\"}, {\"+\": {\"Icon\": \"+\"}}]";
    ContentWindowHolder& holder = TabCell(own, L", \"ContentID\": 3");
    EXPECT_EQ(holder.GetContentId(), 3);
    EXPECT_EQ(holder.GetTabBar()->GetCaptions(), (std::vector<std::wstring> { L"P1", L"P2" }));
    EXPECT_EQ(holder.GetTabBar()->GetIconNames(), std::vector<std::wstring> { L"+" });
    // Two entries from the file and the cell's own icon entry; its tab "Own" has given way to the
    // file's.
    EXPECT_EQ(holder.GetTabData().size(), 3u);

    // Three ways to have no list: TabData4 is an object and not an array, there is no TabData5,
    // and the text "3" does not count as the number 3. The cell then keeps its own tabs.
    for (const wchar_t* other : { L", \"ContentID\": 4", L", \"ContentID\": 5", L", \"ContentID\": \"3\"" }) {
        SCOPED_TRACE(platform::WideToUtf8(other));
        ContentWindowHolder& kept = TabCell(own, other);
        EXPECT_EQ(kept.GetTabBar()->GetCaptions(), std::vector<std::wstring> { L"Own" }) << "no list for the id";
    }
    // The same id found its list before, so the cells must see what the file holds now. Cut-off
    // JSON counts as no list, and so does the removed file below.
    WriteDominantContracts("{\"TabData3\": [");
    EXPECT_EQ(TabCell(own, L", \"ContentID\": 3").GetTabBar()->GetCaptions(), std::vector<std::wstring> { L"Own" })
        << "an unreadable file";
    fs::remove(DominantContractUserPath());
    EXPECT_EQ(TabCell(own, L", \"ContentID\": 3").GetTabBar()->GetCaptions(), std::vector<std::wstring> { L"Own" });
}

// After OK the strip looks for the data that was selected before. If it is still there, that tab
// is selected, otherwise the last one, and the window is told in both cases. Cancel changes
// neither tabs nor selection.
TEST_F(HolderTabs, ThePlusIconEditsTheTabsAndKeepsOrMovesTheSelection)
{
    ContentWindowHolder& holder = TabCell(L"[{\"A\": \"x\"}, {\"B\": \"y\"}, {\"C\": \"z\"}, {\"+\": {\"Icon\": \"+\"}}]");
    ClickTab(holder, 1);
    ASSERT_EQ(TabChanges(holder).size(), 1u);
    ASSERT_EQ(page.clicked.size(), 1u) << "a tab click goes on to the cell's own routing";
    page.clicked.clear();

    ChooseProducts(holder, [](HWND dialog) {
        // Removes the third entry, C. The selected data "y" stays in the list, so index 1 is
        // selected again and a second "y" is sent.
        RemoveEntry(dialog, 2);
        End(dialog, IDOK);
    });
    EXPECT_EQ(behaviour->events, std::vector<std::int32_t> { 216 });
    CellTabBar* bar = holder.GetTabBar();
    EXPECT_EQ(bar->GetCaptions(), (std::vector<std::wstring> { L"A", L"B" }));
    EXPECT_EQ(bar->GetTabDataList(), (std::vector<std::wstring> { L"x", L"y" }));
    EXPECT_EQ(bar->GetIconNames(), std::vector<std::wstring> { L"+" }) << "icons stay";
    EXPECT_EQ(bar->GetSelectedIndex(), 1);
    EXPECT_EQ(TabChanges(holder), (std::vector<std::wstring> { L"y", L"y" })) << "the tab shown before stays";
    EXPECT_TRUE(page.clicked.empty()) << "a click on \"+\" goes no further";

    ChooseProducts(holder, [](HWND dialog) {
        // Now B goes, and the selected "y" with it. The only tab left has index 0, so "x" is sent
        // as the third change.
        RemoveEntry(dialog, 1);
        End(dialog, IDOK);
    });
    EXPECT_EQ(bar->GetCaptions(), std::vector<std::wstring> { L"A" });
    EXPECT_EQ(bar->GetSelectedIndex(), 0);
    EXPECT_EQ(TabChanges(holder).back(), L"x") << "without the previous data the last tab is chosen";
    EXPECT_EQ(TabChanges(holder).size(), 3u);
    // Three tabs and the icon, as at creation: the edits reached the strip and not this list.
    EXPECT_EQ(holder.GetTabData().size(), 4u) << "the cell's own list is not replaced";

    ChooseProducts(holder, [](HWND dialog) { End(dialog, IDCANCEL); });
    EXPECT_EQ(bar->GetCaptions(), std::vector<std::wstring> { L"A" });
    EXPECT_EQ(TabChanges(holder).size(), 3u);
    // One event for each opening, the cancelled one included.
    EXPECT_EQ(behaviour->events.size(), 3u);
}

TEST_F(HolderTabs, TheStripShowsSelectedHoveredAndPlainTabsAndItsIcon)
{
    // The bar is tried without a holder, on a window of its own with a fixed size. At 24 high it
    // leaves four rows below the 20 of the strip, so the picture would also show painting beyond
    // it.
    PageWindow strip;
    strip.CreateEx(0, AfxDefaultWndClass(), L"strip", WS_POPUP | WS_VISIBLE, 0, 0, 240, 24, HWND(), HMENU());
    hl::PumpUntilIdle();
    CellTabBar bar(strip.GetSafeHwnd());
    bar.SetHeight(20);
    bar.AddEntries(Parse(L"[{\"沪铜\": \"(2,cu)\"}, {\"原油\": \"(1,sc)\"}, {\"黄金\": \"(3,au)\"}, {\"+\": {\"Icon\": \"+\"}}]"));
    bar.Paint();
    // The third tab is hovered and the second selected, which leaves the first plain: one picture
    // holds all three states and the icon.
    const POINT hot = Centre(bar.GetTabRects()[2]);
    bar.OnMouseMove(hot.x, hot.y);
    const POINT selected = Centre(bar.GetTabRects()[1]);
    ASSERT_TRUE(bar.OnClick(selected.x, selected.y));
    // Lets the repaints caused by the move and the click happen before the window is captured.
    hl::PumpUntilIdle();

    const platform::PixelBuffer shot = hl::CaptureWindow(strip.GetSafeHwnd());
    strip.DestroyWindow();
    ASSERT_EQ(shot.width, 240);
    ASSERT_EQ(shot.height, 24);
    const std::string name = "cell_tab_bar";
    const std::string golden = std::string(PAGES_GOLDEN_DIR) + "/" + name + ".png";
    // Written before the comparison, so the picture can be looked at when the test fails.
    platform::SaveImageFile(shot, platform::ImageFormat::Png, (fs::temp_directory_path() / (name + ".png")).string());
    // The variable needs only to exist; its value is not read. The golden picture is then replaced
    // by this shot before the comparison below reads it.
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(platform::SaveImageFile(shot, platform::ImageFormat::Png, golden));
    }
    gditest::ExpectLikeGolden(shot.pixels, shot.width, shot.height, golden);
}

}  // namespace
