// The quote boards' content window as the provider makes it: its parameters, the page window
// given later, moves, activity and subscriptions, the page commands and menu, the selection
// when another window becomes active, the boards' quote updates through the page window, and
// the point-price order of a price box against trade doubles.
#include <gtest/gtest.h>

#include "TradeStandIn.h"
#include "controls/DlgVkMsgBox.h"
#include "boards/WQuoteBoards.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/VKTI.h"
#include "sdk/component/VKTLoginToolI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/reader.h"
#include "sdk/quote/MarketCategory.h"
#include "shell/ZRFuncCW.h"
#include "support/OkAnsweredBoxes.h"
#include "support/QuoteBoardStage.h"

namespace quoteboardswindowtest {

using namespace quoteboardstage;
using Veko::STKPTR;
using Veko::Interface::VKTFunctionRecord;
using zrfunc::CDCQuoteBoard;
using zrfunc::CWQuoteBoards;

// A trade add-in for the tests that records each call and opens nothing. The constructor's
// parameter hides the member `name`, so whoever creates an add-in sets `name` and `log`
// afterwards; InvokeFunction uses `log` without a null check.
class BoardsAddin : public Veko::Kernel::ServiceInterface, public Veko::Interface::VKTI {
public:
    explicit BoardsAddin(const std::wstring& name) : ServiceInterface(L"Veko.Platform.Service." + name, 1) {}
    struct Call {
        std::wstring addin;
        std::int32_t window;
        std::int32_t command;
        Json::Value parameters;
    };
    int InvokeFunction(VKTFunctionRecord* record, const Json::Value& parameters, Json::Value&, Json::Value&) override
    {
        // Several add-ins can write to one log, so the order of calls between them can be checked
        // as well.
        log->push_back({ name, static_cast<std::int32_t>(record->window), record->command, parameters });
        // Command 1001 answers with a window number that rises by one each time, 77 and then 78,
        // and the board stores it as the key of the opened window. Other commands answer 1.
        return record->command == 1001 ? answer++ : 1;
    }
    std::wstring name;
    std::vector<Call>* log { nullptr };
    int answer { 77 };
};

// A login service whose answer the test sets through `loggedIn`. Requests to log in are collected
// in `prompts` and show no dialog, and the empty overrides only complete the interface.
class BoardsLoginTool : public Veko::Kernel::ServiceInterface, public Veko::Interface::VKTLoginToolI {
public:
    BoardsLoginTool() : ServiceInterface(Veko::Interface::VKTLoginToolName, 1) {}
    void Reserved0() override {}
    bool CheckLogin(const std::vector<STKPTR>&, int, int) override { return loggedIn; }
    void Reserved2() override {}
    void Reserved3() override {}
    void RequestLogin(const std::vector<STKPTR>& instruments, int) override { prompts.push_back(instruments); }
    std::vector<std::vector<STKPTR>> prompts;
    bool loggedIn { true };
};


// Creates the content windows through the provider, as the program does, and owns them in `made`.
// The tests then work with raw pointers into that list.
class QuoteBoardsWindow : public QuoteBoardStage {
protected:
    ~QuoteBoardsWindow() override
    {
        // Pre-destroying frees each window's boards and their subscriptions while the services of
        // the base stage still exist, since this destructor runs before the base class is torn
        // down. A test that has pre-destroyed its window itself empties `made`, so that nothing is
        // done twice here.
        for (auto& made : made) made->PreDestroy({});
        made.clear();
    }
    CWQuoteBoards* Make(Veko::Interface::ContentWindowParams params)
    {
        // Null when the provider makes no window. The returned pointer stays valid only as long as
        // `made` holds the handle.
        auto window = provider->CreateContentWindow(L"QuoteBoard", params);
        if (!window) return nullptr;
        made.push_back(window);
        return dynamic_cast<CWQuoteBoards*>(window.get());
    }
    CWQuoteBoards* MakeOnDesktop(const wchar_t* inChildFrame = L"0")
    {
        // Parameters are text, so the page window travels as the decimal number of its handle.
        return Make({ { L"PageHwnd", std::to_wstring(static_cast<std::intptr_t>(desktop->GetSafeHwnd())) },
                      { L"InChildFrame", inChildFrame } });
    }
    static int Draws(const CWQuoteBoards& window)
    {
        // The sum over all boards shows whether a call redrew anything, whichever board it was.
        int draws = 0;
        for (const auto& [stock, board] : window.Page()->boards) draws += board->drawCount;
        return draws;
    }
    static CDCQuoteBoard* Board(const CWQuoteBoards& window, const std::wstring& code)
    {
        // Searches by code alone and ignores the market, so a test must not use one code in two
        // markets. Null means the window has no such board.
        for (const auto& [stock, board] : window.Page()->boards)
            if (stock.VKCode == code) return board.get();
        return nullptr;
    }

    // Declared before `made`, so it is destroyed after the windows it created.
    Handle<zrfunc::ZRFuncCW> provider { new zrfunc::ZRFuncCW };
    std::vector<Handle<Veko::Interface::ContentWindowI>> made;
};

TEST_F(QuoteBoardsWindow, TheProviderMakesTheQuoteBoardWithItsParameters)
{
    const auto types = provider->GetContentWindowTypes();
    // Stays false when no row has the type, so a missing entry fails just like one with a wrong
    // name or one that is not public.
    bool listed = false;
    for (const auto& row : *types)
        if (row.at(L"Type") == L"QuoteBoard") listed = row.at(L"Name") == L"报价牌" && row.at(L"Public") == L"true";
    EXPECT_TRUE(listed);
    EXPECT_TRUE(zrfunc::ZRFuncCW::Offers(L"QuoteBoard"));

    SetBlock({ STKPTR(2000, L"rb2705") });
    CWQuoteBoards* window = MakeOnDesktop(L"1");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetType(), L"QuoteBoard");
    EXPECT_EQ(window->GetLinkGroup(), 2);
    EXPECT_EQ(window->GetParent(0), desktop->GetSafeHwnd());
    // The window has no handle of its own: it draws on the page window, which it reports as its
    // parent.
    EXPECT_EQ(window->GetHandle(), HWND());
    EXPECT_TRUE(window->IsActive());
    EXPECT_TRUE(dynamic_cast<Veko::Interface::Do2I*>(window));
    EXPECT_TRUE(window->Page()->inChildFrame);
    EXPECT_TRUE(window->Page()->boards.empty()) << "no boards before the first move";

    // The first move gives the page its size, and only then are the boards built.
    window->Move(0, 0, 400, 300);
    ASSERT_EQ(window->Page()->boards.size(), 1u);
    Board(*window, L"rb2705")->OnClick({ 5, 5 });
    ASSERT_FALSE(activities->calls.empty());
    EXPECT_TRUE(activities->calls.back().record[L"ActivityParam"][L"InChildFrame"].asBool());
    // The cast brings both sides to the same interface pointer. The window implements several
    // interfaces, and their addresses within one object can differ.
    EXPECT_EQ(activities->calls.back().window.get(), static_cast<Veko::Interface::ContentWindowI*>(window));
}

TEST_F(QuoteBoardsWindow, WithoutAPageWindowALaterParentLetsTheNextMoveBuild)
{
    SetBlock({ STKPTR(2000, L"rb2705") });
    // Two ways to have no page window: the parameter left out altogether, and a handle of zero.
    for (const wchar_t* page : { L"", L"0" }) {
        CWQuoteBoards* window = Make(page[0] ? Veko::Interface::ContentWindowParams { { L"PageHwnd", page } }
                                             : Veko::Interface::ContentWindowParams {});
        ASSERT_TRUE(window);
        EXPECT_FALSE(window->Page()->inChildFrame);
        window->Move(0, 0, 400, 300);
        EXPECT_TRUE(window->Page()->boards.empty()) << "page " << platform::WideToUtf8(page);
        window->SetParent(desktop->GetSafeHwnd());
        EXPECT_EQ(window->GetParent(0), desktop->GetSafeHwnd());
        // One pixel higher than before, because a move to an unchanged rectangle rebuilds nothing
        // and would leave the page without boards despite its new parent.
        window->Move(0, 0, 400, 301);
        EXPECT_EQ(window->Page()->boards.size(), 1u);
    }
}

// The frame's page paints its ground over the cell and then asks the window to redraw (so it
// does on every exposure): the hint of an empty block comes back, as the boards do.
TEST_F(QuoteBoardsWindow, TheHintOfAnEmptyBlockSurvivesTheRepaintOfItsPage)
{
    SetBlock({});
    CWQuoteBoards* window = MakeOnDesktop();
    ASSERT_TRUE(window);
    window->Move(0, 0, 400, 300);
    const HWND page = desktop->GetSafeHwnd();
    const auto hintInk = [&] {
        // Reads what is on the window itself and not the page's back buffer, since the point is
        // whether the hint reaches the screen again. Rows 140 to 159 surround the middle of the
        // 300 pixel height, and the mask leaves out the top byte, which holds no colour.
        const platform::PixelBuffer picture = hl::CaptureWindow(page);
        int ink = 0;
        for (int y = 140; y < 160; ++y)
            for (int x = 0; x < 400; ++x) ink += (picture.pixels[std::size_t(y) * picture.width + x] & 0xFFFFFF) != 0;
        return ink;
    };
    // Paints straight onto the window, behind the page's back, as the frame does with its ground.
    const auto paintOver = [&] {
        HDC dc = ::GetDC(page);
        const RECT all { 0, 0, 400, 300 };
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::ReleaseDC(page, dc);
    };
    ASSERT_GT(hintInk(), 0) << "the hint at the first move";
    paintOver();
    // Proves that the hint is really gone, so that ink found after Redraw can come only from
    // Redraw.
    ASSERT_EQ(hintInk(), 0);
    window->Redraw();
    EXPECT_GT(hintInk(), 0) << "the repaint lost the hint";
}

TEST_F(QuoteBoardsWindow, ASecondMoveToTheSameRectangleRebuildsNothing)
{
    SetBlock({ STKPTR(2000, L"rb2705"), STKPTR(2000, L"ag2706") });
    CWQuoteBoards* window = MakeOnDesktop();
    ASSERT_TRUE(window);
    window->Move(10, 20, 400, 300);
    // Each of the two boards has been drawn once by now.
    const int draws = Draws(*window);
    EXPECT_EQ(draws, 2);
    window->Move(10, 20, 400, 300);
    EXPECT_EQ(Draws(*window), draws);
    // Move takes a position and a size, GetRect gives edges: a top of 20 and a height of 300 make
    // a bottom of 320.
    const RECT rect = window->GetRect();
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.bottom, 320);
    // A change of height alone is enough to lay out again, and each of the two boards is drawn
    // once more.
    window->Move(10, 20, 400, 310);
    EXPECT_EQ(Draws(*window), draws + 2);
}

TEST_F(QuoteBoardsWindow, AnyStateButActiveUnsubscribesEveryBoard)
{
    const STKPTR rb(2000, L"rb2705");
    const STKPTR ag(2000, L"ag2706");
    SetBlock({ rb, ag });
    CWQuoteBoards* window = MakeOnDesktop();
    ASSERT_TRUE(window);
    window->Move(0, 0, 400, 300);
    // The state is compared exactly, case included, so "active" counts as inactive.
    for (const wchar_t* state : { L"Silent", L"active", L"" }) {
        // Every round starts from the active state with both boards subscribed; otherwise a later
        // state would pass merely because the one before it had already unsubscribed them.
        window->DoCommand(L"UpdateState", { { L"State", L"Active" } });
        EXPECT_TRUE(window->IsActive());
        EXPECT_TRUE(subscriptions->IsStockSubscribed(rb));
        EXPECT_TRUE(subscriptions->IsStockSubscribed(ag));
        window->DoCommand(L"UpdateState", { { L"State", state } });
        EXPECT_FALSE(window->IsActive()) << platform::WideToUtf8(state);
        EXPECT_FALSE(subscriptions->IsStockSubscribed(rb)) << platform::WideToUtf8(state);
        EXPECT_FALSE(subscriptions->IsStockSubscribed(ag)) << platform::WideToUtf8(state);
    }
    // The window is inactive at this point, and a command that carries no state doesn't wake it.
    window->DoCommand(L"UpdateState", {});
    EXPECT_FALSE(window->IsActive()) << "no state at all";
    EXPECT_TRUE(window->DoCommand(L"NewParam", {})) << "an empty answer";
}

TEST_F(QuoteBoardsWindow, OnlyThePageFunctionsChangeThePage)
{
    std::vector<STKPTR> stocks;
    // The market follows from the first character: 600000 goes to market 1000, the others to 2000.
    for (const wchar_t* code : { L"rb2705", L"ag2706", L"au2702", L"600000" }) stocks.emplace_back(code[0] == L'6' ? 1000 : 2000, code);
    SetBlock(stocks);
    CWQuoteBoards* window = MakeOnDesktop();
    ASSERT_TRUE(window);
    // 170 by 120 has room for a single board of 159 by 113, so four instruments make four pages.
    window->Move(0, 0, 170, 120);
    ASSERT_EQ(window->Page()->pageCount, 4);
    // Runs one function through Do, which answers null for each of them, and returns the page
    // shown afterwards.
    const auto run = [&](const wchar_t* function) {
        Json::Value command(Json::objectValue);
        command[L"Function"] = function;
        EXPECT_TRUE(window->Do(command).isNull());
        return window->Page()->currentPage;
    };
    EXPECT_EQ(run(L"ZoomIn"), 0);
    EXPECT_EQ(run(L"ToNextPage"), 1);
    EXPECT_EQ(run(L"ZoomOut"), 1);
    // ToLastPage goes back one page, from 1 to 0, and not to the end of the four pages. At page 0
    // it stays there.
    EXPECT_EQ(run(L"ToLastPage"), 0);
    EXPECT_EQ(run(L"ToLastPage"), 0);
    EXPECT_TRUE(window->Do(Json::Value()).isNull());
    EXPECT_EQ(window->OnMenuCommand({ { L"Identity", L"ToNextPage" } }, 0), 1);
    EXPECT_EQ(window->Page()->currentPage, 1);
    // The zoom items are accepted with 1 although the page stays the same; only an unknown
    // identity gives 0.
    EXPECT_EQ(window->OnMenuCommand({ { L"Identity", L"ZoomIn" } }, 0), 1);
    EXPECT_EQ(window->Page()->currentPage, 1);
    EXPECT_EQ(window->OnMenuCommand({ { L"Identity", L"Other" } }, 0), 0);
}

TEST_F(QuoteBoardsWindow, TheMenuGetsThePageItemsOnlyWithOwnStocks)
{
    CWQuoteBoards* window = MakeOnDesktop();
    ASSERT_TRUE(window);
    for (const bool withStocks : { false, true }) {
        SCOPED_TRACE(withStocks ? "one own stock" : "empty block");
        // The window is never moved here and so has no boards. What decides about the items is the
        // block itself, read when the menu is built.
        SetBlock(withStocks ? std::vector<STKPTR> { STKPTR(2000, L"rb2705") } : std::vector<STKPTR> {});
        const HMENU menu = ::CreatePopupMenu();
        ::AppendMenuW(menu, MF_STRING, 5, L"板块管理");
        // The menu and the rows go in with one entry each. New items get the base number 100 plus
        // the index of their row, so rows 1 and 2 become commands 101 and 102.
        const auto rows = window->BuildMenu(menu, 100, 0, 0, { { { L"Identity", L"板块管理" } } });
        ASSERT_TRUE(rows);
        if (!withStocks) {
            EXPECT_EQ(rows->size(), 1u);
            EXPECT_EQ(::GetMenuItemCount(menu), 1);
        } else {
            ASSERT_EQ(rows->size(), 3u);
            EXPECT_EQ(rows->at(1).at(L"Identity"), L"ToLastPage");
            EXPECT_EQ(rows->at(2).at(L"Identity"), L"ToNextPage");
            // Four positions for three rows, because the separator has no row. This must hold
            // before the state is read: GetMenuState answers -1 for a missing position, and that
            // value would pass the separator test.
            ASSERT_EQ(::GetMenuItemCount(menu), 4);
            EXPECT_NE(::GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR, 0u);
            EXPECT_EQ(::GetMenuItemID(menu, 2), 101u);
            EXPECT_EQ(::GetMenuItemID(menu, 3), 102u);
            wchar_t text[32] {};
            ::GetMenuStringW(menu, 2, text, 32, MF_BYPOSITION);
            EXPECT_STREQ(text, L"上翻页面");
            ::GetMenuStringW(menu, 3, text, 32, MF_BYPOSITION);
            EXPECT_STREQ(text, L"下翻页面");
        }
        ::DestroyMenu(menu);
    }
}

TEST_F(QuoteBoardsWindow, BlockManagementAndRemovalRunTheirInstructions)
{
    SetBlock({ STKPTR(2000, L"rb2705") });
    CWQuoteBoards* window = MakeOnDesktop();
    ASSERT_TRUE(window);
    window->Move(0, 0, 400, 300);
    // Removal answers 0 whether or not it ran, as the same call below shows, so only the recorded
    // instructions tell the two cases apart.
    EXPECT_EQ(window->OnMenuCommand({ { L"Identity", L"从板块中删除" } }, 0), 0);
    EXPECT_TRUE(instructions->Named(L"RemoveCustomStock").empty()) << "no board was selected";

    EXPECT_EQ(window->OnMenuCommand({ { L"Identity", L"板块管理" } }, 0), 1);
    ASSERT_EQ(instructions->jsonCalls.size(), 1u);
    EXPECT_EQ(instructions->jsonCalls[0].name, L"SelfBlockMgr");
    // The management instruction gets no parameters at all, neither the block nor the selected
    // board.
    EXPECT_TRUE(instructions->jsonCalls[0].params.isNull());

    Board(*window, L"rb2705")->OnClick({ 5, 5 });
    EXPECT_EQ(window->OnMenuCommand({ { L"Identity", L"从板块中删除" } }, 0), 0);
    const auto removals = instructions->Named(L"RemoveCustomStock");
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0].params.at(L"BlockID"), L"CUSTOM_BLOCK_ID_3");
    Json::Value stock;
    // The instruction's parameters are plain text, so the instrument travels as JSON text and is
    // parsed back to check its fields.
    ASSERT_TRUE(Json::Reader().parse(removals[0].params.at(L"Stock"), stock));
    EXPECT_EQ(stock[L"MarketID"].asInt(), 2000);
    EXPECT_EQ(stock[L"VKCode"].asString(), L"rb2705");
    EXPECT_EQ(removals[0].params.at(L"Stock").find(L'\n'), std::wstring::npos) << "compact text";
}

TEST_F(QuoteBoardsWindow, AnotherActiveWindowClearsTheSelection)
{
    SetBlock({ STKPTR(2000, L"rb2705") });
    CWQuoteBoards* window = MakeOnDesktop();
    ASSERT_TRUE(window);
    window->Move(0, 0, 400, 300);
    CDCQuoteBoard* board = Board(*window, L"rb2705");
    board->OnClick({ 5, 5 });

    // The notification doesn't say which window is active. The page's window asks the window
    // service, so the test sets the answer before each notification.
    windows->active = Handle<Veko::Interface::ContentWindowI>(window);
    window->OnVekoNotify(zrfunc::BoardsActiveWindowMsg, Json::Value(), Json::Value());
    EXPECT_TRUE(board->selected) << "this window became active";

    Handle<zrfunctest::RecordingContentWindow> other(new zrfunctest::RecordingContentWindow);
    windows->active = Handle<Veko::Interface::ContentWindowI>(other.get());
    // Now the other window is the active one, but this one is silent, and a silent window leaves
    // its selection alone.
    window->DoCommand(L"UpdateState", { { L"State", L"Silent" } });
    window->OnVekoNotify(zrfunc::BoardsActiveWindowMsg, Json::Value(), Json::Value());
    EXPECT_TRUE(board->selected) << "an inactive window keeps its selection";

    // Active again, with the other window still reported as active: the unrelated message changes
    // nothing, and the right one clears the selection at last.
    window->DoCommand(L"UpdateState", { { L"State", L"Active" } });
    window->OnVekoNotify(10000704, Json::Value(), Json::Value());
    EXPECT_TRUE(board->selected) << "another message";
    window->OnVekoNotify(zrfunc::BoardsActiveWindowMsg, Json::Value(), Json::Value());
    EXPECT_FALSE(board->selected);
    // Only the board's mark is cleared. The instrument of the last click is still known to the
    // page.
    EXPECT_EQ(window->Page()->GetSelectedStock().VKCode, L"rb2705") << "the recorded cell stays";
    // Lets go of `other`, so the window service doesn't keep it beyond this test.
    windows->active = {};
}

TEST_F(QuoteBoardsWindow, AQuotePushRedrawsOnlyItsBoardAndAGoneBoardIsDropped)
{
    const STKPTR rb(2000, L"rb2705");
    const STKPTR ag(2000, L"ag2706");
    SetBlock({ rb, ag });
    CWQuoteBoards* window = MakeOnDesktop();
    ASSERT_TRUE(window);
    window->Move(0, 0, 400, 300);
    CDCQuoteBoard* rbBoard = Board(*window, L"rb2705");
    CDCQuoteBoard* agBoard = Board(*window, L"ag2706");
    // The first move has already drawn both boards, so the counts are compared with these values
    // and not with zero.
    const int rbDraws = rbBoard->drawCount;
    const int agDraws = agBoard->drawCount;
    Veko::QuotePush push;
    push.Stock = rb;
    // The update reaches the board as a message through the page window, so the drawing is checked
    // only after the pump. Two pushes give two draws; they are not merged into one.
    rbBoard->OnQuoteUpdate(&push, Json::Value());
    rbBoard->OnQuoteUpdate(&push, Json::Value());
    hl::PumpUntilIdle();
    EXPECT_EQ(rbBoard->drawCount, rbDraws + 2);
    EXPECT_EQ(agBoard->drawCount, agDraws);

    // Taken before the block change, which frees the board. From then on `rbBoard` must not be
    // used.
    const std::int32_t goneId = static_cast<std::int32_t>(rbBoard->Id());
    SetBlock({ ag });
    const std::int32_t blockChanged[3] { zrfunc::BoardsBlockKind, 0, 0 };
    EXPECT_EQ(window->OnMsg(zrfunc::BoardsNoticeMsg, 0, reinterpret_cast<LPARAM>(blockChanged)), 1);
    // Read again after the block change, so that any drawing caused by the new layout is not put
    // down to the messages that follow.
    const int agAfter = agBoard->drawCount;
    // The words are the kind and the board's id. An update can still be on its way when its board
    // goes, so the id is looked up, nothing is found, and the message still counts as handled.
    const std::int32_t late[3] { 1, goneId, 0 };
    EXPECT_EQ(window->OnMsg(zrfunc::BoardQuoteMsg, 0, reinterpret_cast<LPARAM>(late)), 1);
    // The board exists this time, but kind 2 is not a quote update and must not redraw it.
    const std::int32_t otherKind[3] { 2, static_cast<std::int32_t>(agBoard->Id()), 0 };
    EXPECT_EQ(window->OnMsg(zrfunc::BoardQuoteMsg, 0, reinterpret_cast<LPARAM>(otherKind)), 1);
    EXPECT_EQ(agBoard->drawCount, agAfter);
    // A quote message without a record gives 0, while a message the window doesn't know gives 1
    // even without one.
    EXPECT_EQ(window->OnMsg(zrfunc::BoardQuoteMsg, 0, 0), 0);
    EXPECT_EQ(window->OnMsg(WM_USER + 5, 0, 0), 1);

    window->PreDestroy({});
    EXPECT_TRUE(window->Page()->boards.empty());
    EXPECT_EQ(window->OnMsg(zrfunc::BoardQuoteMsg, 0, reinterpret_cast<LPARAM>(late)), 1) << "after pre-destroy";
    // Empties the list here, because the fixture's destructor would otherwise pre-destroy the
    // window a second time.
    made.clear();
}

// Adds the services a price click needs: a trade engine, two add-ins and a login service. A test
// then clicks a board's price box and reads from `calls` which add-in was asked for what.
class QuoteBoardsPointOrder : public QuoteBoardsWindow {
protected:
    QuoteBoardsPointOrder()
    {
        // The switch is a global of the program, so its value is kept and put back for the tests
        // that follow.
        savedPointOrder = zrfunc::EnablePointOrder;
        future->name = L"VKTAddinFuture";
        foreign->name = L"VKTAddinForeign";
        future->log = foreign->log = &calls;
        // The foreign add-in numbers its windows from 500 and the futures one from 77, so a stored
        // window number tells which of them opened it.
        foreign->answer = 500;
        Veko::MarketGroup futures;
        futures.Flag = 100;
        // Puts market 2000 into a group that makes it a futures market, which is what leads the
        // board to the futures add-in. EXPECT is used because a fatal assertion can't stand in a
        // constructor.
        EXPECT_TRUE(quotes.service->AssignGroup(2000, 0, futures));
        for (const auto& service : TradeServices()) stage.registry->RegisterAPI(service);
    }
    ~QuoteBoardsPointOrder() override
    {
        // Runs before the base destructor pre-destroys the windows, so by then the registry no
        // longer offers these add-ins.
        for (const auto& service : TradeServices()) stage.registry->UnregisterAPI(service);
        zrfunc::EnablePointOrder = savedPointOrder;
    }
    // New handles to the same four objects on each call. Using one list for both directions keeps
    // registering and unregistering matched.
    std::vector<Handle<Veko::Kernel::ServiceInterface>> TradeServices()
    {
        return { Handle<Veko::Kernel::ServiceInterface>(engine.get()), Handle<Veko::Kernel::ServiceInterface>(future.get()),
                 Handle<Veko::Kernel::ServiceInterface>(foreign.get()), Handle<Veko::Kernel::ServiceInterface>(login.get()) };
    }

    bool savedPointOrder { false };
    // Declared before the add-ins that hold a pointer to it, so it outlives the fixture's handles
    // to them.
    std::vector<BoardsAddin::Call> calls;
    Handle<Veko::TradeStandIn::TradeEngine> engine { new Veko::TradeStandIn::TradeEngine };
    Handle<BoardsAddin> future { new BoardsAddin(L"VKTAddinFuture") };
    Handle<BoardsAddin> foreign { new BoardsAddin(L"VKTAddinForeign") };
    Handle<BoardsLoginTool> login { new BoardsLoginTool };
};

TEST_F(QuoteBoardsPointOrder, APriceBoxClosesTheOtherAddinsWindowThenOpensTheOrderAtItsPrice)
{
    const STKPTR rb(2000, L"rb2705");
    // The second and third arguments are the bid and the ask, which come back below as the prices
    // of the two orders.
    SetPrices(rb, 3505, 3506, 3400);
    SetBlock({ rb });
    CWQuoteBoards* window = MakeOnDesktop();
    ASSERT_TRUE(window);
    window->Move(0, 0, 400, 300);
    CDCQuoteBoard* board = Board(*window, L"rb2705");
    ASSERT_EQ(Veko::GetMarketCategoryName(rb), L"期货") << "the fixture market must be a futures one";
    // An order window of the foreign add-in that this board opened before.
    board->addinWindows[9] = L"VKTAddinForeign";

    zrfunc::EnablePointOrder = false;
    // Brings the boxes up to date with the prices before their corners are used to aim the clicks.
    board->UpdatePriceBoxes();
    board->OnClick({ board->bidBox.left + 10, board->bidBox.top + 10 });
    EXPECT_TRUE(calls.empty()) << "the point order is off";
    EXPECT_TRUE(board->selected) << "the click still selects";

    // No other update is needed: the switch is looked at when the click comes.
    zrfunc::EnablePointOrder = true;
    board->OnClick({ board->bidBox.left + 10, board->bidBox.top + 10 });
    // The close comes first, so that order windows of two add-ins are never open together. In the
    // closing record `window` is the order window, 9; in the opening one it is the page window.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].addin, L"VKTAddinForeign");
    EXPECT_EQ(calls[0].command, 1002);
    EXPECT_EQ(calls[0].window, 9);
    EXPECT_EQ(calls[1].addin, L"VKTAddinFuture");
    EXPECT_EQ(calls[1].command, 1001);
    EXPECT_EQ(calls[1].window, static_cast<std::int32_t>(static_cast<std::intptr_t>(desktop->GetSafeHwnd())));
    EXPECT_EQ(calls[1].parameters[L"InitPrice"].asString(), L"3505");
    EXPECT_EQ(calls[1].parameters[L"stk"][L"VKCode"].asString(), L"rb2705");
    // Entry 9 went with the close, and the answer 77 became the key of the new one.
    EXPECT_EQ(board->addinWindows, (std::map<std::int32_t, std::wstring> { { 77, L"VKTAddinFuture" } }));
    EXPECT_EQ(window->Page()->currentAddin, L"VKTAddinFuture");

    calls.clear();
    board->OnClick({ board->askBox.left + 10, board->askBox.top + 10 });
    // The open window already belongs to the futures add-in, so nothing is closed and the one call
    // just opens the order at the ask.
    ASSERT_EQ(calls.size(), 1u) << "the same add-in's window stays";
    EXPECT_EQ(calls[0].parameters[L"InitPrice"].asString(), L"3506");
    calls.clear();
    board->OnClick({ 5, 5 });
    EXPECT_TRUE(calls.empty()) << "the name row is no price box";
}

TEST_F(QuoteBoardsPointOrder, NoOrderWindowWithoutAPriceLoginOrWhileLocked)
{
    const STKPTR rb(2000, L"rb2705");
    // A bid of 0 stands for no price, and the ask has more digits than its box can show.
    SetPrices(rb, 0, 1234567, 3400);
    SetBlock({ rb });
    CWQuoteBoards* window = MakeOnDesktop();
    ASSERT_TRUE(window);
    window->Move(0, 0, 400, 300);
    CDCQuoteBoard* board = Board(*window, L"rb2705");
    zrfunc::EnablePointOrder = true;
    board->UpdatePriceBoxes();
    board->OnClick({ board->bidBox.left + 10, board->bidBox.top + 10 });
    EXPECT_TRUE(calls.empty()) << "a missing price";
    // The box shows six significant digits. An order made from this text would be at 1234570, so
    // the price has to come from the number behind it.
    EXPECT_EQ(board->ask.text, L"1.23457e+06");
    board->OnClick({ board->askBox.left + 10, board->askBox.top + 10 });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].parameters[L"InitPrice"].asString(), L"1234567") << "the whole price, not the rounded text";

    calls.clear();
    {
        // Answers the message box that the locked screen brings up; without it the click would
        // wait for someone to press OK.
        zrfunctest::OkAnsweredBoxes boxes;
        engine->SetProperty(L"Lock", 1);
        board->OnClick({ board->askBox.left + 10, board->askBox.top + 10 });
        // Unlocked again before the next part, so that there only the missing login can stop the
        // order.
        engine->SetProperty(L"Lock", 0);
        EXPECT_TRUE(calls.empty()) << "the trade screen is locked";
        EXPECT_EQ(boxes.captions, (std::vector<std::wstring> { L"提示" }));
    }

    login->loggedIn = false;
    board->OnClick({ board->askBox.left + 10, board->askBox.top + 10 });
    EXPECT_TRUE(calls.empty());
    // Without a login the click turns into one request to log in for this instrument, and no
    // add-in is called.
    ASSERT_EQ(login->prompts.size(), 1u);
    EXPECT_EQ(login->prompts[0], (std::vector<STKPTR> { rb }));
}

}  // namespace quoteboardswindowtest

namespace quoteboardsshippedtest {

// Reads the configuration as it is staged for the program, so these checks cover the real files
// and not test data.
Json::Value ReadStaged(const wchar_t* file)
{
    return Veko::Utility::ReadJsonFile(std::wstring(QUOTEFUNC_STAGE_CFG) + L"/UICfg/" + file, {});
}

TEST(QuoteBoardsShipped, TheThemeNavigationAndMenuCarryTheBoards)
{
    const Json::Value theme = ReadStaged(L"DefaultTheme.json");
    for (const wchar_t* colour : { L"报价牌普通边框色", L"报价牌选中边框色", L"报价牌普通文字色", L"报价牌名称文字色",
                                   L"报价牌名称背景色", L"报价牌名称选中文字色", L"报价牌名称选中背景色",
                                   L"报价牌高低价格背景色", L"报价牌买卖价格边框色", L"报价牌买卖价格文字色",
                                   L"报价牌涨价背景色", L"报价牌跌价背景色" })
        EXPECT_TRUE(theme[L"Color"][colour][L"Color"].isString()) << platform::WideToUtf8(colour);
    // Rise and fall are told apart by these two backgrounds, so being present is not enough: they
    // must differ.
    EXPECT_NE(theme[L"Color"][L"报价牌涨价背景色"], theme[L"Color"][L"报价牌跌价背景色"]);
    for (const wchar_t* font : { L"报价牌缺省字体", L"报价牌缺省粗体", L"报价牌主价格字体", L"报价牌副价格字体",
                                 L"报价牌数量字体", L"报价牌期权价格字体" })
        EXPECT_TRUE(theme[L"Font"][font][L"字体"].isString()) << platform::WideToUtf8(font);

    // The bar looks its entries' templates up by name: an entry carrying the template itself
    // opened an empty page.
    int entries = 0;
    const Json::Value navigation = ReadStaged(L"NavigationBarCfg.json");
    for (const Json::Value& entry : navigation[L"功能列表"])
        if (entry[L"Name"].asString() == L"报价牌") {
            ++entries;
            // The entry holds the name of a template, and the template is a key at the top of the
            // same file. Its moduleName must be the very type the provider offers.
            const Json::Value& name = entry[L"Param"][L"TemplateCfg"];
            ASSERT_TRUE(name.isString());
            EXPECT_EQ(navigation[name.asString()][L"moduleName"].asString(), L"QuoteBoard");
        }
    EXPECT_EQ(entries, 1);

    int items = 0;
    for (const Json::Value& menu : ReadStaged(L"ToolMenu.json")[L"Menus"]) {
        if (menu[L"Name"].asString() != L"行情") continue;
        for (const Json::Value& item : menu[L"Menu"])
            if (item[L"Name"].asString() == L"报价牌") {
                ++items;
                EXPECT_EQ(item[L"Param"][L"NewType"].asString(), L"QuoteBoard");
            }
    }
    EXPECT_EQ(items, 1);
}

}  // namespace quoteboardsshippedtest
