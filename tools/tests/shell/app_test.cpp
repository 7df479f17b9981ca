// The application object: varieties and addresses, custom blocks, the active window's stock
// and block, the alarm gate, the block-name prompt and the windows it keeps.
#include "ToolsStage.h"

#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/Block.h"
#include "sdk/window/ContentWindow.h"
#include "support/base_data_service.h"

namespace {

using toolstest::Handle;

// Items by code and blocks by identifier; saves counted.
class QuoteData : public quotetest::NullBaseQuoteDataSvc {
public:
    // Keyed by VKCode alone, so the market of the asked key plays no part: (2000, rb2105) and (-1,
    // rb2105) find the same item.
    std::map<std::wstring, Veko::BaseItemData> items;
    std::map<std::wstring, BlockHandle> blocks;
    int saves { 0 };

    // Hands out a copy, so a caller that changes the item does not alter the map. An unknown code
    // gives null.
    std::shared_ptr<Veko::BaseItemData> GetItemData(const Veko::STKPTR& key) override
    {
        const auto found = items.find(key.VKCode);
        return found == items.end() ? nullptr : std::make_shared<Veko::BaseItemData>(found->second);
    }
    BlockHandle GetOrCreateBlock(std::wstring blockId) override
    {
        // operator[] puts an empty handle in for a new identifier, and the reference writes the
        // new block back into the map. A later call with the same identifier gets the same object,
        // which the custom-block test relies on.
        BlockHandle& block = blocks[blockId];
        if (!block) block = BlockHandle(new Veko::Block);
        return block;
    }
    bool SaveCustomBlocks() override
    {
        ++saves;
        return true;
    }
};

// A content window whose data unit the test gives; its commands are recorded.
class ActiveWindow : public Veko::Kernel::ContentWindow {
public:
    std::vector<std::wstring> commands;
    // Records first and then passes on to the base class, so the command still has its real
    // effect.
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override
    {
        commands.push_back(command);
        return ContentWindow::DoCommand(command, params);
    }
};

using AppStage = toolstest::ToolsStage;

TEST(ToolsVariety, IsTheCodeUpToItsFirstDigitAfterTheFirstCharacter)
{
    // In rb2105 the first digit after index 0 stands at index 2, which gives "rb". In 8888 the
    // first character is skipped even though it is a digit, which gives "8". A code with no later
    // digit has no variety, and Arabic-Indic or full-width digits do not count as digits.
    const struct {
        const wchar_t* code;
        const wchar_t* variety;
    } cases[] = {
        { L"rb2105", L"rb" }, { L"IF2106", L"IF" }, { L"a2201", L"a" }, { L"8888", L"8" },  { L"r", L"" },
        { L"abc", L"" },      { L"", L"" },         { L"SR٢٠١", L"" },   { L"TA２０１", L"" }, { L"ab1x2", L"ab" },
    };
    for (const auto& c : cases) EXPECT_EQ(zrtools::GetVarietyFromCode(c.code), c.variety) << c.code;
}

TEST_F(AppStage, ReplacesEveryAuSegmentWithTheVarietyOfTheTradeCode)
{
    const auto data = Add<QuoteData>();
    data->items[L"rb2105"].BRCode = L"rb2105";
    // An item that exists but has an empty trade code, as opposed to "unknown" below, which has no
    // item. Both must leave the address as it was.
    data->items[L"nocode"].BRCode = L"";
    // Holds "au" twice as a whole path segment and once as a query name; the query name must
    // survive the replacement.
    const std::wstring url = L"https://d.example/au/diag/au/x?au=1";
    EXPECT_EQ(app.ReplaceVarietyInUrl(Veko::STKPTR(2000, L"rb2105"), url), L"https://d.example/rb/diag/rb/x?au=1");
    // QuoteData would find this item, since it ignores the market, so the unchanged address comes
    // from the negative market itself.
    EXPECT_EQ(app.ReplaceVarietyInUrl(Veko::STKPTR(-1, L"rb2105"), url), url);
    EXPECT_EQ(app.ReplaceVarietyInUrl(Veko::STKPTR(2000, L"nocode"), url), url);
    EXPECT_EQ(app.ReplaceVarietyInUrl(Veko::STKPTR(2000, L"unknown"), url), url);
    EXPECT_EQ(app.ReplaceVarietyInUrl(Veko::STKPTR(2000, L"rb2105"), L"https://d.example/x"), L"https://d.example/x");

    // Neighbouring segments such as /au//au/ each have their own slashes, and 10000 of them show
    // that the replacement carries on to the end of a long text.
    std::wstring many;
    std::wstring replaced;
    for (int i = 0; i < 10000; ++i) {
        many += L"/au/";
        replaced += L"/rb/";
    }
    EXPECT_EQ(app.ReplaceVarietyInUrl(Veko::STKPTR(2000, L"rb2105"), many), replaced);

    Remove(data);
    EXPECT_EQ(app.ReplaceVarietyInUrl(Veko::STKPTR(2000, L"rb2105"), url), url) << "without the service";
}

TEST_F(AppStage, ACustomBlockKeepsItsStocksTakesItsPropertiesAndIsSavedOnce)
{
    const auto data = Add<QuoteData>();
    // Placed beforehand under the identifier that number 7 must lead to, so the call below has to
    // find this block and not make a second one.
    const Handle<Veko::Block> existing = data->GetOrCreateBlock(L"CUSTOM_BLOCK_ID_7");
    existing->SetStocks({ Veko::STKPTR(2000, L"rb2105"), Veko::STKPTR(3000, L"IF2106") });
    // An old title, to show that properties are overwritten while the two stocks stay.
    existing->SetProperty(L"Title", L"旧");

    const Handle<Veko::Block> block = app.CreateCustomBlock(7, L"我的期货");
    ASSERT_EQ(block.get(), existing.get());
    EXPECT_EQ(block->GetStocks().size(), 2u);
    EXPECT_EQ(block->GetProperty(L"Title"), L"自定义板块");
    EXPECT_EQ(block->GetProperty(L"板块分类"), L"自定义板块");
    EXPECT_EQ(block->GetProperty(L"__CustomFields"), L"BlockNo,");
    EXPECT_EQ(block->GetProperty(L"BlockNo"), L"7");
    EXPECT_EQ(block->GetProperty(L"Name"), L"我的期货");
    const std::wstring created = block->GetProperty(L"CreatedTime");
    // The time itself varies, so the length and two separators are checked. The assertion has to
    // come first, because the indexes 4 and 10 below need a text that long.
    ASSERT_EQ(created.size(), 19u) << "yyyy-mm-dd hh:mm:ss";
    EXPECT_EQ(created[4], L'-');
    EXPECT_EQ(created[10], L' ');
    // Several properties were set, yet they are saved together in one call.
    EXPECT_EQ(data->saves, 1);

    // Negative and largest int values are taken as they are: -1 gives CUSTOM_BLOCK_ID_-1. These
    // two calls bring the save count from 1 to 3, the total expected at the end.
    for (const int number : { -1, 2147483647 }) {
        const auto made = app.CreateCustomBlock(number, L"x");
        ASSERT_TRUE(made);
        EXPECT_TRUE(data->blocks.count(L"CUSTOM_BLOCK_ID_" + std::to_wstring(number)));
        EXPECT_EQ(made->GetProperty(L"BlockNo"), std::to_wstring(number));
    }

    Remove(data);
    EXPECT_FALSE(app.CreateCustomBlock(8, L"y"));
    EXPECT_EQ(data->saves, 3) << "nothing saved without the service";
}

TEST_F(AppStage, TheActiveWindowSavesItsStateBeforeItsStockAndBlockAreRead)
{
    // Stale values on purpose: with no active window both outputs must be reset, not left alone.
    Veko::STKPTR stock(1, L"x");
    std::wstring block = L"old";
    app.GetActiveStockAndBlock(stock, block);
    EXPECT_EQ(stock.MarketID, -1);
    EXPECT_EQ(stock.VKCode, L"");
    EXPECT_EQ(stock.Market, -1);
    EXPECT_EQ(stock.Serial, -1);
    EXPECT_EQ(block, L"");

    Json::Value data(Json::objectValue);
    // The stock is kept as text, "(market,code)", and is read back as MarketID 2000 and VKCode
    // rb2105.
    data[L"ActiveStock"] = L"(2000,rb2105)";
    data[L"ActiveBlock"] = L"B1";
    container->RegisterService(L"unit", Handle<Veko::Utility::JsonDataUnit>(new Veko::Utility::JsonDataUnit(data)));
    const Handle<ActiveWindow> window(new ActiveWindow);
    // The window finds its data unit through this name, so it must match the one registered above.
    window->SetPersistentDataID(L"unit");
    windows->active = window;
    app.GetActiveStockAndBlock(stock, block);
    EXPECT_EQ(window->commands, std::vector<std::wstring> { L"SaveParam" });
    EXPECT_EQ(stock.MarketID, 2000);
    EXPECT_EQ(stock.VKCode, L"rb2105");
    EXPECT_EQ(block, L"B1");

    // A number and an array in place of texts. The outputs still hold 2000 and B1 from the last
    // read, so the expectations also show that they are reset.
    data[L"ActiveStock"] = 12;
    data[L"ActiveBlock"] = Json::Value(Json::arrayValue);
    container->RegisterService(L"unit", Handle<Veko::Utility::JsonDataUnit>(new Veko::Utility::JsonDataUnit(data)));
    app.GetActiveStockAndBlock(stock, block);
    EXPECT_EQ(stock.MarketID, -1) << "members that are no texts are not read";
    EXPECT_EQ(block, L"");
}

TEST_F(AppStage, TheAlarmGateAsksOnlyWhileAlarmsAreOffAndDefaultsToNo)
{
    // Also empties the list of shown boxes, which the checks for "no question" depend on here and
    // at the end of the test.
    platform::ClearDialogAnswers();
    EXPECT_FALSE(app.EnsureAlarmEnabled(HWND()));
    EXPECT_TRUE(platform::ShownMessageBoxes().empty()) << "no manager, no question";

    const auto alarms = Add<toolstest::FakeAlarmMgr>();
    platform::ScriptDialogAnswers({ { IDNO } });
    EXPECT_FALSE(app.EnsureAlarmEnabled(HWND()));
    EXPECT_FALSE(alarms->on);
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, L"预警功能已禁用，是否启用？");
    EXPECT_EQ(platform::ShownMessageBoxes()[0].caption, L"确认");
    // The mask leaves just the default-button bits, so the check does not depend on the icon or
    // the button set. The second button is No, so a stray Enter does not switch alarms on.
    EXPECT_EQ(platform::ShownMessageBoxes()[0].type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));

    platform::ScriptDialogAnswers({ { IDYES } });
    EXPECT_TRUE(app.EnsureAlarmEnabled(HWND()));
    EXPECT_TRUE(alarms->on);
    // A single entry shows that the earlier No did not touch the switch, not even to set it to off
    // again.
    EXPECT_EQ(alarms->switches, std::vector<bool> { true });

    platform::ClearDialogAnswers();
    EXPECT_TRUE(app.EnsureAlarmEnabled(HWND()));
    EXPECT_TRUE(platform::ShownMessageBoxes().empty()) << "on: no question";
}

struct BlockNamePrompt {
    std::vector<std::pair<std::wstring, std::wstring>> asked;
    // No value stands for a cancelled prompt, which AskBlockName turns into an empty name.
    std::optional<std::wstring> answer;
};
BlockNamePrompt g_prompt;

TEST_F(AppStage, TheBlockNamePromptRenamesOnlyAGivenName)
{
    // Starts from the current makers so that the other slots keep theirs. A change to this copy
    // takes effect when it is passed to SetToolsMakers, hence the second call further down.
    zrtools::ToolsMakers makers = zrtools::GetToolsMakers();
    makers.blockName = nullptr;
    zrtools::SetToolsMakers(makers);
    EXPECT_EQ(app.AskBlockName(L"板块一"), L"") << "no prompt, no name";
    makers.blockName = [](const std::wstring& name, const std::wstring& title) {
        g_prompt.asked.emplace_back(name, title);
        return g_prompt.answer;
    };
    zrtools::SetToolsMakers(makers);
    // The record is global and would otherwise carry over what an earlier run asked.
    g_prompt = {};
    g_prompt.answer = L"新板块";
    EXPECT_EQ(app.AskBlockName(L""), L"新板块");
    EXPECT_EQ(app.AskBlockName(L"板块一"), L"新板块");
    g_prompt.answer.reset();
    EXPECT_EQ(app.AskBlockName(L"板块一"), L"") << "cancelled";
    // An empty name is asked with an empty title, a given name with the rename title. The
    // cancelled prompt is listed too; the call made while the slot was null is not.
    const std::vector<std::pair<std::wstring, std::wstring>> expected { { L"", L"" },
                                                                        { L"板块一", L"重命名板块" },
                                                                        { L"板块一", L"重命名板块" } };
    EXPECT_EQ(g_prompt.asked, expected);
}

// The alarm windows the slots made, with their reloads.
struct AlarmWindows {
    // Counted in the slot before the window is constructed, so failed attempts count as well.
    int setsMade { 0 };
    int listsMade { 0 };
    // Shared by the settings and list windows, so a test must read it before it shows the other
    // one.
    int reloads { 0 };
    int sounds { 0 };
    bool fail { false };
};
AlarmWindows g_alarmWindows;

class AlertSet : public toolstest::FakeToolWindow<zrtools::AlertSetWindow> {
public:
    using FakeToolWindow::FakeToolWindow;
    void ReloadAlarms() override { ++g_alarmWindows.reloads; }
    void PlayAlarmSound(const Json::Value&) override { ++g_alarmWindows.sounds; }
};
class AlertList : public toolstest::FakeToolWindow<zrtools::AlertListWindow> {
public:
    using FakeToolWindow::FakeToolWindow;
    void ReloadList() override { ++g_alarmWindows.reloads; }
};

class AlarmWindowStage : public AppStage {
protected:
    AlarmWindowStage()
    {
        // The counters are global and outlive a test, so they start afresh for each one.
        g_alarmWindows = {};
        zrtools::ToolsMakers makers = zrtools::GetToolsMakers();
        makers.alertSet = []() -> zrtools::AlertSetWindow* {
            ++g_alarmWindows.setsMade;
            return new AlertSet(g_alarmWindows.fail);
        };
        makers.alertList = []() -> zrtools::AlertListWindow* {
            ++g_alarmWindows.listsMade;
            return new AlertList(g_alarmWindows.fail);
        };
        zrtools::SetToolsMakers(makers);
        main.CreateEx(0, AfxDefaultWndClass(), L"main", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, HWND(), HMENU());
        // The settings window takes its parent from the frame, so this must be set before a test
        // shows it.
        frame->mainWnd = main.GetSafeHwnd();
    }
    ~AlarmWindowStage() override
    {
        // Must precede the destruction of main: Win32 destroys owned windows along with their
        // owner, and the app would then still hold windows that are gone.
        app.ReleaseWindows();
        main.DestroyWindow();
    }

    Handle<frametest::FakeUIFrame> frame { Add<frametest::FakeUIFrame>() };
    CWnd main;
};

TEST_F(AlarmWindowStage, TheAlarmWindowsAreMadeOnceShownCentredAndHaveNoTaskbarButton)
{
    app.ShowAlertSet();
    // The second call reuses the window but reloads its alarms again: one made, two reloads.
    app.ShowAlertSet();
    EXPECT_EQ(g_alarmWindows.setsMade, 1);
    EXPECT_EQ(g_alarmWindows.reloads, 2);
    ASSERT_TRUE(app.AlertSet());
    CWnd* set = app.AlertSet()->Window();
    EXPECT_TRUE(set->IsWindowVisible());
    // Both bits are masked so that the check proves the tool-window style present and the
    // app-window style, which would force a taskbar button, absent.
    EXPECT_EQ(set->GetExStyle() & (WS_EX_APPWINDOW | WS_EX_TOOLWINDOW), static_cast<DWORD>(WS_EX_TOOLWINDOW));
    EXPECT_EQ(static_cast<AlertSet*>(app.AlertSet())->parents, std::vector<HWND> { main.GetSafeHwnd() });
    app.PlayAlertSound(Json::Value());
    EXPECT_EQ(g_alarmWindows.sounds, 1);

    app.ShowAlertList();
    ASSERT_TRUE(app.AlertList());
    CWnd* list = app.AlertList()->Window();
    EXPECT_TRUE(list->GetExStyle() & WS_EX_TOPMOST);
    // The list hangs on the desktop, not on the frame's main window as the settings window does.
    EXPECT_EQ(static_cast<AlertList*>(app.AlertList())->parents, std::vector<HWND> { ::GetDesktopWindow() });

    // Taken now, because the window object may not be used once the windows are released.
    const HWND setWindow = set->GetSafeHwnd();
    app.ReleaseWindows();
    EXPECT_FALSE(::IsWindow(setWindow));
    EXPECT_FALSE(app.AlertSet());
    EXPECT_FALSE(app.AlertList());
}

TEST_F(AlarmWindowStage, AWindowThatCannotBeMadeIsDroppedAndTriedAgain)
{
    g_alarmWindows.fail = true;
    app.ShowAlertSet();
    app.ShowAlertList();
    // The second failed attempt at the settings window after ShowAlertSet. With the successful one
    // below that makes the three counted in setsMade.
    app.EnsureAlertSetWindow();
    EXPECT_FALSE(app.AlertSet());
    EXPECT_FALSE(app.AlertList());
    app.PlayAlertSound(Json::Value());
    EXPECT_EQ(g_alarmWindows.sounds, 0);

    g_alarmWindows.fail = false;
    app.EnsureAlertSetWindow();
    ASSERT_TRUE(app.AlertSet());
    EXPECT_FALSE(app.AlertSet()->Window()->IsWindowVisible()) << "made hidden";
    EXPECT_TRUE(app.AlertSet()->Window()->GetExStyle() & WS_EX_TOPMOST);
    EXPECT_EQ(g_alarmWindows.setsMade, 3);

    Remove(frame);
    // Without this release the window made above would still be there and ShowAlertSet would have
    // no need to make one.
    app.ReleaseWindows();
    app.ShowAlertSet();
    EXPECT_FALSE(app.AlertSet()) << "the settings window needs the frame's main window";
    // Still three: without the frame the maker is not even called.
    EXPECT_EQ(g_alarmWindows.setsMade, 3);
}

}  // namespace
