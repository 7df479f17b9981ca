// The keyboard wizard driven as the frame drives it: characters through ForwardKeyToSearch, the
// picks run by the frame's own answer routine, on the headless screen.
#include <thread>

#include "WizardStage.h"
#include "platform/commctrl_datetime.h"
#include "platform/richedit.h"
#include "platform/winuser_controls.h"
#include "component/ContractServiceStubs.h"
#include "sdk/component/VKTContractI.h"
#include "sdk/util/DpiScale.h"

namespace toolstest {
namespace {

using Veko::Interface::InstructParams;
using Veko::Interface::SearchResult;

class KeyboardWizard : public WizardStage {};

TEST_F(KeyboardWizard, TextInputsKeepTheirCharactersUnlessReadOnly)
{
    // The read-only flag turns the answer for each input class. A field that can be edited keeps
    // its characters, while a read-only one, or a window that takes no text, lets them open the
    // popup.
    const struct {
        const wchar_t* className;
        DWORD style;
        bool opens;
    } cases[] = {
        { L"Edit", 0, false },
        { L"Edit", ES_READONLY, true },
        { L"RichEdit20W", 0, false },
        { L"RichEdit20W", ES_READONLY, true },
        { L"SysDateTimePick32", 0, false },
        { L"SysDateTimePick32", ES_READONLY, true },
        { L"Static", 0, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.className, c.className + wcslen(c.className)) << " "
                                        << c.style);
        const HWND input = ::CreateWindowExW(0, c.className, L"", WS_CHILD | WS_VISIBLE | c.style, 0, 0, 100, 20,
                                             page.GetSafeHwnd(), HMENU(), HINSTANCE(), nullptr);
        // A class that is not registered gives no window, and the cases expecting no popup could
        // then pass for the wrong reason.
        ASSERT_TRUE(input) << "the class is there";
        ::SetFocus(input);
        // The answer 1 means the wizard took the character, and 0 leaves it to the focused window.
        EXPECT_EQ(Char(L'r'), c.opens ? 1 : 0);
        EXPECT_EQ(Popup() != nullptr, c.opens);
        // Each case must start without a popup, or the next check would see the one left over.
        search->CloseSearch();
        ::DestroyWindow(input);
        Pump();
    }
}

TEST_F(KeyboardWizard, CharactersWithAModifierHeldAndControlCharactersOpenNothing)
{
    for (const int modifier : { VK_CONTROL, VK_SHIFT, VK_MENU }) {
        // The key is really pressed on the headless keyboard and the messages pumped, because the
        // wizard looks at the key state and the character itself carries none.
        platform::headless::KeyDown(modifier);
        Pump();
        EXPECT_EQ(Char(L'r'), 0) << modifier;
        // The key is let go before the next one, so that each modifier is tried alone.
        platform::headless::KeyUp(modifier);
        Pump();
    }
    for (const wchar_t control : { L'\b', L'\t', L'\r', L'\x1b', L'\x01' }) EXPECT_EQ(Char(control), 0) << int(control);
    EXPECT_EQ(Popup(), nullptr);
    // Refused characters must not start a search in the background either.
    EXPECT_TRUE(scripted->queries.empty());
}

TEST_F(KeyboardWizard, TheFirstLetterOpensThePopupAndSearchesIt)
{
    scripted->items = { Item(1, L"rb2705", L"螺纹2705", L"rb2705", L"rb2705", 2000) };
    ASSERT_EQ(Char(L'r'), 1);
    ASSERT_TRUE(Popup());
    Pump();
    EXPECT_TRUE(Popup()->IsWindowVisible());
    EXPECT_TRUE(Popup()->InputHasFocus());
    CString caption;
    Popup()->GetWindowText(caption);
    EXPECT_EQ(std::wstring(caption.GetString()), L"智能键盘");
    // The opening letter is both put into the popup's line and searched, once.
    EXPECT_EQ(scripted->queries, std::vector<std::wstring> { L"r" });
    EXPECT_EQ(scripted->reloads, 1) << "the catalogue is prepared when a character is typed";
    EXPECT_EQ(Popup()->Grid().GetRows(), 1);
    EXPECT_TRUE(Popup()->Grid().IsWindowVisible());
    CString name;
    Popup()->Grid().GetWindowText(name);
    EXPECT_EQ(std::wstring(name.GetString()), L"Search Result");
    EXPECT_EQ(::GetDlgCtrlID(Popup()->Grid().GetSafeHwnd()), 1179);

    // Typing on in the popup's line searches each new text.
    platform::headless::TypeText(L"b2");
    Pump();
    // Two more characters give two more searches, each with the whole line and not just the new
    // letter.
    EXPECT_EQ(scripted->queries, (std::vector<std::wstring> { L"r", L"rb", L"rb2" }));
    EXPECT_EQ(scripted->cancels.back(), scripted->lastId - 1) << "each search cancels the one before";
    // Setting the line to the text searched last starts no new search.
    Popup()->Input().SetWindowText(L"rb2");
    EXPECT_EQ(scripted->queries.size(), 3u);
    EXPECT_EQ(Popup()->Items().size(), 1u) << "and its rows stay";
}

TEST_F(KeyboardWizard, DeletingTheLastCharacterKeepsThePopupAndAFurtherBackspaceClosesIt)
{
    Answers answers;
    scripted->items = { Item(1, L"rb2705", L"螺纹2705", L"rb2705", L"rb2705", 2000) };
    ASSERT_EQ(CharTo(answers, L'r'), 1);
    Pump();
    // The first Backspace empties the line from r to nothing. The popup stays and nobody is
    // answered yet.
    Press(VK_BACK);
    ASSERT_TRUE(Popup());
    CString text;
    Popup()->Input().GetWindowText(text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(answers.results.empty());
    // Backspace on the empty line closes the popup and answers with an empty result, as giving up
    // does.
    Press(VK_BACK);
    EXPECT_EQ(Popup(), nullptr);
    ASSERT_EQ(answers.results.size(), 1u);
    EXPECT_TRUE(answers.results[0].empty());
    // The answer is given after the window is destroyed, so whoever receives it can open windows
    // or move the focus freely.
    EXPECT_FALSE(answers.popupWindowAlive[0]);
}

TEST_F(KeyboardWizard, TheLayoutIsDecidedByTheThirteenthItemOrTheLast)
{
    // Each row gives the number of items, the index of the single combination and the expected
    // layout. With 13 items index 12 makes it wide and 11 does not; with 5 items index 4 does and
    // 3 does not. With 20 items index 0 also makes it wide, while 13 does not. The index -1 means
    // no combination at all.
    const struct {
        int count;
        int combination;
        bool wide;
    } cases[] = {
        { 13, 12, true }, { 13, 11, false }, { 20, 12, true }, { 20, 13, false }, { 20, 0, true },
        { 5, 4, true },   { 5, 3, false },   { 1, 0, true },   { 1, -1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " items, combination at " << c.combination);
        scripted->items.clear();
        for (int i = 0; i < c.count; ++i) {
            // The ampersand is what marks a code as a combination here, as the test adds no
            // contract service.
            const std::wstring code = i == c.combination ? L"SP a&b" : L"c" + std::to_wstring(i);
            scripted->items.push_back(Item(1, code, L"n", code, code, 1));
        }
        ASSERT_EQ(Char(L'x'), 1);
        ASSERT_TRUE(Popup());
        EXPECT_EQ(Popup()->IsWideLayout(), c.wide);
        // The second column shows the layout in pixels: 130 when wide and 120 when narrow, both
        // scaled to the screen.
        const int second = Popup()->Grid().GetCellRect(0, 1).right - Popup()->Grid().GetCellRect(0, 1).left;
        EXPECT_EQ(second, c.wide ? ScaleX(130) : ScaleX(120));
        search->CloseSearch();
    }
}

// Stands in for the trade's contract service. It calls a code a combination when it begins with
// SPD, so a code without an ampersand can count as one.
class CombinationContracts : public Veko::Kernel::ServiceInterface, public contracttest::UnreachedContractOps {
public:
    CombinationContracts() : ServiceInterface(Veko::Interface::VKTContractSvcName, 1) {}
    Veko::STKPTR ContractToStock(const Json::Value&, const Json::Value&) override { return {}; }
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for the prefix.
    bool IsCombinationCode(const std::wstring& code) override { return code.rfind(L"SPD", 0) == 0; }
};

TEST_F(KeyboardWizard, TheTradeContractServiceNamesCombinationsWithoutAnAmpersand)
{
    stage.Add<CombinationContracts>();
    // The combination is the last of two items, the place that decides a short list.
    scripted->items = { Item(1, L"a", L"n", L"a", L"a"), Item(1, L"SPD x", L"n", L"SPD x", L"SPD x") };
    ASSERT_EQ(Char(L'x'), 1);
    EXPECT_TRUE(Popup()->IsWideLayout());
    search->CloseSearch();
    // The service is still present but knows neither code, so its mere presence must not widen the
    // popup.
    scripted->items = { Item(1, L"a", L"n", L"a", L"a"), Item(1, L"b", L"n", L"b", L"b") };
    ASSERT_EQ(Char(L'x'), 1);
    EXPECT_FALSE(Popup()->IsWideLayout());
}

// Records, at each instruction, whether the popup's window was still there.
class WindowCheckingInstructions : public frametest::RecordingInstructSvc {
public:
    // The test sets this once the popup is open and before it picks a row, since Execute reads it
    // at each instruction.
    HWND popup;
    std::vector<bool> popupAlive;
    Json::Value Execute(const std::wstring& name, const InstructParams& params, const InstructParams& extra) override
    {
        // The window is checked before the base class records the call, at the moment the
        // instruction arrives.
        popupAlive.push_back(popup && ::IsWindow(popup));
        return RecordingInstructSvc::Execute(name, params, extra);
    }
};

TEST_F(KeyboardWizard, ADoubleClickOnAContractChangesTheStockAfterThePopupIsGone)
{
    // The plain recorder has to go first, so that the frame finds the checking one under the
    // service's name.
    stage.Remove(instructions);
    const auto checking = stage.Add<WindowCheckingInstructions>();
    scripted->items = { Item(1, L"rb2705", L"螺纹2705", L"rb2705", L"rb2705", 2000),
                        Item(4, L"MACD", L"平滑异同", L"MACD", L"MACD") };
    POINT corner { 700, 600 };
    MSG msg {};
    msg.hwnd = page.GetSafeHwnd();
    msg.message = WM_CHAR;
    msg.wParam = L'r';
    // The frame and its own answer routine are passed, so the pick runs the way it does in the
    // program and is not just collected by the test.
    ASSERT_EQ(search->OnKeyMessage(page.GetSafeHwnd(), &msg, &corner, GetFrameApp(), &OnSearchResult), 1);
    Pump();
    checking->popup = Popup()->GetSafeHwnd();
    const POINT row = RowPoint(0);
    platform::headless::DoubleClick(row.x, row.y);
    Pump();
    EXPECT_EQ(Popup(), nullptr);
    ASSERT_EQ(checking->executed.size(), 1u);
    EXPECT_EQ(checking->executed[0].name, L"ChangeStock");
    // The stock text is made of the item's market 2000 and its code. ForceCW is added for
    // contracts and does not appear for the other kinds tested below.
    EXPECT_EQ(checking->executed[0].params, (InstructParams { { L"Search_Type", L"1" },
                                                             { L"Source", L"SearchUI" },
                                                             { L"Stock", L"(2000,rb2705)" },
                                                             { L"ForceCW", L"Default" } }));
    // One instruction ran, and the popup's window no longer existed by then. An instruction that
    // rebuilds the page would otherwise work beneath a popup still open.
    EXPECT_EQ(checking->popupAlive, std::vector<bool> { false });
    ASSERT_EQ(scripted->recent.size(), 1u);
    EXPECT_EQ(scripted->recent[0].Key, L"rb2705");
}

TEST_F(KeyboardWizard, EachKindRunsItsInstruction)
{
    auto params = std::make_shared<Veko::Interface::SearchTextMap>(Veko::Interface::SearchTextMap { { L"Page", L"7" } });
    // Kinds 2, 4, 8 and 32 have parameters built from the item's own fields, with Search_Type
    // among them. Kinds 16 and 64 pass on the item's stored parameters and name Keyboard as their
    // source. The last row has no stored parameters and must still run with the source alone.
    const struct {
        SearchResultItem item;
        std::wstring instruction;
        InstructParams params;
        bool recent;
    } cases[] = {
        { Item(2, L"rb", L"螺纹", L"rb2710", L"rb2710", 2000), L"ChangeStock",
          { { L"Search_Type", L"2" }, { L"Source", L"SearchUI" }, { L"Stock", L"(2000,rb2710)" }, { L"ForceCW", L"Default" } },
          true },
        { Item(4, L"MACD", L"平滑异同", L"MACD", L"MACD"), L"ChangeTechIndex",
          { { L"Search_Type", L"4" }, { L"Source", L"SearchUI" }, { L"Identity", L"MACD" }, { L"InstructFrom", L"SearchResult" } },
          true },
        { Item(8, L"F10", L"资料", L"ShowF10", L"F10"), L"ShowF10",
          { { L"Search_Type", L"8" }, { L"Source", L"SearchUI" }, { L"Code", L"F10" }, { L"Name", L"资料" }, { L"Function", L"ShowF10" } },
          true },
        { Item(32, L"自选", L"自选股", L"B7", L"B7"), L"ChangeBlock",
          { { L"Search_Type", L"32" }, { L"Source", L"SearchUI" }, { L"BlockID", L"B7" } }, false },
        { [&] { auto i = Item(16, L"RX", L"日线", L"ChangeCycle", L"RX"); i.Params = params; return i; }(), L"ChangeCycle",
          { { L"Page", L"7" }, { L"Source", L"Keyboard" } }, false },
        { [&] { auto i = Item(64, L"61", L"沪A", L"ShowPage", L"61"); i.Params = params; return i; }(), L"ShowPage",
          { { L"Page", L"7" }, { L"Source", L"Keyboard" } }, false },
        { Item(64, L"62", L"无参", L"ShowPage", L"62"), L"ShowPage", { { L"Source", L"Keyboard" } }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item.Kind << " " << c.instruction.size());
        // Both records are cleared for each case, as the checks below count from nothing.
        instructions->executed.clear();
        scripted->recent.clear();
        scripted->items = { c.item };
        ASSERT_EQ(Char(L'x'), 1);
        Pump();
        // Enter takes the first row without any move before it, since the popup opens with that
        // row chosen.
        Press(VK_RETURN);
        EXPECT_EQ(Popup(), nullptr);
        ASSERT_EQ(instructions->executed.size(), 1u);
        EXPECT_EQ(instructions->executed[0].name, c.instruction);
        EXPECT_EQ(instructions->executed[0].params, c.params);
        // Contracts, indexes and functions go into the recent list. Blocks, cycles and pages do
        // not.
        EXPECT_EQ(scripted->recent.size(), c.recent ? 1u : 0u);
    }
}

TEST_F(KeyboardWizard, WithoutTheInstructionServiceOnlyTheKindAndSourceRemain)
{
    stage.Remove(instructions);
    auto params = std::make_shared<Veko::Interface::SearchTextMap>(Veko::Interface::SearchTextMap { { L"A", L"a" } });
    auto shortcut = Item(16, L"RX", L"日线", L"ChangeCycle", L"RX");
    shortcut.Params = params;
    // The same item is used under two kinds, so the difference in the results below comes from the
    // kind alone.
    auto instruction = shortcut;
    instruction.Kind = 64;
    // Nothing can be run, so the answer is a reduced result. Kind 16 alone still carries its
    // instruction, with the parameters written as JSON text; the same item as kind 64 gives just
    // kind and source. Kind 3 is unknown and is answered in the same bare form.
    const struct {
        SearchResultItem item;
        SearchResult result;
    } cases[] = {
        { Item(1, L"rb", L"螺纹", L"rb2705", L"rb2705", 2000), { { L"Search_Type", L"1" }, { L"Source", L"SearchUI" } } },
        { Item(4, L"MACD", L"m", L"MACD", L"MACD"), { { L"Search_Type", L"4" }, { L"Source", L"SearchUI" } } },
        { Item(8, L"F10", L"f", L"ShowF10", L"F10"), { { L"Search_Type", L"8" }, { L"Source", L"SearchUI" } } },
        { instruction, { { L"Search_Type", L"64" }, { L"Source", L"SearchUI" } } },
        { shortcut,
          { { L"Search_Type", L"16" }, { L"Source", L"SearchUI" }, { L"Instruct", L"ChangeCycle" }, { L"Param", L"{\"A\":\"a\"}" } } },
        { Item(32, L"自选", L"b", L"B7", L"B7"), { { L"Search_Type", L"32" }, { L"Source", L"SearchUI" }, { L"BlockID", L"" } } },
        { Item(3, L"?", L"?", L"?", L"?"), { { L"Search_Type", L"3" }, { L"Source", L"SearchUI" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.Kind);
        Answers answers;
        scripted->items = { c.item };
        ASSERT_EQ(CharTo(answers, L'x'), 1);
        Pump();
        Press(VK_RETURN);
        ASSERT_EQ(answers.results.size(), 1u);
        EXPECT_EQ(answers.results[0], c.result);
    }
    // A pick goes into the recent list only together with an instruction, so even the contract,
    // the index and the function leave it empty.
    EXPECT_TRUE(scripted->recent.empty());
}

TEST_F(KeyboardWizard, ThePopupIsPlacedWithItsBottomRightCornerOnTheCorner)
{
    // The corner member is a flag and is not followed: the value 1 just says that the case brings
    // its own point. Without it the helper's usual corner at 700, 600 is expected.
    const struct {
        int dpi;
        POINT* corner;
        POINT at;
    } cases[] = { { 96, nullptr, {} }, { 144, nullptr, {} }, { 96, reinterpret_cast<POINT*>(1), { 900, 700 } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        platform::headless::SetScreenDpi(c.dpi);
        // The scaling gets a reader that asks the screen each time, so that it follows the change
        // to 144 within one process.
        Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
            HDC dc = ::GetDC(HWND());
            x = ::GetDeviceCaps(dc, LOGPIXELSX);
            y = ::GetDeviceCaps(dc, LOGPIXELSY);
            ::ReleaseDC(HWND(), dc);
            return true;
        });
        Answers answers;
        POINT corner = c.at;
        ASSERT_EQ(CharTo(answers, L'r', c.corner ? &corner : nullptr), 1);
        RECT rect {};
        Popup()->GetWindowRect(&rect);
        EXPECT_EQ(rect.right - rect.left, ScaleX(295));
        EXPECT_EQ(rect.bottom - rect.top, ScaleY(340));
        if (c.dpi == 144) {
            // At 144 dpi the scale is one and a half, and 295 becomes 442.5, which is cut down to
            // 442. The literal pins the rounding, which a comparison with ScaleX alone would not.
            EXPECT_EQ(rect.right - rect.left, 442);
        }
        const POINT expected = c.corner ? c.at : POINT { 700, 600 };
        EXPECT_EQ(rect.right, expected.x);
        EXPECT_EQ(rect.bottom, expected.y);
        search->CloseSearch();
    }
    // The screen's dpi and the reader are shared by the whole process. Both are put back, or later
    // tests would measure scaled windows.
    platform::headless::SetScreenDpi(96);
    Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    // A corner coordinate 0 leaves the popup where it was made.
    Answers answers;
    POINT corner { 0, 650 };
    ASSERT_EQ(CharTo(answers, L'r', &corner), 1);
    RECT rect {};
    Popup()->GetWindowRect(&rect);
    // Just the horizontal coordinate is 0, yet the vertical 650 is not used either: the corner
    // counts as a whole or not at all.
    EXPECT_NE(rect.bottom, 650);
    EXPECT_EQ(rect.right - rect.left, 295);
}

TEST_F(KeyboardWizard, KeysAndTheWheelChooseAmongTheRows)
{
    scripted->items = { Item(4, L"A", L"a", L"A", L"A"), Item(4, L"B", L"b", L"B", L"B"), Item(4, L"C", L"c", L"C", L"C") };
    // Reads the Identity of the latest instruction, or an empty text when none has run, so that a
    // failed pick shows as a mismatch and not as a crash.
    const auto chosen = [&] {
        return instructions->executed.empty() ? std::wstring() : instructions->executed.back().params.at(L"Identity");
    };
    ASSERT_EQ(Char(L'x'), 1);
    Pump();
    Press(VK_RETURN);
    EXPECT_EQ(chosen(), L"A");
    ASSERT_EQ(Char(L'x'), 1);
    Pump();
    // The first row is already chosen on opening, so one Down reaches B and not A.
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_EQ(chosen(), L"B");

    ASSERT_EQ(Char(L'x'), 1);
    Pump();
    const POINT row = RowPoint(0);
    // A negative turn of 120 is one notch towards the user and moves the choice down by one row,
    // without scrolling past it.
    platform::headless::MouseWheel(row.x, row.y, -120);
    Pump();
    int active = -1, col = -1;
    Popup()->Grid().GetActiveCell(active, col);
    EXPECT_EQ(active, 1) << "one row down";
    platform::headless::MouseWheel(row.x, row.y, 120);
    Pump();
    Popup()->Grid().GetActiveCell(active, col);
    EXPECT_EQ(active, 0) << "and back up";

    instructions->executed.clear();
    Answers answers;
    ASSERT_EQ(CharTo(answers, L'x'), 1);
    Pump();
    Press(VK_ESCAPE);
    EXPECT_EQ(Popup(), nullptr);
    // Escape answers exactly once, with an empty result, so the caller learns that the search was
    // given up.
    EXPECT_EQ(answers.results, std::vector<SearchResult> { SearchResult {} });
    EXPECT_TRUE(instructions->executed.empty());
}

// Counts the left-button presses it gets.
class ClickTarget : public CWnd {
public:
    int presses { 0 };

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The press is counted and then passed on, so the window behaves as it would without the
        // counter.
        if (message == WM_LBUTTONDOWN) ++presses;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(KeyboardWizard, AClickOnAnotherWindowClosesThePopupAndStillReachesThatWindow)
{
    ClickTarget target;
    target.CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD | WS_VISIBLE, 10, 10, 80, 40, page.GetSafeHwnd(), HMENU());
    scripted->items = { Item(4, L"A", L"a", L"A", L"A"), Item(4, L"B", L"b", L"B", L"B") };
    Answers answers;
    ASSERT_EQ(CharTo(answers, L'x'), 1);
    Pump();
    // A click inside the popup keeps it.
    const POINT row = RowPoint(1);
    // The row clicked is the second one. A single click inside the popup picks nothing; the pick
    // needs a double click or Enter.
    platform::headless::Click(row.x, row.y);
    Pump();
    ASSERT_TRUE(Popup());
    platform::headless::Click(100 + 30, 100 + 30);
    Pump();
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(answers.results, std::vector<SearchResult> { SearchResult {} });
    // The click that closes the popup must not be swallowed, and the target gets it exactly once.
    EXPECT_EQ(target.presses, 1);
    target.DestroyWindow();
}

TEST_F(KeyboardWizard, LateResultsGrowTheGridOnlyForTheCurrentSearchWhileThePopupIsOpen)
{
    scripted->items = { Item(1, L"rb2705", L"螺纹", L"rb2705", L"rb2705", 2000) };
    ASSERT_EQ(Char(L'r'), 1);
    Pump();
    // Each reply is delivered from another thread, as a slow search would do it. The thread is
    // joined and the messages pumped before the checks, because the rows are added on the popup's
    // own thread.
    const auto deliver = [&](std::int32_t id, std::vector<SearchTextMap> results) {
        std::thread([user = scripted->lastUser, id, results] {
            SearchTextMap reply;
            user->OnSearchResult(id, results, reply);
        }).join();
        Pump();
    };
    // The first map is a header, and the maps after it belong to its market ids in order. With 3,4
    // the two cu contracts get market 3 and IF2406 gets market 4.
    const std::vector<SearchTextMap> contracts { { { L"Type", L"Code" }, { L"Complete", L"True" }, { L"Market ID", L"3,4" } },
                                                 { { L"cu2406", L"沪铜" }, { L"cu2407", L"沪铜07" } },
                                                 { { L"IF2406", L"沪深" } } };
    deliver(scripted->lastId, contracts);
    // The row found at once stays in front and the three late contracts follow, which makes four.
    ASSERT_EQ(Popup()->Grid().GetRows(), 4);
    ASSERT_EQ(Popup()->Items().size(), 4u);
    EXPECT_EQ(Popup()->Items()[1].MarketID, 3);
    EXPECT_EQ(Popup()->Items()[1].Key, L"cu2406");
    EXPECT_EQ(Popup()->Items()[3].MarketID, 4);
    EXPECT_EQ(Popup()->Items()[3].Name, L"沪深");
    deliver(scripted->lastId, { { { L"Type", L"Index" } }, { { L"KDJ", L"随机" } } });
    EXPECT_EQ(Popup()->Grid().GetRows(), 5);
    EXPECT_EQ(Popup()->Items()[4].Kind, 4);
    // A single empty map tells that a search was cancelled. The next call has real rows but the
    // number of an older search.
    deliver(scripted->lastId, { SearchTextMap {} });
    deliver(scripted->lastId - 1, contracts);
    EXPECT_EQ(Popup()->Grid().GetRows(), 5) << "a cancel and an old search add nothing";

    // Down to the late function item, and pick it.
    deliver(scripted->lastId, { { { L"Type", L"Function" } }, { { L"ShowF10", L"资料" } } });
    // The function is the sixth item, so five moves down from the first row reach it.
    for (int i = 0; i < 5; ++i) Press(VK_DOWN);
    Press(VK_RETURN);
    ASSERT_EQ(instructions->executed.size(), 1u);
    EXPECT_EQ(instructions->executed[0].name, L"ShowF10");
    EXPECT_EQ(Popup(), nullptr);
    // The reply arrives after the popup has closed. It must be dropped, and must not open a new
    // popup.
    deliver(scripted->lastId, contracts);
    EXPECT_EQ(Popup(), nullptr) << "the user outlives its popup and finds none";
}

TEST_F(KeyboardWizard, BadInputIsHeldWithinBounds)
{
    // The 129th character is dropped.
    scripted->items = { Item(1, std::wstring(63, L'c'), std::wstring(63, L'名'), L"", std::wstring(62, L'k') + L"&", 2000) };
    // All 130 characters are accepted as the wizard's own, although the line stops at 128. The
    // surplus is dropped and does not fall through to the page.
    for (int i = 0; i < 130; ++i) ASSERT_EQ(Char(L'a'), 1);
    CString text;
    Popup()->Input().GetWindowText(text);
    EXPECT_EQ(text.GetLength(), 128);
    EXPECT_TRUE(Popup()->IsWideLayout()) << "a key ending in &";
    Pump();
    int row = -1, col = -1;
    // The first row must still be the active one after the long input, as Enter below picks it.
    Popup()->Grid().GetActiveCell(row, col);
    EXPECT_EQ(row, 0);
    EXPECT_TRUE(Popup()->IsWindowVisible());
    EXPECT_TRUE(Popup()->InputHasFocus());
    Press(VK_RETURN);
    EXPECT_EQ(Popup(), nullptr);
    ASSERT_EQ(instructions->executed.size(), 1u);
    EXPECT_EQ(instructions->executed[0].params.at(L"Stock"), L"(2000,)");

    // 10,000 items are all listed; only the visible rows are laid out to paint.
    scripted->items.assign(10000, Item(4, L"K", L"k", L"K", L"K"));
    ASSERT_EQ(Char(L'k'), 1);
    Pump();
    EXPECT_EQ(Popup()->Items().size(), 10000u);
    EXPECT_EQ(Popup()->Grid().GetRows(), 10000);
    // The number of rows laid out depends on the popup's height and not on the list, which keeps
    // 10,000 items quick to show.
    EXPECT_LE(Popup()->Grid().GetShowRows(), 16);
    // Painting is forced now, while the long list is there, and does not wait for a message after
    // the popup has closed.
    Popup()->UpdateWindow();
    search->CloseSearch();
}

TEST_F(KeyboardWizard, WithoutTheSearchServiceThePopupOpensAndTheLineWorks)
{
    // Without the search service there is nobody to ask, but the character must still be taken and
    // the popup opened.
    stage.Remove(scripted);
    ASSERT_EQ(Char(L'r'), 1);
    Pump();
    platform::headless::TypeText(L"b2");
    Pump();
    ASSERT_TRUE(Popup());
    CString text;
    Popup()->Input().GetWindowText(text);
    EXPECT_EQ(std::wstring(text.GetString()), L"rb2");
    EXPECT_EQ(Popup()->Grid().GetRows(), 0);
    // With no rows the grid is hidden and not shown empty.
    EXPECT_FALSE(Popup()->Grid().IsWindowVisible());
}

TEST_F(KeyboardWizard, TheServiceCarriesItsTextAndCloseSearchAnswersNobody)
{
    EXPECT_EQ(search->GetProperties(), (std::map<std::wstring, std::wstring> { { L"Text", L"搜所界面" } }));
    Answers answers;
    ASSERT_EQ(CharTo(answers, L'r'), 1);
    // Closing from outside differs from Escape. The popup goes, but the receiver is not called,
    // not even with an empty result.
    search->CloseSearch();
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_FALSE(::IsWindow(answers.popup));
    EXPECT_TRUE(answers.results.empty());
}

}  // namespace
}  // namespace toolstest
