// The login tool, the trade login service and the order add-ins over a headless screen: a
// recording engine whose active account knows the contracts a test adds, quote data that
// knows the same instruments, and the stand-in's configuration (its confirmation box).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "AddinFakes.h"
#include "AddinOrderWindow.h"
#include "FakeTheme.h"
#include "TradeAddins.h"
#include "TradeStandIn.h"
#include "TradeWindows.h"
#include "base_data_service.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "platform/winuser.h"

namespace {

namespace hl = platform::headless;
namespace Ids = Veko::TradeStandIn::AddinOrderControls;
using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Interface::VKTFunctionRecord;
using namespace Veko::TradeStandIn;

// AddinQuotes knows the codes of Rebar and Crude; the tests use Rebar with the futures add-in and
// Crude mostly with the foreign one.
const STKPTR Rebar { 2000, L"rb2705", 0, 1 };
const STKPTR Crude { 3000, L"CL2702", 0, 2 };
// Shares Rebar's first number, so its code is what sets it apart: GetItemData gives null for it,
// and a request to open on it must answer 0.
const STKPTR Unknown { 2000, L"rb9999", 0, 3 };

using addinfakes::AddinAccount;
using addinfakes::AddinContracts;
using addinfakes::AddinEngine;

// Instruments are told apart by VKCode alone; the rest of the key is not looked at.
class AddinQuotes : public quotetest::NullBaseQuoteDataSvc {
public:
    std::shared_ptr<Veko::BaseItemData> GetItemData(const STKPTR& key) override
    {
        // Null is how an instrument counts as unknown here. A default item instead would let the
        // bad-parameter test open a window on "rb9999".
        if (key.VKCode != Rebar.VKCode && key.VKCode != Crude.VKCode) return nullptr;
        auto item = std::make_shared<Veko::BaseItemData>();
        item->VKCode = key.VKCode;
        item->Name = key.VKCode == Rebar.VKCode ? L"螺纹2705" : L"原油2702";
        item->PriceRate = 1;
        return item;
    }
    // The key is ignored, so any instrument gets the same quote, bid 3404 and ask 3405, even Crude
    // with its order price of 71.5.
    std::int32_t CopyQuote(const STKPTR&, void* dst, std::uint32_t len) override
    {
        // A buffer too short for the whole record is left untouched and answered with 0; copying
        // anyway would write past its end.
        if (len < sizeof(Veko::DynItemData)) return 0;
        Veko::DynItemData quote;
        quote.Levels[0].BidPrice = 3404;
        quote.Levels[0].AskPrice = 3405;
        std::memcpy(dst, &quote, sizeof quote);
        return static_cast<std::int32_t>(sizeof quote);
    }
};

// The price is a Json value and not a string so that a test can pass null, a text that is no
// number, or a price off the tick through the same path.
Json::Value OrderParameters(const STKPTR& stock, const Json::Value& price)
{
    Json::Value parameters(Json::objectValue);
    parameters[L"stk"] = stock.ToJson();
    parameters[L"InitPrice"] = price;
    return parameters;
}

// Window 0 goes with a 1001, which has no window yet; a 1002 carries the handle that the 1001
// answered. The default mark of 100 is the one the accepted requests use.
VKTFunctionRecord Request(std::uint32_t window, std::int32_t command, int callerId, std::int32_t mark = 100)
{
    VKTFunctionRecord record;
    // Mark and caller number change places here against this function's own parameters. Both are
    // integers, so a swap would compile and show only as refused requests.
    Veko::Interface::WriteTradeRequest(record, window, command, mark, callerId, 7);
    return record;
}

// With inner set, the text is read from a child of the control: the price field is a control of
// its own whose edit lies one level down.
std::wstring ItemText(HWND dialog, int id, int inner = 0)
{
    // Zeroed first, so the result is a terminated, empty text even if nothing gets written; a text
    // longer than 255 characters comes back cut.
    wchar_t buffer[256] {};
    HWND item = GetDlgItem(dialog, id);
    if (inner) item = GetDlgItem(item, inner);
    GetWindowTextW(item, buffer, 256);
    return buffer;
}

// Both add-ins run over one stage and one log file. A test starts logged in, with no window made
// and with questions declining until it scripts an answer.
class TradeAddins : public testing::Test {
protected:
    TradeAddins()
    {
        // The members are already built when this body runs, so the stage and the four services
        // exist; the two add-ins are still empty handles and are made last, once the services are
        // registered.
        setenv("VEKO_HEADLESS", "1", 1);
        hl::SetUnattended(true);
        // Scripted answers and the list of shown boxes live outside the fixture. Clearing them at
        // both ends keeps one test's leftovers from answering or being counted in the next.
        platform::ClearDialogAnswers();
        stage.AddRegistry();
        stage.AddTheme();
        stage.theme->items[L"Font"][L"通用文字字体"] = { { L"字体", L"宋体" }, { L"大小", L"-12" } };
        stage.registry->RegisterAPI(config);
        stage.registry->RegisterAPI(engine);
        stage.registry->RegisterAPI(contracts);
        stage.registry->RegisterAPI(quotes);
        // Logged in is the starting state; the login tests replace the account with a null value
        // to log out.
        engine->SetActiveAccount(AddinAccount());
        // The process id and the test name keep test processes running side by side out of each
        // other's log. Despite its name m_log is the directory; the file in it is addin.log.
        m_log = std::filesystem::temp_directory_path() / ("vktrade_addins_" + std::to_string(::getpid()) + "_" +
                                                          testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left by an earlier run with the same process id would add its lines to the
        // counts the tests make.
        std::filesystem::remove_all(m_log);
        // 1534 and 2206 are the numbers a request must carry as its caller to be taken by the
        // futures and the foreign add-in respectively.
        future = Handle<TradeAddin>(new TradeAddin(FutureAddinName, 1534, L"期货下单", (m_log / "addin.log").wstring()));
        foreign = Handle<TradeAddin>(new TradeAddin(ForeignAddinName, 2206, L"外盘下单", (m_log / "addin.log").wstring()));
    }
    ~TradeAddins() override
    {
        // The windows are closed and the queue is emptied while the add-ins and services still
        // exist, so no message is left to reach a window whose add-in is gone.
        future->CloseWindow();
        foreign->CloseWindow();
        hl::PumpUntilIdle();
        platform::ClearDialogAnswers();
        // The overload with an error code reports a failed delete instead of throwing, and an
        // exception leaving a destructor would end the whole test run.
        std::error_code ignored;
        std::filesystem::remove_all(m_log, ignored);
    }

    // The record is taken by value so that a temporary can be passed and still have an address.
    // Posted work has run by the time this returns; a test that needs the state before that calls
    // InvokeFunction itself.
    static int Invoke(TradeAddin& addin, VKTFunctionRecord record, const Json::Value& parameters)
    {
        Json::Value result, extra;
        const int answer = addin.InvokeFunction(&record, parameters, result, extra);
        hl::PumpUntilIdle();
        return answer;
    }
    int OpenRebar(const Json::Value& price = Json::Value(L"3405"))
    {
        return Invoke(*future, Request(0, 1001, 1534), OrderParameters(Rebar, price));
    }
    // Delivers the command a real button would send to its parent. A confirmation is answered
    // during this call, so its answer must be scripted beforehand. Works on the futures window,
    // which must be open.
    void Click(int id)
    {
        const HWND window = future->Window()->m_hWnd;
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(window, id).value));
        hl::PumpUntilIdle();
    }
    // Reads the file afresh at each call, and gives an empty list when there is no file yet.
    std::vector<std::string> LogLines()
    {
        std::ifstream in(m_log / "addin.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Members are destroyed in reverse order, so the stage, declared first, outlives the services
    // and the add-ins that were registered in it or look things up through it.
    uitest::ContainerStage stage;
    Handle<TradeConfig> config { new TradeConfig(Json::Value(Json::objectValue)) };
    Handle<AddinEngine> engine { new AddinEngine };
    Handle<AddinContracts> contracts { new AddinContracts };
    Handle<AddinQuotes> quotes { new AddinQuotes };
    Handle<TradeAddin> future;
    Handle<TradeAddin> foreign;

private:
    std::filesystem::path m_log;
};

// Each record goes to the add-in named; only the foreign add-in's own open and hide take effect.
TEST_F(TradeAddins, OnlyTheAddinsOwnRecordsOpenAndHideItsWindow)
{
    const Json::Value crude = OrderParameters(Crude, Json::Value(L"71.5"));
    // Filled by the first row and used by the later ones, so the rows depend on their order: the
    // window must be open before a hide can be tried on it.
    int opened = 0;
    const struct {
        const char* what;
        TradeAddin* addin;
        std::int32_t command;
        int callerId;
        std::int32_t mark;
        // True sends the handle the open answered; false sends 4242, a handle that belongs to no
        // window of the add-in.
        bool withAnswer;
        bool answers;
        // Looks at the foreign window in each row, also in the one sent to the futures add-in,
        // where it is still visible from the row before.
        bool shownAfter;
    } cases[] = {
        { "1001 -2206-@ opens 外盘下单", foreign.get(), 1001, 2206, 100, false, true, true },
        { "the same record to the futures add-in", future.get(), 1001, 2206, 100, false, false, true },
        { "99 at byte 8", foreign.get(), 1002, 2206, 99, true, false, true },
        { "the item panel's 1003 -1535-@", foreign.get(), 1003, 1535, 100, true, false, true },
        { "1002 with another number", foreign.get(), 1002, 2206, 100, false, false, true },
        { "1002 with the answer hides it", foreign.get(), 1002, 2206, 100, true, true, false },
    };
    for (const auto& c : cases) {
        const std::uint32_t window = c.withAnswer ? std::uint32_t(opened) : 4242u;
        const int answer = Invoke(*c.addin, Request(c.command == 1001 ? 0 : window, c.command, c.callerId, c.mark),
                                  c.command == 1001 ? crude : Json::Value());
        EXPECT_EQ(answer != 0, c.answers) << c.what;
        // The answer to a 1001 is the window's handle, not just a yes, and the last row needs it
        // to be heard.
        if (c.command == 1001 && c.answers) opened = answer;
        ASSERT_NE(foreign->Window(), nullptr) << c.what;
        EXPECT_EQ(IsWindowVisible(foreign->Window()->m_hWnd) != FALSE, c.shownAfter) << c.what;
    }
    const HWND window = foreign->Window()->m_hWnd;
    // The handle travels as a 32-bit integer, so it is narrowed the same way before the
    // comparison.
    EXPECT_EQ(opened, int(std::uint32_t(window)));
    EXPECT_EQ(hl::FindWindowByText(L"外盘下单"), window);
    EXPECT_EQ(ItemText(window, Ids::Code), L"CL2702");
    EXPECT_EQ(ItemText(window, Ids::Name), L"原油2702");
    EXPECT_EQ(ItemText(window, Ids::Price, Ids::PriceEdit), L"71.5");
    // The record with caller 2206 must not make the futures add-in build a window, not even a
    // hidden one.
    EXPECT_EQ(future->Window(), nullptr);
    // Refused requests are logged as well: six rows give six lines, whichever of the two add-ins
    // they went to.
    EXPECT_EQ(LogLines().size(), std::size(cases)) << "one line per request";
    EXPECT_EQ(LogLines().front(), "VKTAddinForeign 1001 0 " + std::to_string(opened));
}

TEST_F(TradeAddins, BadParametersAnswerZeroAndMakeNoWindow)
{
    // Here "stk" holds the instrument's text form where a record is expected. The panels accept
    // such a text in their stored data; the add-ins do not.
    Json::Value notAnObject = OrderParameters(Rebar, Json::Value(L"3405"));
    notAnObject[L"stk"] = Rebar.ToText();
    // In turn: no parameters, an array in place of an object, the instrument as a text, and a
    // well-formed record whose code the quote data does not know.
    const Json::Value cases[] = { Json::Value(), Json::Value(Json::arrayValue), notAnObject,
                                  OrderParameters(Unknown, Json::Value(L"3405")) };
    for (const Json::Value& parameters : cases) {
        EXPECT_EQ(Invoke(*future, Request(0, 1001, 1534), parameters), 0);
        EXPECT_EQ(future->Window(), nullptr);
    }
    Json::Value result, extra;
    // A null record has to be answered with 0 before anything is read from it, even when the
    // parameters are good.
    EXPECT_EQ(future->InvokeFunction(nullptr, OrderParameters(Rebar, Json::Value(L"3405")), result, extra), 0);
    // Without the trade configuration there is no window to show.
    stage.registry->UnregisterAPI(config);
    EXPECT_EQ(OpenRebar(), 0);
    EXPECT_EQ(future->Window(), nullptr);
    stage.registry->RegisterAPI(config);
    // The same add-in opens once the configuration is back, so an earlier failure must not be
    // remembered.
    EXPECT_NE(OpenRebar(), 0);
}

TEST_F(TradeAddins, TheWindowStaysOneAndItsHandleStableWhileItLives)
{
    const int first = OpenRebar();
    ASSERT_NE(first, 0);
    EXPECT_NE(Invoke(*future, Request(std::uint32_t(first), 1002, 1534), Json::Value()), 0);
    EXPECT_FALSE(IsWindowVisible(future->Window()->m_hWnd));
    // Opening after a hide gives the old handle back: the window was hidden and kept, not
    // destroyed and rebuilt.
    EXPECT_EQ(OpenRebar(Json::Value(L"3406")), first);
    EXPECT_TRUE(IsWindowVisible(future->Window()->m_hWnd));
    EXPECT_EQ(future->Window()->PriceText(), L"3406");
    // Five levels a side, as the item panel's book.
    EXPECT_EQ(future->Window()->Book().SellRows().size(), 5u);
    EXPECT_EQ(future->Window()->Book().BuyRows().size(), 5u);

    // The quote lists' sequence: the hide, then the next order, before the UI thread runs.
    VKTFunctionRecord hide = Request(std::uint32_t(first), 1002, 1534);
    VKTFunctionRecord open = Request(0, 1001, 1534);
    Json::Value result, extra;
    // InvokeFunction is called directly because Invoke empties the queue after each call, which
    // would run the hide before the open and lose the case under test.
    EXPECT_NE(future->InvokeFunction(&hide, Json::Value(), result, extra), 0);
    EXPECT_EQ(future->InvokeFunction(&open, OrderParameters(Crude, Json::Value(L"71")), result, extra), first);
    hl::PumpUntilIdle();
    EXPECT_TRUE(IsWindowVisible(future->Window()->m_hWnd)) << "a hide posted before a showing leaves it";
    // The reused window takes on the new request's instrument along with its price, rb2705 giving
    // way to CL2702.
    EXPECT_EQ(future->Window()->Stock().VKCode, L"CL2702");

    // Closed by the user it hides; destroyed, the next request makes a new one.
    SendMessageW(future->Window()->m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(future->Window()->m_hWnd));
    // Destroying goes round the add-in's own hide, so the add-in has to notice it and drop its
    // pointer; Window() would otherwise hand out a dead window.
    DestroyWindow(future->Window()->m_hWnd);
    hl::PumpUntilIdle();
    EXPECT_EQ(future->Window(), nullptr);
    EXPECT_NE(OpenRebar(), 0);
    EXPECT_NE(future->Window(), nullptr);
}

// A 1002 from a worker posts the hide: the window is hidden once the UI thread runs.
TEST_F(TradeAddins, AWorkersHideIsPostedToTheWindow)
{
    const int opened = OpenRebar();
    ASSERT_NE(opened, 0);
    // Written by the worker and read after the join, which orders the two, so no lock is needed.
    int answer = 0;
    std::thread worker([&] {
        VKTFunctionRecord record = Request(std::uint32_t(opened), 1002, 1534);
        Json::Value result, extra;
        answer = future->InvokeFunction(&record, Json::Value(), result, extra);
    });
    // The join comes before the queue is run. Were the hide sent and not posted, the worker would
    // wait for this thread while this thread waits for the worker.
    worker.join();
    EXPECT_NE(answer, 0);
    EXPECT_TRUE(IsWindowVisible(future->Window()->m_hWnd));
    hl::PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(future->Window()->m_hWnd));
}

TEST_F(TradeAddins, TheLoginChecksNeedAConnectedAccountThatKnowsEveryInstrument)
{
    int opened = 0;
    // One check object serves both the tool and the service, so their answers cannot drift apart.
    // The callback stands in for opening the login window: it counts and ignores what to go on to.
    const auto check = std::make_shared<TradeLoginCheck>(engine, [&](std::function<void()>) { ++opened; });
    Handle<TradeLoginTool> tool(new TradeLoginTool(check));
    Handle<TradeLoginService> service(new TradeLoginService(check));
    EXPECT_EQ(tool->GetFullName(), L"Veko.TradeTool.LoginTool.1");
    EXPECT_EQ(service->GetFullName(), L"Veko.Platform.Service.TradeLogin.1");

    const struct {
        const char* what;
        bool connected;
        bool account;
        // An empty list answers false even when logged in: with nothing asked about, there is
        // nothing the account can be said to know.
        std::vector<STKPTR> instruments;
        bool can;
    } cases[] = {
        { "logged in", true, true, { Rebar }, true },
        { "both known", true, true, { Rebar, Crude }, true },
        { "one unknown", true, true, { Rebar, Unknown }, false },
        { "nothing asked", true, true, {}, false },
        { "not connected", false, true, { Rebar }, false },
        { "no active account", true, false, { Rebar }, false },
    };
    for (const auto& c : cases) {
        // Connection and account are set anew in each row, because the row before may have changed
        // either.
        engine->connected = c.connected;
        engine->SetActiveAccount(c.account ? AddinAccount() : Json::Value());
        EXPECT_EQ(tool->CheckLogin(c.instruments, 0, 0), c.can) << c.what;
        EXPECT_EQ(service->IsTradeLoggedIn(c.instruments, 0, 0), c.can) << c.what;
    }

    // Logged out, the prompt and the service open "交易登录"; logged in, a box names what the
    // account cannot trade, and nothing opens.
    tool->RequestLogin({ Rebar }, 0);
    service->ShowTradeLogin(0, 0, Json::Value());
    EXPECT_EQ(opened, 2);
    engine->SetActiveAccount(AddinAccount());
    tool->RequestLogin({ Rebar }, 0);
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
    tool->RequestLogin({ Rebar, Unknown }, 0);
    EXPECT_EQ(opened, 2);
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(L"rb9999"), std::wstring::npos) << platform::WideToUtf8(boxes[0].text);
    EXPECT_EQ(boxes[0].text.find(L"rb2705"), std::wstring::npos);
}

// A click that needed the login hands "交易登录" what it goes on to: the login's success runs it
// once the account knows the instruments (their list comes a moment after the login), a newer
// request replaces it, and an account that still does not know them after the wait gets the
// box instead. A login given up never runs it.
TEST_F(TradeAddins, ALoginAskedForByAClickGoesOnToItOnceTheAccountKnowsTheInstruments)
{
    // Time moves only through AdvanceClock, so the waits below are exact and cost no real time.
    const hl::HeldClock clock;
    std::function<void()> handed;
    int opened = 0;
    const auto check = std::make_shared<TradeLoginCheck>(engine, [&](std::function<void()> then) {
        ++opened;
        // Keeps what the login would go on to, so that the test can play the login's success
        // itself by calling it, at the moment it chooses.
        handed = std::move(then);
    });
    Handle<TradeLoginTool> tool(new TradeLoginTool(check));
    engine->SetActiveAccount(Json::Value());
    int first = 0, second = 0;
    tool->RequestLoginThen({ Rebar }, 0, [&] { ++first; });
    ASSERT_TRUE(handed);
    tool->RequestLoginThen({ Rebar }, 0, [&] { ++second; });
    EXPECT_EQ(opened, 2);

    // Logged in, the contract list not yet there: it waits, then goes on once.
    engine->SetActiveAccount(AddinAccount());
    // The account is there but the code is missing from its contracts, the state between a login
    // and the arrival of its list.
    engine->codes.erase(L"rb2705");
    handed();
    hl::AdvanceClock(1000);
    hl::PumpUntilIdle();
    EXPECT_EQ(second, 0);
    engine->codes.insert(L"rb2705");
    // The wait looks again at intervals: 200 ms after the list arrives is enough for the request
    // to go on.
    hl::AdvanceClock(200);
    hl::PumpUntilIdle();
    EXPECT_EQ(second, 1);
    hl::AdvanceClock(1000);
    hl::PumpUntilIdle();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0) << "the replaced request ran";
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());

    // An instrument the account never knows: the box after the wait, and nothing runs.
    engine->SetActiveAccount(Json::Value());
    tool->RequestLoginThen({ Unknown }, 0, [&] { ++first; });
    engine->SetActiveAccount(AddinAccount());
    handed();
    // Just past the end of the wait. Up to then the tool keeps looking, so no box could be
    // expected earlier.
    hl::AdvanceClock(TradeLoginTool::WaitForContractsMs + 200);
    hl::PumpUntilIdle();
    EXPECT_EQ(first, 0);
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(L"rb9999"), std::wstring::npos) << platform::WideToUtf8(boxes[0].text);

    // Dropped (the component's stop) before the account knows them: nothing runs later.
    engine->SetActiveAccount(Json::Value());
    tool->RequestLoginThen({ Unknown }, 0, [&] { ++first; });
    engine->SetActiveAccount(AddinAccount());
    handed();
    tool->DropWaiting();
    // The code becomes known after the drop, so a wait that was still alive would find it at its
    // next look and raise the count.
    engine->codes.insert(L"rb9999");
    hl::AdvanceClock(1000);
    hl::PumpUntilIdle();
    EXPECT_EQ(first, 0);
}

TEST_F(TradeAddins, BuyPlacesOneOrderAtTheShownPriceOnlyWhenConfirmed)
{
    ASSERT_NE(OpenRebar(), 0);
    // Unattended the confirmation declines.
    Click(Ids::Buy);
    EXPECT_TRUE(engine->sent.empty());

    platform::ScriptDialogAnswers({ { IDYES } });
    Click(Ids::Buy);
    ASSERT_EQ(engine->sent.size(), 1u);
    EXPECT_EQ(engine->names[0], L"InsertSmartOrder");
    const Json::Value& order = engine->sent[0];
    EXPECT_EQ(order[L"Contract"][L"ContractCode"], Json::Value(L"rb2705"));
    EXPECT_EQ(order[L"Direction"], Json::Value(L"0"));
    EXPECT_EQ(order[L"OffsetFlag"], Json::Value(L"0"));
    EXPECT_EQ(order[L"Volume"], Json::Value(1));
    EXPECT_EQ(order[L"LimitPrice"].asDouble(), 3405.0);

    // The book's price click sets the price; 卖出 and 平仓 go with it.
    SendMessageW(future->Window()->m_hWnd, FiveRangePriceMsg2, Ids::Book, reinterpret_cast<LPARAM>(L"3404"));
    EXPECT_EQ(future->Window()->PriceText(), L"3404");
    SendMessageW(future->Window()->m_hWnd, FiveRangePriceMsg2, Ids::Book, reinterpret_cast<LPARAM>(L"--"));
    EXPECT_EQ(future->Window()->PriceText(), L"3404");
    ::CheckRadioButton(future->Window()->m_hWnd, Ids::Open, Ids::Close, Ids::Close);
    // Clearing also empties the list of shown boxes, so the count below covers this one click and
    // not the two buys before it.
    platform::ClearDialogAnswers();
    // One answer per box, in the order they come: IDOK for the question about the missing
    // position, then IDYES for the order itself.
    platform::ScriptDialogAnswers({ { IDOK }, { IDYES } });
    Click(Ids::Sell);
    ASSERT_EQ(engine->sent.size(), 2u);
    EXPECT_EQ(engine->sent[1][L"Direction"], Json::Value(L"1"));
    EXPECT_EQ(engine->sent[1][L"OffsetFlag"], Json::Value(L"1"));
    EXPECT_EQ(engine->sent[1][L"LimitPrice"].asDouble(), 3404.0);
    // Without a position the close was questioned first, then confirmed.
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].text.find(L"平仓数超过可用持仓数"), std::wstring::npos);
    EXPECT_EQ(boxes[1].text, L"确认下单：rb2705 卖出 平仓 价格 3404 数量 1？");
}

TEST_F(TradeAddins, AnEmptyOrOffTickPriceSendsNothing)
{
    // Texts that are no finite price leave the field empty. 3405.5 is shown as given, and it is
    // the order that is refused, because it lies between two ticks.
    const struct {
        Json::Value initPrice;
        const wchar_t* shown;
    } cases[] = { { Json::Value(L"nan"), L"" }, { Json::Value(L"inf"), L"" }, { Json::Value(L"--"), L"" },
                  { Json::Value(), L"" }, { Json::Value(L"3405.5"), L"3405.5" } };
    for (const auto& c : cases) {
        ASSERT_NE(OpenRebar(c.initPrice), 0);
        EXPECT_EQ(future->Window()->PriceText(), c.shown);
        // Answers are ready for a question and a confirmation, so an empty list of orders proves
        // the price was refused, not that a box declined.
        platform::ScriptDialogAnswers({ { IDYES }, { IDYES } });
        Click(Ids::Buy);
        EXPECT_TRUE(engine->sent.empty()) << platform::WideToUtf8(c.shown);
        // Nothing used these answers, so they would still be waiting in the next row.
        platform::ClearDialogAnswers();
    }
}

}  // namespace
