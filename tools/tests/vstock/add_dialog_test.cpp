// The add dialog headless over the real quote tables with a recording manager: its pages keep
// their entries across tab changes and "确定" saves only the shown page's contract.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ListViewRows.h"
#include "VStockStage.h"
#include "platform/codec.h"
#include "platform/commctrl_listview.h"
#include "platform/commctrl_tab.h"
#include "tools/vstock/DlgVStockSet.h"
#include "tools/vstock/VStockConfig.h"

namespace vstock_add_dialog_test {

namespace hl = platform::headless;
using sdktest::RecordingVStockMgr;
using Veko::Utility::Handle;
using Texts = std::vector<std::wstring>;
using zrtools::CDlgVStockSet;
using Cycle = zrtools::CDlgVStockSetDifCycle;

// Builds the dialog over one market with two contracts and drives it by window messages, as a user
// would. Results are read in three places: the recording manager's created contracts, the messages
// posted to the centre, and the boxes shown.
class AddDialog : public vstocktest::VStockStage {
protected:
    AddDialog()
    {
        const auto path = root.Root() / "Cfg" / "ArbitrageCfg" / "ArbitrageMarket.json";
        std::filesystem::create_directories(path.parent_path());
        // The stream closes at the end of the statement, so the file is complete when Reload reads
        // it below.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << R"({"MarketCollections": {"上期所": [2000]}})";
        AddMarket(2000, L"上海期货交易所");
        AddGroup(2000, 1, { 540 }, { 900 });
        // Both codes share the prefix "rb" and so form one variety, which gives the calendar page
        // two months to pair.
        AddItem(2000, L"rb2705", L"螺纹钢2705");
        AddItem(2000, L"rb2710", L"螺纹钢2710");
        // Reload reads the file and the quote tables at this moment, so it has to come after the
        // market and items are added and before the dialog is made from them.
        zrtools::GetVStockConfig().Reload();
        // A constructor can't use the ASSERT macros, because they return from the function; a
        // failed creation is recorded here and the code goes on.
        EXPECT_TRUE(dialog.CreateIndirect(&CDlgVStockSet::Template(), nullptr));
        dialog.ShowWindow(SW_SHOW);
        hl::PumpUntilIdle();
    }
    ~AddDialog() override
    {
        // This runs before the stage's own destructor, so the window goes while the quote service
        // is still registered. The handle is checked because the dialog may have no window by
        // then.
        if (dialog.GetSafeHwnd()) dialog.DestroyWindow();
        hl::PumpUntilIdle();
    }

    // Selecting a tab by message doesn't notify the parent the way a click does, so the change
    // notice is built and sent by hand. Without it the tab would move but the pages would not.
    void ChooseTab(int page)
    {
        const HWND tab = ::GetDlgItem(dialog.GetSafeHwnd(), CDlgVStockSet::TabId);
        ::SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
        // The notice has to name the tab as its sender, by handle and by control number, as a real
        // one does.
        NMHDR changed { tab, static_cast<UINT_PTR>(CDlgVStockSet::TabId), TCN_SELCHANGE };
        ::SendMessageW(dialog.GetSafeHwnd(), WM_NOTIFY, CDlgVStockSet::TabId, reinterpret_cast<LPARAM>(&changed));
        hl::PumpUntilIdle();
    }
    // The flags come in the order calendar, variety, complex. A window counts as visible only if
    // its parents are too, so this relies on the dialog having been shown in the constructor.
    std::vector<bool> Shown()
    {
        std::vector<bool> shown;
        for (const auto page : { CDlgVStockSet::CyclePage, CDlgVStockSet::VarietyPage, CDlgVStockSet::ComplexPage })
            shown.push_back(::IsWindowVisible(dialog.Editor(page).GetSafeHwnd()) != FALSE);
        return shown;
    }
    // Both rows of the calendar page, as the user's clicks choose them.
    void ChooseCalendarRows()
    {
        CDialog& page = dialog.Editor(CDlgVStockSet::CyclePage);
        // The lists get different rows, 0 and 1, which makes the pair rb2705 and rb2710.
        for (const auto& [id, row] : { std::pair { Cycle::FirstListId, 0 }, std::pair { Cycle::SecondListId, 1 } }) {
            toolstest::SelectListRow(::GetDlgItem(page.GetSafeHwnd(), id), row, page.GetSafeHwnd(), id);
        }
    }
    std::wstring CalendarName()
    {
        // The buffer starts as zeros, so a failed read gives an empty name and not stray
        // characters.
        wchar_t text[128] {};
        ::GetDlgItemTextW(dialog.Editor(CDlgVStockSet::CyclePage).GetSafeHwnd(), Cycle::NameId, text, 128);
        return text;
    }
    // Sends the command a click on the button would send. The message is handled before the call
    // returns; pumping then deals with whatever it queued.
    void PressOk()
    {
        ::SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        hl::PumpUntilIdle();
    }
    std::vector<Json::Value> Posted() const
    {
        std::vector<Json::Value> posted;
        // The centre records other operations as well, so two filters apply: the operation's name
        // must begin with "Post", and the message must be the one for changed contracts.
        for (const auto& call : centre->calls)
            if (call.operation.rfind("Post", 0) == 0 && call.msgId == zrtools::MsgVStockChanged) posted.push_back(call.payload);
        return posted;
    }

    // Declared before the dialog, so the manager is registered before the dialog is constructed
    // and its handle is released after the dialog is gone.
    Handle<RecordingVStockMgr> manager { Add<RecordingVStockMgr>() };
    CDlgVStockSet dialog;
};

TEST_F(AddDialog, ThePagesSitInTheTabAreaAndOnlyTheChosenOneShows)
{
    const HWND tab = ::GetDlgItem(dialog.GetSafeHwnd(), CDlgVStockSet::TabId);
    EXPECT_EQ(::SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 3);
    Texts tabs;
    for (int i = 0; i < 3; ++i) {
        wchar_t text[32] {};
        TCITEMW item {};
        // The mask asks for the text alone, and the control copies it into the caller's buffer, up
        // to the 32 characters stated.
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 32;
        ::SendMessageW(tab, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        tabs.push_back(text);
    }
    EXPECT_EQ(tabs, (Texts { L"国内跨期", L"国内跨品种", L"复杂套利" }));
    EXPECT_EQ(Shown(), (std::vector<bool> { true, false, false }));
    RECT area {};
    ::GetClientRect(tab, &area);
    for (const auto page : { CDlgVStockSet::CyclePage, CDlgVStockSet::VarietyPage, CDlgVStockSet::ComplexPage }) {
        // A window rectangle comes in screen coordinates; mapping its two corners into the tab's
        // own makes it comparable with the client area.
        RECT placed {};
        ::GetWindowRect(dialog.Editor(page).GetSafeHwnd(), &placed);
        ::MapWindowPoints(HWND(), tab, reinterpret_cast<POINT*>(&placed), 2);
        // The page leaves room for the tab's header and border. In a client area of 500 by 300 it
        // would run from (2, 21) to (497, 298).
        EXPECT_EQ(placed.left, area.left + 2) << page;
        EXPECT_EQ(placed.top, area.top + 21) << page;
        EXPECT_EQ(placed.right, area.right - 3) << page;
        EXPECT_EQ(placed.bottom, area.bottom - 2) << page;
    }
    // Goes to the last page first and then back to the middle one, so each step must hide the page
    // shown before it as well as show the new one.
    ChooseTab(CDlgVStockSet::ComplexPage);
    EXPECT_EQ(Shown(), (std::vector<bool> { false, false, true }));
    ChooseTab(CDlgVStockSet::VarietyPage);
    EXPECT_EQ(Shown(), (std::vector<bool> { false, true, false }));
}

// Every control of each editor lies whole in the tab's page area (the calendar page's "组合名称"
// row sat below it once), and the buttons stay inside the dialog below the tab.
TEST_F(AddDialog, EveryEditorFitsWholeInThePageAreaAndTheButtonsInTheDialog)
{
    const HWND self = dialog.GetSafeHwnd();
    const HWND tab = ::GetDlgItem(self, CDlgVStockSet::TabId);
    RECT area {};
    ::GetClientRect(tab, &area);
    // The margins are taken off while the rectangle is still in the tab's coordinates; the mapping
    // below then moves the reduced area to the screen, where the controls are measured.
    area.left += 2;
    area.top += 21;
    area.right -= 3;
    area.bottom -= 2;
    ::MapWindowPoints(tab, HWND(), reinterpret_cast<POINT*>(&area), 2);
    // Shared edges count as inside, so a control may touch the border of the area but not cross it
    // by a single pixel.
    const auto inside = [](const RECT& inner, const RECT& outer) {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
    };
    const auto text = [](const RECT& r) {
        return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
               std::to_string(r.bottom) + ")";
    };
    for (const auto page : { CDlgVStockSet::CyclePage, CDlgVStockSet::VarietyPage, CDlgVStockSet::ComplexPage }) {
        ChooseTab(page);
        const HWND editor = dialog.Editor(page).GetSafeHwnd();
        int controls = 0;
        // Walks the direct children of the page, hidden ones included, so a control that is shown
        // only at times must fit as well.
        for (HWND child = ::GetWindow(editor, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            RECT placed {};
            ::GetWindowRect(child, &placed);
            wchar_t caption[128] {};
            ::GetWindowTextW(child, caption, 128);
            EXPECT_TRUE(inside(placed, area)) << "page " << page << " control " << ::GetDlgCtrlID(child) << " \""
                                              << platform::WideToUtf8(caption) << "\" at " << text(placed)
                                              << " outside " << text(area);
            ++controls;
        }
        // Without this a page with no controls would pass, since the loop above would have checked
        // nothing.
        EXPECT_GT(controls, 10) << page;
    }
    // Client area, tab and buttons are all brought to screen coordinates before they are compared.
    RECT client {}, tabPlaced {};
    ::GetClientRect(self, &client);
    ::MapWindowPoints(self, HWND(), reinterpret_cast<POINT*>(&client), 2);
    ::GetWindowRect(tab, &tabPlaced);
    EXPECT_TRUE(inside(tabPlaced, client)) << text(tabPlaced) << " " << text(client);
    for (const int id : { IDOK, IDCANCEL }) {
        RECT button {};
        ::GetWindowRect(::GetDlgItem(self, id), &button);
        EXPECT_TRUE(inside(button, client)) << id << " " << text(button) << " " << text(client);
        // A rectangle's bottom lies just past its last row, so a button that starts exactly there
        // doesn't overlap the tab.
        EXPECT_GE(button.top, tabPlaced.bottom) << id;
    }
}

TEST_F(AddDialog, TheChosenPageAloneIsSavedAndAFailedCheckKeepsTheDialog)
{
    ChooseCalendarRows();
    // The name was not typed: choosing the two rows filled it in. A failure here means the
    // selection didn't reach the page, and the rest would prove nothing.
    ASSERT_EQ(CalendarName(), L"rb2705-rb2710");
    // The complex page, empty: its own check stops the save, the calendar's entries wait.
    ChooseTab(CDlgVStockSet::ComplexPage);
    PressOk();
    // Boxes also empties the record, so a later look would not see this message again.
    EXPECT_EQ(Boxes(), Texts { L"提示:套利的名称不能为空！" });
    // The calendar page holds a complete pair at this moment, so an empty list shows that the
    // hidden page was not saved in place of the shown one.
    EXPECT_TRUE(manager->created.empty());
    EXPECT_TRUE(Posted().empty());
    EXPECT_TRUE(::IsWindowVisible(dialog.GetSafeHwnd())) << "kept open";

    ChooseTab(CDlgVStockSet::CyclePage);
    EXPECT_EQ(CalendarName(), L"rb2705-rb2710") << "the entries outlived the other page";
    PressOk();
    // Exactly one contract after two presses: the failed one left nothing behind.
    ASSERT_EQ(manager->created.size(), 1u);
    EXPECT_EQ(manager->created[0].item.Name, L"rb2705-rb2710");
    EXPECT_EQ(manager->created[0].definition[L"VStockType"].asString(), L"跨期");
    ASSERT_EQ(manager->created[0].legs.size(), 2u);
    // The legs keep the order of the lists, the first list's contract before the second's.
    EXPECT_EQ(manager->created[0].legs[0].key.VKCode, L"rb2705");
    EXPECT_EQ(manager->created[0].legs[1].key.VKCode, L"rb2710");
    // One successful save posts one message whose payload is the plain text "Add"; the failed
    // press before it posted none.
    EXPECT_EQ(Posted(), std::vector<Json::Value> { Json::Value(L"Add") });
    EXPECT_FALSE(::IsWindowVisible(dialog.GetSafeHwnd())) << "ended";
}

TEST_F(AddDialog, ARefusingManagerStillEndsTheDialogAsDone)
{
    // The manager was asked: what it answered is its own to report.
    manager->refuse = true;
    ChooseCalendarRows();
    PressOk();
    // The refusal is not tried again: one press asks the manager once.
    EXPECT_EQ(manager->created.size(), 1u);
    // The change is announced even though the manager refused, so whoever receives "Add" can't
    // take it as proof that a contract was stored.
    EXPECT_EQ(Posted(), std::vector<Json::Value> { Json::Value(L"Add") });
    EXPECT_FALSE(::IsWindowVisible(dialog.GetSafeHwnd()));
}

}  // namespace vstock_add_dialog_test
