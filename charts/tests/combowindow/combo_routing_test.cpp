// The combined window's keys and mouse as the page's loop hands them over: input injected on
// the headless screen, every message offered to the window's PreTranslateMessage before it is
// dispatched. Which inner window is offered a key first, what an edit box keeps, what the
// wheel does on chart pages, and the page keys.
#include "combo_world.h"
#include "platform/richedit.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace combo_routing_test {

using namespace combo_world;
namespace hl = platform::headless;
using Veko::STKPTR;

// Five stocks of market 1. In JSON they appear as "(1,A)" to "(1,E)", the form in which Steps
// reports them. Their order in the block decides what the next and the previous stock are.
inline const STKPTR A(1, L"A"), B(1, L"B"), C(1, L"C"), D(1, L"D"), E(1, L"E");

// One input message taken from the queue and the answer PreTranslateMessage gave for it. It is
// FALSE too when Pump was called without a window.
struct Routed {
    UINT message;
    BOOL handled;
};

// Tests inject input, call Pump, and then read what happened from three records: the routed
// messages, the calls to the inner windows and the executed instructions. The records accumulate,
// so a test clears them before the input it is about.
class ComboRoutingTest : public ComboTest {
protected:
    ComboRoutingTest()
    {
        // The block has to be known before a window is put on it. OnBlockAtC refers to it by name,
        // and stepping from C has two neighbours on one side and two on the other.
        world.quotes->AddBlock(L"B5", { A, B, C, D, E });
        // Charts draw into the page window: windows without windows of their own, placed.
        frametest::WindowScript drawn;
        // The panel test aims its clicks at the middle of GetRect, so these windows have to report
        // the place they were moved to.
        drawn.rectFromMove = true;
        for (const wchar_t* type : { L"Graph", L"ItemInfo", L"TransactionDetail", L"F10" })
            world.library->Kit().SetScript(type, drawn);
    }
    // Key state and message queue belong to the headless platform and outlast the fixture.
    // GetKeyState is negative while a key is down, so a Ctrl left pressed by a failed test is
    // released first, and the pump then removes that message with the rest.
    ~ComboRoutingTest() override
    {
        if (::GetKeyState(VK_CONTROL) < 0) hl::KeyUp(VK_CONTROL);
        Pump(nullptr);
    }

    // The page's loop: each message offered to the window first, dispatched when not handled.
    std::vector<Routed> Pump(CWWndCombo* window)
    {
        std::vector<Routed> routed;
        MSG msg {};
        // The empty window handle asks for messages of all windows of the thread. Input for a
        // window outside the page is therefore offered to the combined window too, which two of
        // the tests below rely on.
        while (::PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE)) {
            const BOOL handled = window ? window->PreTranslateMessage(&msg) : FALSE;
            const UINT m = msg.message;
            // Only input is recorded. The range from WM_MOUSEMOVE to WM_RBUTTONUP covers moves and
            // left and right presses. WM_CHAR is left out, so typed text has to be checked in the
            // box itself.
            if (m == WM_KEYDOWN || m == WM_KEYUP || m == WM_MOUSEWHEEL || (m >= WM_MOUSEMOVE && m <= WM_RBUTTONUP))
                routed.push_back({ m, handled });
            // A handled key is not translated, so no WM_CHAR follows from it. Text arriving in an
            // edit box is thus proof that the window let the key through.
            if (!handled) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
        return routed;
    }
    static BOOL HandledOf(const std::vector<Routed>& routed, UINT message)
    {
        // One handled message of the kind is enough for TRUE. FALSE means either that none was
        // handled or that none arrived, so it does not prove that the input reached the loop.
        BOOL handled = FALSE;
        for (const Routed& one : routed)
            if (one.message == message) handled = handled || one.handled;
        return handled;
    }
    // The inner windows offered `message`, in order: "L" the left-top, "R" the right one.
    std::string Offered(CWWndCombo& window, UINT message)
    {
        // The recorded calls carry window names, which are mapped to one letter each. The left-top
        // window must exist, the right one may be missing.
        std::vector<std::pair<std::wstring, char>> names { { Recorded(window.m_leftTopWindow)->GetName(), 'L' } };
        if (window.m_rightWindow) names.push_back({ Recorded(window.m_rightWindow)->GetName(), 'R' });
        std::string order;
        // The calls are walked in the order they were made, so "RL" means that the right window
        // was asked first and the left one after it. Calls of other windows and other messages are
        // skipped.
        for (const WindowCall& call : world.library->Kit().GetCalls()) {
            if (call.operation != L"PreTranslateMessage" || call.numbers.empty() || call.numbers[0] != static_cast<long>(message))
                continue;
            for (const auto& [name, letter] : names)
                if (call.window == name) order += letter;
        }
        return order;
    }
    // The five-stock block with its list, at C.
    static void OnBlockAtC(CWWndCombo& window)
    {
        // The first call enters the block at A, the second names a stock without a block and so
        // moves within B5. From there a step forward gives D and a step back gives B.
        window.ChangeStock(Parse(L"{\"Function\": \"ChangeStock\", \"Stock\": \"(1,A)\", \"Block\": \"B5\"}"), false);
        window.ChangeStock(Parse(L"{\"Function\": \"ChangeStock\", \"Stock\": \"(1,C)\"}"), false);
    }
    // A chart page over the five-stock block at C, shown in the whole page.
    CWWndCombo& ChartPage(const std::wstring& type = L"VekoKLine")
    {
        Units(L"{}");
        CWWndCombo& window = MakeFull(type, L"Graph");
        // The type is set explicitly after creation, since the wheel and the page keys are treated
        // according to the page type.
        window.SetType(type);
        OnBlockAtC(window);
        window.Show(true);
        window.Move(0, 0, 1000, 600);
        ::SetFocus(page.GetSafeHwnd());
        // Messages caused by showing, moving and focusing are used up here and both records are
        // cleared, so that a test sees only the effects of its own input.
        Pump(&window);
        world.library->Kit().ClearCalls();
        world.instructions->executed.clear();
        return window;
    }
    // The stocks the left-top window was told, with their "SubscribeNow".
    std::vector<std::wstring> Steps(CWWndCombo& window)
    {
        std::vector<std::wstring> steps;
        // Of the commands sent with "Do" only ChangeStock counts as a step. SubscribeNow becomes
        // part of the text, for example "(1,D) later" while a key is held, so order and
        // subscription are checked together.
        for (const WindowCall& call : CallsOf(CallsOfWindow(window.m_leftTopWindow), L"Do"))
            if (call.json[L"Function"].asString() == L"ChangeStock")
                steps.push_back(call.json[L"Stock"].asString() + (call.json[L"SubscribeNow"].asBool() ? L" now" : L" later"));
        return steps;
    }
    std::vector<std::wstring> Instructions()
    {
        std::vector<std::wstring> names;
        // FlushMSGBox is left out so that the expected lists can name just the instructions the
        // input is meant to cause.
        for (const auto& executed : world.instructions->executed)
            if (executed.name != L"FlushMSGBox") names.push_back(executed.name);
        return names;
    }
};

TEST_F(ComboRoutingTest, KeysTypedIntoAnEditBoxOfTheCellReachOnlyTheBox)
{
    frametest::WindowScript boxed;
    boxed.ownWindow = true;
    boxed.withEdit = true;
    boxed.rectFromMove = true;
    // This replaces the script the fixture set for "Graph" and has to come before MakeFull, which
    // creates the window from it.
    world.library->Kit().SetScript(L"Graph", boxed);
    Units(L"{}");
    CWWndCombo& window = MakeFull(L"VekoKLine", L"Graph");
    window.Show(true);
    window.Move(0, 0, 1000, 600);
    const HWND edit = Recorded(window.m_leftTopWindow)->GetEdit();
    ASSERT_TRUE(::IsWindow(edit));
    ::SetFocus(edit);
    Pump(&window);
    world.library->Kit().ClearCalls();

    hl::TypeText(L"rb");
    const auto routed = Pump(&window);
    // Not handling the key is what lets the text arrive: the loop then translates it, and the box
    // receives the characters r and b.
    EXPECT_FALSE(HandledOf(routed, WM_KEYDOWN));
    EXPECT_EQ(Offered(window, WM_KEYDOWN), "") << "no chart sees them";
    wchar_t text[16] = {};
    ::GetWindowTextW(edit, text, 16);
    EXPECT_STREQ(text, L"rb");

    // A rich edit box of the page, and the wheel over it.
    const HWND rich = ::CreateWindowExW(0, MSFTEDIT_CLASS, L"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, page.GetSafeHwnd(),
                                        HMENU(), HINSTANCE(), nullptr);
    // This box is a child of the page and not of an inner window, so the exemption can't rest on
    // an inner window owning the box.
    ASSERT_TRUE(::IsWindow(rich));
    ::SetFocus(rich);
    Pump(&window);
    world.library->Kit().ClearCalls();
    hl::TypeText(L"au");
    // The focus is in the rich edit box while the wheel turns. The wheel is then neither offered
    // to an inner window nor handled as a step or zoom, and goes on to normal dispatch.
    hl::MouseWheel(400, 300, -120);
    const auto richRouted = Pump(&window);
    EXPECT_EQ(Offered(window, WM_KEYDOWN), "");
    EXPECT_EQ(Offered(window, WM_MOUSEWHEEL), "");
    EXPECT_FALSE(HandledOf(richRouted, WM_MOUSEWHEEL));
    ::GetWindowTextW(rich, text, 16);
    EXPECT_STREQ(text, L"au");
    ::DestroyWindow(rich);
}

TEST_F(ComboRoutingTest, OffAChartPageTheRightWindowIsOfferedFirstAndOtherWindowsMessagesAreNotTaken)
{
    Units(L"{}");
    CWWndCombo& window = MakeFull(L"VekoTransactionDetail", L"TransactionDetail");
    ASSERT_FALSE(window.IsGraphWindow());
    window.Show(true);
    window.Move(0, 0, 1000, 600);
    ::SetFocus(page.GetSafeHwnd());
    Pump(&window);
    world.library->Kit().ClearCalls();
    hl::KeyDown(VK_F5);
    hl::KeyUp(VK_F5);
    Pump(&window);
    // Neither scripted window takes the key, so both are asked and the full order shows: right
    // first, then left. On a chart page a press decides instead, and only one window is asked.
    EXPECT_EQ(Offered(window, WM_KEYDOWN), "RL");

    // A window outside the page: only a wheel would go to the list, which this page has not.
    CWnd other;
    // A top-level popup at x = 1200, beside the cell that ends at 1000. Its messages come through
    // the same loop, so the window has to recognise them as not its own.
    other.CreateEx(0, AfxDefaultWndClass(), L"other", WS_POPUP | WS_VISIBLE, 1200, 0, 200, 200, HWND(), HMENU());
    ::SetFocus(other.GetSafeHwnd());
    Pump(&window);
    world.library->Kit().ClearCalls();
    hl::KeyDown(VK_F5);
    EXPECT_FALSE(HandledOf(Pump(&window), WM_KEYDOWN));
    EXPECT_EQ(Offered(window, WM_KEYDOWN), "");
    other.DestroyWindow();
}

TEST_F(ComboRoutingTest, APressInAPartGivesItTheKeysOnEitherSideOfThePanel)
{
    for (const bool panelLeft : { false, true }) {
        SCOPED_TRACE(panelLeft ? "panel left" : "panel right");
        // The setting is changed before the window is made, so the layout already has the panel on
        // the wanted side. The clicks are computed from the resulting rectangles and need no other
        // case.
        GetUIPropertyMgr()->settings.infoWindowLeft = panelLeft;
        CWWndCombo& window = ChartPage();
        const RECT panel = window.m_rightWindow->GetRect();
        const RECT chart = window.m_leftTopWindow->GetRect();
        ASSERT_EQ(panelLeft, panel.left < chart.left);

        hl::Click((panel.left + panel.right) / 2, 300);
        Pump(&window);
        // m_focusPart records where the last press was: 2 is the right window, 1 the left-top
        // window and 0 the quote list, as the next test shows.
        EXPECT_EQ(window.m_focusPart, 2);
        world.library->Kit().ClearCalls();
        hl::KeyDown(VK_F5);
        hl::KeyUp(VK_F5);
        Pump(&window);
        EXPECT_EQ(Offered(window, WM_KEYDOWN), "R") << "the panel first, and it did not take it: nobody else";

        hl::Click((chart.left + chart.right) / 2, 300);
        Pump(&window);
        EXPECT_EQ(window.m_focusPart, 1);
        world.library->Kit().ClearCalls();
        hl::KeyDown(VK_F5);
        hl::KeyUp(VK_F5);
        Pump(&window);
        EXPECT_EQ(Offered(window, WM_KEYDOWN), "L");
        // The window of this round is released before the next round makes another one in the same
        // page.
        window.PreDestroy({});
    }
}

TEST_F(ComboRoutingTest, AnEscapeTheQuoteListLeavesGoesToTheLeftTopWindowFirst)
{
    Units(L"{}");
    CWWndCombo& window = MakeFull(L"VekoKLine", L"Graph");
    ASSERT_TRUE(window.m_pQuotationList);
    // The list is switched on before Show, and the assertion below makes sure that it is really
    // visible. Otherwise the click at x = 100 would land in the chart and set another focus part.
    window.m_showQuotationList = true;
    window.Show(true);
    window.Move(0, 0, 1000, 600);
    ::SetFocus(page.GetSafeHwnd());
    Pump(&window);
    ASSERT_TRUE(window.m_pQuotationList->IsVisible());

    hl::Click(100, 300);
    Pump(&window);
    EXPECT_EQ(window.m_focusPart, 0) << "a press in the list";
    world.library->Kit().ClearCalls();
    hl::KeyDown(VK_ESCAPE);
    Pump(&window);
    // With the keys in the list, an Escape that the list does not use is offered to both inner
    // windows, and the left-top one comes first, the reverse of the order on a detail page.
    EXPECT_EQ(Offered(window, WM_KEYDOWN), "LR");
}

TEST_F(ComboRoutingTest, TheWheelOnAChartPageStepsOrZoomsByTheOptionAndCtrl)
{
    CWWndCombo& window = ChartPage(L"VekoTrend");
    ASSERT_EQ(window.m_wheelMode, 1);
    // One notch is 120, negative towards the user. Starting at C the first notch goes to D and the
    // opposite one back to C. Both steps subscribe at once, unlike a held page key.
    hl::MouseWheel(400, 300, -120);
    EXPECT_TRUE(HandledOf(Pump(&window), WM_MOUSEWHEEL));
    hl::MouseWheel(400, 300, 120);
    EXPECT_TRUE(HandledOf(Pump(&window), WM_MOUSEWHEEL));
    EXPECT_EQ(Steps(window), (std::vector<std::wstring> { L"(1,D) now", L"(1,C) now" })) << "towards the user: the next";
    // One guide instruction is issued per notch, for steps as well as for zooms, so it shows up
    // again in the Ctrl case below.
    ASSERT_EQ(world.instructions->Named(L"ShowUserGuid").size(), 2u);
    EXPECT_EQ(world.instructions->Named(L"ShowUserGuid")[0].params,
              (Veko::Interface::InstructParams { { L"Name", L"Wnd_Scroll" }, { L"Type", L"NoAnchor" } }));

    world.instructions->executed.clear();
    // All four inputs are queued before the single Pump, so Ctrl is already released when the
    // first wheel message is handled. The zoom depends on Ctrl as it was at the message's place in
    // the input, not on the key's latest state.
    hl::KeyDown(VK_CONTROL);
    hl::MouseWheel(400, 300, -120);
    hl::MouseWheel(400, 300, 120);
    hl::KeyUp(VK_CONTROL);
    Pump(&window);
    EXPECT_EQ(Instructions(), (std::vector<std::wstring> { L"ShowUserGuid", L"ZoomOut", L"ShowUserGuid", L"ZoomIn" }));
    // The calls were not cleared since the two plain notches, so the count of 2 means that the
    // notches with Ctrl added no step.
    EXPECT_EQ(Steps(window).size(), 2u) << "no step with Ctrl";

    // The other wheel mode swaps the two.
    window.m_wheelMode = 0;
    // In mode 0 the plain wheel zooms and Ctrl with the wheel steps. The directions keep their
    // meaning: towards the user is ZoomOut or the next stock.
    world.instructions->executed.clear();
    hl::MouseWheel(400, 300, -120);
    Pump(&window);
    EXPECT_EQ(Instructions(), (std::vector<std::wstring> { L"ShowUserGuid", L"ZoomOut" }));
    hl::KeyDown(VK_CONTROL);
    hl::MouseWheel(400, 300, -120);
    hl::KeyUp(VK_CONTROL);
    Pump(&window);
    // The last plain step had returned to C, so one notch with Ctrl gives D.
    EXPECT_EQ(Steps(window).back(), L"(1,D) now");
}

TEST_F(ComboRoutingTest, TheWheelIsNotHandledOnADetailPageNorForAnotherWindowWhileTheListHasTheKeys)
{
    Units(L"{}");
    CWWndCombo& detail = MakeFull(L"VekoTransactionDetail", L"TransactionDetail");
    detail.SetType(L"VekoTransactionDetail");
    detail.Show(true);
    detail.Move(0, 0, 1000, 600);
    Pump(&detail);
    hl::MouseWheel(400, 300, -120);
    EXPECT_FALSE(HandledOf(Pump(&detail), WM_MOUSEWHEEL));
    EXPECT_TRUE(world.instructions->Named(L"ShowUserGuid").empty());
    // The detail page is released before a second window is made in the same page, so that it
    // takes no further part.
    detail.PreDestroy({});

    CWWndCombo& window = ChartPage();
    window.m_showQuotationList = true;
    window.Show(true);
    window.Relayout();
    // Set directly to put the keys in the list without a click. Even so, a wheel that belongs to
    // another window must not step the page.
    window.m_focusPart = 0;
    CWnd other;
    other.CreateEx(0, AfxDefaultWndClass(), L"other", WS_POPUP | WS_VISIBLE, 1200, 0, 200, 200, HWND(), HMENU());
    // x = 1300 lies inside the popup, which spans 1200 to 1400, and outside the cell.
    hl::MouseWheel(1300, 100, -120);
    EXPECT_FALSE(HandledOf(Pump(&window), WM_MOUSEWHEEL));
    EXPECT_TRUE(Steps(window).empty());
    other.DestroyWindow();
}

TEST_F(ComboRoutingTest, AHeldPageDownStepsWithoutSubscribingAndTheReleaseSubscribes)
{
    CWWndCombo& window = ChartPage();
    // Two presses without a release between them are what a held key produces. From C they step to
    // D and E without subscribing, and the release sends E once more with SubscribeNow, so stocks
    // passed on the way cause no subscription.
    hl::KeyDown(VK_NEXT);
    hl::KeyDown(VK_NEXT);
    hl::KeyUp(VK_NEXT);
    const auto routed = Pump(&window);
    EXPECT_TRUE(HandledOf(routed, WM_KEYDOWN));
    EXPECT_TRUE(HandledOf(routed, WM_KEYUP));
    EXPECT_EQ(Steps(window), (std::vector<std::wstring> { L"(1,D) later", L"(1,E) later", L"(1,E) now" }));
    // Holding the key turns the flag off, so it has to be back on after the release, or later
    // steps would not subscribe.
    EXPECT_TRUE(window.m_subscribeNow);
}

TEST_F(ComboRoutingTest, PageKeysOnABasicInformationPageAreHandledAndStepNothing)
{
    Units(L"{}");
    CWWndCombo& window = MakeFull(L"VekoBasicInfo", L"F10");
    OnBlockAtC(window);
    window.Show(true);
    window.Move(0, 0, 1000, 600);
    ::SetFocus(page.GetSafeHwnd());
    Pump(&window);
    world.library->Kit().ClearCalls();
    hl::KeyDown(VK_PRIOR);
    hl::KeyUp(VK_PRIOR);
    const auto routed = Pump(&window);
    // The keys are taken although nothing moves, so they do not reach the page's normal dispatch.
    // The stock is still C afterwards.
    EXPECT_TRUE(HandledOf(routed, WM_KEYDOWN));
    EXPECT_TRUE(HandledOf(routed, WM_KEYUP));
    EXPECT_TRUE(Steps(window).empty());
    EXPECT_EQ(window.m_activeStock, C);

    // Enter is a detail page's own.
    window.m_pageType = L"VekoTransactionDetail";
    // The page type is set by hand and the handlers are called directly, because they decide by
    // m_pageType: Enter is taken on the transaction detail page and left alone on the K-line page.
    // F5 is no page key there either.
    EXPECT_TRUE(window.OnPageKeyDown(VK_RETURN));
    EXPECT_TRUE(window.OnPageKeyUp(VK_RETURN));
    window.m_pageType = L"VekoKLine";
    EXPECT_FALSE(window.OnPageKeyDown(VK_RETURN));
    EXPECT_FALSE(window.OnPageKeyDown(VK_F5));
}

TEST_F(ComboRoutingTest, DescendantsAreFoundAtAnyDepth)
{
    CWnd child, grandchild;
    child.CreateEx(0, AfxDefaultWndClass(), L"child", WS_CHILD, 0, 0, 10, 10, page.GetSafeHwnd(), HMENU());
    grandchild.CreateEx(0, AfxDefaultWndClass(), L"grandchild", WS_CHILD, 0, 0, 5, 5, child.GetSafeHwnd(), HMENU());
    // The ancestor is the first argument, the candidate the second. The checks below fix the
    // limits: the relation is not symmetric, a window is not its own descendant, and an empty
    // handle is nobody's.
    EXPECT_TRUE(CWWndCombo::IsDescendantWindow(page.GetSafeHwnd(), child.GetSafeHwnd()));
    EXPECT_TRUE(CWWndCombo::IsDescendantWindow(page.GetSafeHwnd(), grandchild.GetSafeHwnd()));
    EXPECT_FALSE(CWWndCombo::IsDescendantWindow(child.GetSafeHwnd(), page.GetSafeHwnd()));
    EXPECT_FALSE(CWWndCombo::IsDescendantWindow(page.GetSafeHwnd(), page.GetSafeHwnd()));
    EXPECT_FALSE(CWWndCombo::IsDescendantWindow(page.GetSafeHwnd(), HWND()));
    // The inner window goes first, since destroying a parent also destroys its children.
    grandchild.DestroyWindow();
    child.DestroyWindow();
}

}  // namespace combo_routing_test
