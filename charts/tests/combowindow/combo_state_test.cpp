// The page's commands to the combined window, the state it saves, and the companion's messages.
#include "combo_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace combo_state_test {

using namespace combo_world;

// Nothing is added to ComboTest. The class only gives these tests a suite name of their own.
class ComboStateTest : public ComboTest {};

TEST_F(ComboStateTest, UndoAndRedoListsReadBackInOrder)
{
    // The second text is the transient data, which holds the undo and redo lists. The first one is
    // the persistent data.
    Units(L"{}", L"{\"UndoCWList\": [\"VekoKLine\", 5, \"VekoTrend\", \"VekoTick\"], \"RedoCWList\": [\"VekoReport\", null, \"VekoTrend\"]}");
    CWWndCombo& window = Make(Params());
    // The current type is filtered from the undo list only. VekoTrend disappears there, while the
    // redo list keeps it and loses nothing but the null. It has to be set before NewParam, which
    // compares against it.
    window.m_pageType = L"VekoTrend";
    window.DoCommand(L"NewParam", {});
    EXPECT_EQ(window.m_undoList, (std::vector<std::wstring> { L"VekoKLine", L"VekoTick" }))
        << "the current type and what is no text left out";
    EXPECT_EQ(window.m_redoList, (std::vector<std::wstring> { L"VekoReport", L"VekoTrend" }));

    window.DoCommand(L"SaveParam", {});
    EXPECT_EQ(Text(transient->GetData()[L"UndoCWList"]), "[\"VekoKLine\",\"VekoTick\"]\n");
    EXPECT_EQ(Text(transient->GetData()[L"RedoCWList"]), "[\"VekoReport\",\"VekoTrend\"]\n");

    // Empty arrays leave the lists; empty lists save as null.
    transient->SetData(Parse(L"{\"UndoCWList\": [], \"RedoCWList\": \"VekoKLine\"}"));
    window.DoCommand(L"NewParam", {});
    // An empty array is not a request to clear: the two entries read earlier are still there.
    // Clearing takes the direct calls below.
    EXPECT_EQ(window.m_undoList.size(), 2u);
    window.m_undoList.clear();
    window.m_redoList.clear();
    window.SaveUndoRedoLists();
    // Empty lists are written as null members and not left out. Otherwise an older list in the
    // transient data would stay and come back with the next NewParam.
    EXPECT_TRUE(transient->GetData().isMember(L"UndoCWList"));
    EXPECT_TRUE(transient->GetData()[L"UndoCWList"].isNull());
    EXPECT_TRUE(transient->GetData()[L"RedoCWList"].isNull());
}

TEST_F(ComboStateTest, NewParamReadsTheGroupAndTheListsDelay)
{
    Units(L"{}");
    CWWndCombo& window = MakeFull();
    persistent->SetData(Parse(L"{\"LinkageGroup\": 1001, \"ActiveFirstIndexTimer\": 300}"));
    window.DoCommand(L"NewParam", {});
    EXPECT_EQ(window.m_linkageGroup, 1001);
    // The delay is not kept by the combined window but passed on to the quote list, which holds it
    // as pending for its first row.
    EXPECT_EQ(window.m_pQuotationList->m_firstRowPending, 300);
    persistent->SetData(Parse(L"{\"LinkageGroup\": \"1001\"}"));
    window.DoCommand(L"NewParam", {});
    // The text "1001" is not converted, and the previous 1001 is not kept either: the group
    // becomes 1002, the one an interrupted linkage also ends in.
    EXPECT_EQ(window.m_linkageGroup, 1002) << "no int: the default";

    // Without data units only the forwarding is left.
    world.stage.stage.container->UnregisterService(persistentId);
    world.stage.stage.container->UnregisterService(transientId);
    // The new window is made after both data units were unregistered, so NewParam and SaveParam
    // have to do without them and still reach the inner windows.
    CWWndCombo& bare = MakeFull();
    bare.DoCommand(L"NewParam", {});
    bare.DoCommand(L"SaveParam", {});
    EXPECT_EQ(CallsOf(CallsOfWindow(bare.m_leftTopWindow), L"DoCommand", L"SaveParam").size(), 1u);
}

TEST_F(ComboStateTest, SaveParamBeforeAnyStock)
{
    Units(L"{}");
    CWWndCombo& window = Make(Params());
    window.DoCommand(L"SaveParam", {});
    const Json::Value data = persistent->GetData();
    // Without a stock the market is written as -1 with an empty code, and the index as 0. A reader
    // of the saved state has to take "(-1,)" as no stock.
    EXPECT_EQ(data[L"ActiveStock"].asString(), L"(-1,)");
    EXPECT_EQ(data[L"ActiveStockIndex"], Json::Value(0));
    EXPECT_FALSE(data.isMember(L"UserData")) << "not read, not written";
}

TEST_F(ComboStateTest, UserDataIsWrittenBackInItsShape)
{
    Units(L"{\"UserData\": {\"ShowQuotationList\": false, \"ShowItemInfo\": true}}");
    CWWndCombo& window = Make(Params());
    // The stored value is false and the window's is true, so the result shows that the window's
    // state was written. ShowItemInfo is carried along, and members are printed in key order,
    // which puts it first.
    window.m_showQuotationList = true;
    window.DoCommand(L"SaveParam", {});
    EXPECT_EQ(Text(persistent->GetData()[L"UserData"]), "{\"ShowItemInfo\":true,\"ShowQuotationList\":true}\n");
}

TEST_F(ComboStateTest, CommandsAreForwardedPanelFirst)
{
    Units(L"{}");
    CWWndCombo& window = MakeFull();
    // "Anything" stands for a command the window does not know. It is forwarded like the others,
    // so an inner window may have commands of its own.
    for (const wchar_t* command : { L"NewParam", L"SaveParam", L"UpdateParam", L"UpdateState", L"Anything" }) {
        world.library->Kit().ClearCalls();
        window.DoCommand(command, { { L"State", L"Silent" } });
        std::vector<std::wstring> reached;
        for (const WindowCall& call : world.library->Kit().GetCalls())
            if (call.operation == L"DoCommand" && call.text == command) reached.push_back(call.window);
        EXPECT_EQ(reached, (std::vector<std::wstring> { Recorded(window.m_rightWindow)->GetName(),
                                                        Recorded(window.m_leftTopWindow)->GetName() }))
            << platform::WideToUtf8(command);
    }
    // These three are dealt with by the combined window alone. Forwarding them would make the
    // inner windows react to a change that concerns the whole cell.
    for (const wchar_t* command : { L"MaximizeEvent", L"PopWindow", L"EmbedWindow" }) {
        world.library->Kit().ClearCalls();
        window.DoCommand(command, { { L"State", L"MAX" } });
        EXPECT_TRUE(CallsOf(world.library->Kit().GetCalls(), L"DoCommand", command).empty()) << platform::WideToUtf8(command);
    }
    // A hidden information panel is left out.
    persistent->SetData(Parse(L"{\"ItemInfoVisible\": false}"));
    world.library->Kit().ClearCalls();
    window.DoCommand(L"SaveParam", {});
    EXPECT_TRUE(CallsOf(CallsOfWindow(window.m_rightWindow), L"DoCommand", L"SaveParam").empty());
    EXPECT_EQ(CallsOf(CallsOfWindow(window.m_leftTopWindow), L"DoCommand", L"SaveParam").size(), 1u);
    EXPECT_EQ(window.DoCommand(L"Anything", {}), nullptr);
}

TEST_F(ComboStateTest, UpdateStateShowsOrHidesTheList)
{
    Units(L"{}");
    CWWndCombo& window = MakeFull();
    ASSERT_TRUE(window.m_pQuotationList);
    window.m_showQuotationList = true;
    window.DoCommand(L"UpdateState", { { L"State", L"Active" } });
    // The list is shown or hidden through a message, so its visibility can be checked only after
    // the queue has been emptied.
    platform::headless::PumpUntilIdle();
    EXPECT_TRUE(window.m_pQuotationList->IsVisible());
    window.DoCommand(L"UpdateState", { { L"State", L"Silent" } });
    platform::headless::PumpUntilIdle();
    EXPECT_FALSE(window.m_pQuotationList->IsVisible()) << "1032 with 0";
    window.m_showQuotationList = false;
    window.DoCommand(L"UpdateState", { { L"State", L"Active" } });
    platform::headless::PumpUntilIdle();
    EXPECT_FALSE(window.m_pQuotationList->IsVisible()) << "a list switched off stays hidden";
}

TEST_F(ComboStateTest, UpdateParamReadsTheGroupAndPageAndRegisters)
{
    Units(L"{}");
    CWWndCombo& window = MakeFull();
    persistent->SetData(Parse(L"{\"LinkageGroup\": 1001, \"PageHwnd\": 77}"));
    world.activities->calls.clear();
    window.DoCommand(L"UpdateParam", {});
    EXPECT_EQ(window.m_linkageGroup, 1001);
    EXPECT_EQ(window.m_pageHwnd.value, 77u);
    // Both registrations use the group just read, and no RemoveAcceptor comes first, unlike the
    // relinking after a change of page type.
    EXPECT_EQ(world.activities->Order(), "AddAcceptor:1001 AddAcceptor:1001");
    // The page handle from the data serves as the container of the registration, so it has to be
    // read before the window registers.
    EXPECT_EQ(world.activities->calls[0].container, 77u);
}

TEST_F(ComboStateTest, MaximiseAndPopOut)
{
    Units(L"{}");
    CWWndCombo& plain = Make(Params());
    plain.DoCommand(L"MaximizeEvent", { { L"State", L"MAX" } });
    EXPECT_FALSE(plain.m_maximized) << "neither simple nor special-maximised";
    plain.DoCommand(L"MaximizeEvent", { { L"State", L"Normal" } });
    EXPECT_FALSE(persistent->GetData().isMember(L"ItemInfoVisible"));

    // "Simple" is set before the second window is made. Without it, the window above ignored MAX
    // and wrote no panel visibility on Normal.
    persistent->SetData(Parse(L"{\"Simple\": true}"));
    CWWndCombo& simple = Make(Params());
    simple.DoCommand(L"MaximizeEvent", { { L"State", L"MAX" } });
    EXPECT_TRUE(simple.m_maximized);
    // Returning to normal does three things here: it clears the flag, stores ItemInfoVisible as
    // false, and issues UndoCW because a previous window was named.
    simple.DoCommand(L"MaximizeEvent", { { L"State", L"Normal" }, { L"PreWindow", L"VekoKLine" } });
    EXPECT_FALSE(simple.m_maximized);
    EXPECT_EQ(persistent->GetData()[L"ItemInfoVisible"], Json::Value(false));
    EXPECT_EQ(world.instructions->Named(L"UndoCW").size(), 1u);
    simple.DoCommand(L"MaximizeEvent", { { L"State", L"MAX" }, { L"PreWindow", L"VekoKLine" } });
    EXPECT_EQ(world.instructions->Named(L"UndoCW").size(), 1u) << "only on Normal";

    simple.DoCommand(L"PopWindow", {});
    // A popped-out cell may not change its page type. Maximising it has to lift the lock for its
    // own change and put it back afterwards, so the flag is still off after MAX and only
    // EmbedWindow ends it.
    EXPECT_FALSE(simple.m_enableChangeCW);
    simple.DoCommand(L"MaximizeEvent", { { L"State", L"MAX" } });
    EXPECT_FALSE(simple.m_enableChangeCW) << "restored after the page type";
    simple.DoCommand(L"EmbedWindow", {});
    EXPECT_TRUE(simple.m_enableChangeCW);
}

TEST_F(ComboStateTest, CompanionMessages)
{
    Units(L"{}");
    CWWndCombo& window = MakeFull();
    window.m_showQuotationList = true;
    bool shown = false;
    // The parameter carries the address of a bool that receives the answer. Zero means no address,
    // so the handler must check it before writing, as the next call shows.
    ToCompanion(window, ComboMsg::QueryQuoteList, reinterpret_cast<LPARAM>(&shown));
    EXPECT_TRUE(shown);
    ToCompanion(window, ComboMsg::QueryQuoteList, 0);  // no place for the answer

    // The dividers are switched off before the window is shown and drawn, so that the first pixel
    // check starts from a surface without them.
    ToCompanion(window, ComboMsg::EnableDividers, 0);
    window.Show(true);
    window.Move(0, 0, 1000, 600);
    window.Redraw();
    // The panel is 240 wide, so in a cell of 1000 it begins at 760 and the divider lies just left
    // of it, at 759.
    EXPECT_NE(PixelAt(759, 300), Rgb(Divider)) << "dividers off";
    // The parameter is treated as a yes or no: 5 switches the dividers on as 1 does in the theme
    // test.
    ToCompanion(window, ComboMsg::EnableDividers, 5);
    window.Redraw();
    EXPECT_EQ(PixelAt(759, 300), Rgb(Divider));

    // 1524 and 1027 lay out again.
    window.m_pUI->m_rect = { 0, 0, 800, 600 };
    ToCompanion(window, ComboMsg::InnerRelayout, 0);
    EXPECT_EQ(LastMove(window.m_rightWindow), (std::vector<long> { 560, 0, 240, 600 }));
    window.m_pUI->m_rect = { 0, 0, 900, 600 };
    CComboUI::PostRelayout(window.m_pUI);
    EXPECT_EQ(LastMove(window.m_rightWindow), (std::vector<long> { 660, 0, 240, 600 }));
    // An empty companion has to be tolerated, so callers need not check before asking for a
    // relayout.
    CComboUI::PostRelayout(nullptr);

    // Other messages reach the window's parts with the parameter first; the first that takes
    // one ends it.
    ToCompanion(window, 5000, 9);
    const auto messages = CallsOf(CallsOfWindow(window.m_leftTopWindow), L"OnMsg");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].numbers, (std::vector<long> { 5000, 1, 0 }));
    // The left-top window takes the message, so the right one is not asked. The order of the parts
    // therefore matters when both could answer.
    EXPECT_TRUE(CallsOf(CallsOfWindow(window.m_rightWindow), L"OnMsg").empty());
    ToCompanion(window, ComboMsg::ActivateWindow, 9);
    EXPECT_EQ(CallsOf(CallsOfWindow(window.m_leftTopWindow), L"OnMsg").size(), 1u) << "10000 does nothing";

    // 31000 toggles the list and stores the choice in the options.
    ToCompanion(window, ComboMsg::ToggleQuoteList, 0);
    // The list was on from the start of the test, so one toggle switches it off, and the stored
    // option must follow the flag.
    EXPECT_FALSE(window.m_showQuotationList);
    EXPECT_EQ(world.stage.options->tree[L"行情配置"][L"显示左侧行情列表"], Json::Value(false));
}

TEST_F(ComboStateTest, ThemeChangeReloadsTheListAndDrawsTheDividers)
{
    world.stage.Color(L"组合内容窗口Tab普通", TabColour);
    Units(L"{}");
    CWWndCombo& window = MakeFull();
    window.m_showQuotationList = true;
    window.Show(true);
    // The lines are off during the move and on again only before the theme message, so a divider
    // found at 759 was drawn by that message and not by the move.
    ToCompanion(window, ComboMsg::EnableDividers, 0);
    window.Move(0, 0, 1000, 600);
    ToCompanion(window, ComboMsg::EnableDividers, 1);
    ToCompanion(window, WM_AGENT_THEME_CHANGED, 0);
    EXPECT_EQ(window.m_pUI->m_tabColour, TabColour);
    EXPECT_EQ(PixelAt(759, 300), Rgb(Divider));

    // Without its owner the companion still draws.
    CWWndCombo& other = MakeFull();
    other.Show(true);
    other.m_pUI->m_linesEnabled = false;
    other.Move(0, 0, 900, 500);
    other.m_pUI->m_linesEnabled = true;
    // The starting state for the last part: in a cell of 900 by 500 the divider belongs at 900 -
    // 240 - 1 = 659 and has not been drawn yet.
    EXPECT_NE(PixelAt(659, 450), Rgb(Divider));
    other.PreDestroy({});
    // PreDestroy has released the owner, so the companion must draw from what it holds itself and
    // not reach for the owner. The line ends with the cell: y = 450 is inside the height of 500, y
    // = 550 is below it.
    ToCompanion(other, WM_AGENT_THEME_CHANGED, 0);
    EXPECT_EQ(PixelAt(659, 450), Rgb(Divider));
    EXPECT_NE(PixelAt(659, 550), Rgb(Divider)) << "below its line";
}

TEST_F(ComboStateTest, MessagesAfterTheOwnerWasReleasedRunNothing)
{
    Units(L"{}");
    CWWndCombo& window = MakeFull();
    window.m_showQuotationList = true;
    window.PreDestroy({});
    bool shown = false;
    ToCompanion(window, ComboMsg::QueryQuoteList, reinterpret_cast<LPARAM>(&shown));
    // The list flag is true, so an answer from the released owner would have set this to true.
    // Unchanged false means the query was not served.
    EXPECT_FALSE(shown);
    // ToggleQuoteList is the telling one: if it still ran, m_showQuotationList would be false
    // afterwards. The u suffixes are needed because a braced list in a range-based for must have
    // elements of a single type.
    for (UINT message : { ComboMsg::Relayout, ComboMsg::InnerRelayout, ComboMsg::ToggleQuoteList, 21000u, 5000u })
        ToCompanion(window, message, 0);
    EXPECT_TRUE(window.m_showQuotationList);
}

}  // namespace combo_state_test
