// The trade stand-in's windows over the staged account component: "交易登录" typed into and
// clicked, the futures account created and logged in to the trade simulator on 127.0.0.1, the
// virtual account "期货户", and "模拟交易"'s order line and "撤单", every figure compared with
// the simulator's own record ("book tester").
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "../../../simulators/tests/push/spawned_vksim.h"
#include "../support/HoldsWithin.h"
#include "../support/KindBooks.h"
#include "../support/TradeSimAddress.h"
#include "StagedInstallation.h"
#include "StagedTradeAccounts.h"
#include "TradeDialogs.h"
#include "TradeStandIn.h"
#include "TradeWindows.h"
#include "market/live.h"
#include "market/model.h"
#include "market/universe.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/TextFormat.h"

namespace tradewindows_test {

using accounttest::HoldsWithin;
using Veko::Utility::Handle;
namespace Interface = Veko::Interface;
namespace Stand = Veko::TradeStandIn;

// 2027-01-05 10:00 in exchange milliseconds.
constexpr long long TradeMorning = 1799143200000;
constexpr const char* Code = "rb2701";

Json::Value J(const wchar_t* text) { return ParseJsonText(text); }
std::string Text(const Json::Value& v) { return WideToUtf8(JsonToFastText(v)); }

class TradeWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stagedtrade::LinkSimulatorTradeApi(installation.Root());
        sim = std::make_unique<simtest::SpawnedVksim>(std::vector<std::string> {
            "trade", "--clock", "manual", "--install-root", installation.Root().string(), "--account",
            "tester:739204:8", "--log-json", (installation.Root() / "requests.json").string() });
        ASSERT_TRUE(sim->Started());
        std::string ready;
        ASSERT_FALSE(accounttest::ReadTradeAddress(*sim, ready).empty()) << ready;
        simPort = ready.substr(12);
        Control("time " + std::to_string(TradeMorning));
        ASSERT_NO_FATAL_FAILURE(stagedtrade::LoadTradingAccounts(installation, entities, virtuals));
        engine = Handle<Stand::TradeEngine>(new Stand::TradeEngine());
        windows = std::make_unique<Stand::TradeWindows>(std::make_unique<Stand::TradeSession>(
            entities, virtuals, engine, (installation.Root() / "Cfg").wstring()));
        // The day's limits of the contract as the simulator's model has them.
        sim::market::MarketModel model(sim::market::DefaultUniverse(), 7);
        const auto contract = model.GetUniverse().FindContract(Code);
        ASSERT_TRUE(contract);
        const auto day = model.Day(Code, sim::market::MarketTradingDay(model, contract->market, TradeMorning));
        ASSERT_TRUE(day);
        upper = PriceText(day->upperLimit, contract->priceRate);
        lower = PriceText(day->lowerLimit, contract->priceRate);
    }
    void TearDown() override
    {
        windows.reset();
        if (entities) installation.Container().UnloadComponent(L"ZRAccount");
    }
    static std::wstring PriceText(int units, int rate)
    {
        return rate <= 1 ? std::to_wstring(units) : Utf8ToWide(std::to_string(double(units) / rate));
    }
    void Control(const std::string& line) { accounttest::ControlTradeSim(*sim, line); }
    Json::Value Book() { return accounttest::TradeSimBook(*sim, "tester"); }

    // A click at the middle of the control, as the user makes it.
    static void ClickItem(HWND dialog, int id)
    {
        RECT r {};
        GetWindowRect(GetDlgItem(dialog, id), &r);
        platform::headless::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        platform::headless::PumpUntilIdle();
    }
    static void TypeInto(HWND dialog, int id, const std::wstring& text)
    {
        ClickItem(dialog, id);
        SendDlgItemMessageW(dialog, id, EM_SETSEL, 0, -1);
        platform::headless::PressKey(VK_DELETE);
        platform::headless::TypeText(text);
        platform::headless::PumpUntilIdle();
    }
    static std::wstring ItemText(HWND dialog, int id)
    {
        wchar_t buffer[512] {};
        GetDlgItemTextW(dialog, id, buffer, 512);
        return buffer;
    }
    // Types the login and clicks "登录"; the trade window once it opened.
    HWND LogIn(const std::wstring& password)
    {
        const HWND login = windows->ShowTrade();
        EXPECT_EQ(login, windows->LoginWindow());
        if (!login) return {};
        platform::headless::PumpUntilIdle();
        TypeInto(login, Stand::LoginControls::Password, password);
        ClickItem(login, Stand::LoginControls::LogIn);
        return windows->TradeWindow();
    }
    // What the login window says after a login that opened no trade window.
    std::string LoginError()
    {
        const HWND login = windows->LoginWindow();
        return login ? WideToUtf8(ItemText(login, Stand::LoginControls::Error)) : std::string("no login window");
    }
    void Order(HWND trade, const std::wstring& price, const std::wstring& volume, int side)
    {
        TypeInto(trade, Stand::TradeControls::Code, Utf8ToWide(Code));
        TypeInto(trade, Stand::TradeControls::Price, price);
        TypeInto(trade, Stand::TradeControls::Volume, volume);
        ClickItem(trade, side);
    }
    // Moves the market clock until the condition holds, pumping the windows.
    bool Settles(const std::function<bool()>& condition)
    {
        return HoldsWithin([&] {
            platform::headless::PumpUntilIdle();
            now += 500;
            accounttest::ControlTradeSim(*sim, "time " + std::to_string(now));
            return condition();
        });
    }
    static double Number(const Json::Value& record, const wchar_t* key)
    {
        return record.isObject() && record[key].isString() ? WStringToDouble(record[key].asString()) : std::nan("");
    }
    static Json::Value FundOf(const Json::Value& fund)
    {
        return fund.isArray() ? (fund.size() > 1 ? fund[1u] : Json::Value()) : fund;
    }

    // The simulator killed and started again on its port without its books (`meanwhile` runs on
    // it first), and the terminal logged in again; the new trade window, or null.
    HWND RestartWithoutBooks(HWND trade, const std::function<void()>& meanwhile = {})
    {
        sim->Kill();
        sim = std::make_unique<simtest::SpawnedVksim>(std::vector<std::string> {
            "trade", "--clock", "manual", "--port", simPort, "--account", "tester:739204:8" });
        std::string ready;
        if (accounttest::ReadTradeAddress(*sim, ready).empty()) {
            ADD_FAILURE() << ready;
            return nullptr;
        }
        Control("time " + std::to_string(now));
        if (meanwhile) meanwhile();
        const auto entity = windows->Session().Entity();
        if (!HoldsWithin([&] { return entity->GetStatus()[L"ConnectStatus"] == Json::Value(L"Failed"); })) {
            ADD_FAILURE() << "the link was not lost";
            return nullptr;
        }
        SendMessageW(trade, WM_CLOSE, 0, 0);
        platform::headless::PumpUntilIdle();
        return LogIn(L"739204");
    }
    // The futures account's lots of the contract, long minus short.
    long long lots()
    {
        return accounttest::NetLots(windows->Session().Entity()->GetPositions(Json::Value()), 1, Utf8ToWide(Code).c_str());
    }
    // The lots "期货户"'s details hold, long minus short, of the contract.
    long long DetailLots()
    {
        long long lots = 0;
        for (const Json::Value& detail : windows->Session().Virtual()->GetPositionDetails(Json::Value())) {
            const Json::Value& key = detail[L"PositionKey"];
            if (key[L"63"] != Json::Value(Utf8ToWide(Code))) continue;
            lots += (key[L"112"] == Json::Value(L"0") ? 1 : -1) * detail[L"Volume"].asInt();
        }
        return lots;
    }
    // Every order of the book final, and the entity account, "期货户" and the book holding the
    // same lots; "期货户" lists every order of the book.
    bool BooksAgree(Json::Value& book)
    {
        book = Book();
        for (const Json::Value& o : book[L"orders"]) {
            const std::wstring status = o[L"156"].asString();
            if (status != L"3" && status != L"4" && status != L"5" && status != L"E") return false;
        }
        const long long broker = accounttest::NetLots(book[L"positions"], 0, Utf8ToWide(Code).c_str());
        const auto entity = windows->Session().Entity();
        return entity && accounttest::NetLots(entity->GetPositions(Json::Value()), 1, Utf8ToWide(Code).c_str()) == broker &&
               DetailLots() == broker && windows->Session().Orders().size() == book[L"orders"].size();
    }
    void ChooseOffset(HWND trade, bool open) { ClickItem(trade, open ? Stand::TradeControls::Open : Stand::TradeControls::Close); }
    // The insertions (6021) the simulator's request log holds.
    std::size_t InsertRequests() { return RequestsOf(6021); }
    // The requests of that function the simulator's request log holds.
    std::size_t RequestsOf(int function)
    {
        std::ifstream in(installation.Root() / "requests.json", std::ios::binary);
        const std::string type = "\"type\":" + std::to_string(function) + ",";
        std::size_t count = 0;
        for (std::string line; std::getline(in, line);) count += line.find(type) != std::string::npos;
        return count;
    }
    // The login file's members, with `change` applied (the simulator wrote it).
    void EditLoginFile(const std::function<void(Json::Value&)>& change)
    {
        const auto path = installation.Root() / "Cfg" / "TradeMidware" / "TradeLogin.json";
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        Json::Value document = ParseJsonText(Utf8ToWide(bytes).c_str());
        change(document);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << WideToUtf8(JsonToFastText(document));
    }

    frametest::StagedInstallation installation { "accounts_trade_windows", { "ZRAccount", "ZRData" } };
    std::unique_ptr<simtest::SpawnedVksim> sim;
    std::string simPort;
    Handle<Interface::EntityAccountMgrI> entities;
    Handle<Interface::VirtualAccountMgrI> virtuals;
    Handle<Stand::TradeEngine> engine;
    std::unique_ptr<Stand::TradeWindows> windows;
    std::wstring upper, lower;
    long long now { TradeMorning };
};

TEST_F(TradeWindowsTest, TheTypedLoginMakesTheFuturesAccountAndItsVirtualAccountAndTheLogoutKeepsTheVirtualOne)
{
    const HWND trade = LogIn(L"739204");
    ASSERT_TRUE(trade) << WideToUtf8(windows->LoginWindow() ? ItemText(windows->LoginWindow(), Stand::LoginControls::Error) : L"");
    EXPECT_FALSE(windows->LoginWindow());
    const auto entity = windows->Session().Entity();
    ASSERT_TRUE(entity);
    EXPECT_EQ(entity->GetStatus()[L"ConnectStatus"], Json::Value(L"OK"));
    // The virtual account "期货户" lists an entity account the manager holds.
    Json::Value futures;
    for (const Json::Value& id : virtuals->GetVirtualAccountIDs())
        if (id[L"Identity"] == Json::Value(L"期货户")) futures = id;
    ASSERT_TRUE(futures.isObject());
    EXPECT_EQ(futures[L"Generator"], Json::Value(L"UUID"));
    const auto account = virtuals->GetVirtualAccount(futures);
    ASSERT_TRUE(account);
    bool held = false;
    for (const Json::Value& id : account->GetEntityAccounts(Json::Value())) held |= bool(entities->GetEntityAccount(id));
    EXPECT_TRUE(held);
    Json::Value active;
    engine->GetActiveAccount(&active);
    EXPECT_EQ(active[L"EAccountID"], entity->GetAccountID());
    EXPECT_EQ(active[L"VAccountID"], futures);

    // Closing "模拟交易" logs out: no entity account, the virtual account stays.
    SendMessageW(trade, WM_CLOSE, 0, 0);
    platform::headless::PumpUntilIdle();
    EXPECT_FALSE(windows->TradeWindow());
    EXPECT_FALSE(windows->Session().LoggedIn());
    EXPECT_TRUE(HoldsWithin([&] { return entities->GetEntityAccountIDs().empty(); }));
    EXPECT_TRUE(virtuals->GetVirtualAccount(futures));
    engine->GetActiveAccount(&active);
    EXPECT_TRUE(active.isNull()) << Text(active);
}

TEST_F(TradeWindowsTest, ARefusedLoginShowsTheBrokersTextAndLeavesNoAccount)
{
    struct Row {
        const char* control;  // empty: none
        const wchar_t* password;
        const wchar_t* error;
    } rows[] = {
        { "", L"wrong", L"登录失败: 密码错误" },
        { "refuse-login -7 账户已冻结", L"739204", L"登录失败: 账户已冻结" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control);
        if (*row.control) Control(row.control);
        EXPECT_FALSE(LogIn(row.password));
        const HWND login = windows->LoginWindow();
        ASSERT_TRUE(login);
        EXPECT_EQ(ItemText(login, Stand::LoginControls::Account), L"tester") << "the login file's account";
        EXPECT_EQ(ItemText(login, Stand::LoginControls::Error), row.error)
            << WideToUtf8(ItemText(login, Stand::LoginControls::Error));
        EXPECT_TRUE(HoldsWithin([&] { return entities->GetEntityAccountIDs().empty(); }));
        DestroyWindow(login);
    }
}

TEST_F(TradeWindowsTest, ABuyAtTheUpperLimitFillsABuyAtTheLowerRestsAndItsCancellationFreesTheFunds)
{
    const HWND trade = LogIn(L"739204");
    ASSERT_TRUE(trade);
    const auto entity = windows->Session().Entity();
    ASSERT_TRUE(Settles([&] { return Number(FundOf(entity->GetFund(Json::Value(), Json::Value())), L"93") > 0; }));
    // The order line needs the contracts the login asks for; they may come after the fund.
    ASSERT_TRUE(Settles([&] { return entity->GetContracts(Json::Value(), Json::Value()).size() > 1; }));
    const double availableBefore = Number(FundOf(Book()[L"fund"]), L"93");

    Order(trade, upper, L"1", Stand::TradeControls::Buy);
    EXPECT_EQ(ItemText(trade, Stand::TradeControls::Error), L"");
    Json::Value book;
    ASSERT_TRUE(Settles([&] {
        book = Book();
        return book[L"trades"].size() == 1 &&
               accounttest::NetLots(entity->GetPositions(Json::Value()), 1, L"rb2701") == 1;
    })) << Text(book) << Text(entity->GetPositions(Json::Value()));
    EXPECT_EQ(accounttest::NetLots(book[L"positions"], 0, L"rb2701"), 1);
    // The margin the simulator holds, to the cent.
    EXPECT_TRUE(Settles([&] {
        return std::fabs(Number(FundOf(entity->GetFund(Json::Value(), Json::Value())), L"95") -
                         Number(FundOf(Book()[L"fund"]), L"95")) < 0.005;
    })) << Text(entity->GetFund(Json::Value(), Json::Value())) << Text(Book()[L"fund"]);

    Order(trade, lower, L"1", Stand::TradeControls::Buy);
    ASSERT_TRUE(Settles([&] {
        book = Book();
        return book[L"orders"].size() == 2 && book[L"orders"][1u][L"156"] != Json::Value(L"3");
    })) << Text(book);
    // The resting order selected in the list, and "撤单".
    const HWND orders = GetDlgItem(trade, Stand::TradeControls::Orders);
    ASSERT_TRUE(Settles([&] { return SendMessageW(orders, LB_GETCOUNT, 0, 0) == 2; }))
        << Text(windows->Session().Orders());
    int resting = -1;
    for (int i = 0; i < 2; ++i) {
        wchar_t line[256] {};
        SendMessageW(orders, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
        if (std::wstring(line).find(L"全部成交") == std::wstring::npos) resting = i;
    }
    ASSERT_GE(resting, 0);
    SendMessageW(orders, LB_SETCURSEL, resting, 0);
    ClickItem(trade, Stand::TradeControls::Cancel);
    EXPECT_EQ(ItemText(trade, Stand::TradeControls::Error), L"");
    ASSERT_TRUE(Settles([&] {
        book = Book();
        return book[L"orders"][1u][L"156"] == Json::Value(L"5");
    })) << Text(book);
    // Nothing stays frozen; the funds the simulator and the account hold agree to the cent.
    EXPECT_TRUE(Settles([&] {
        const Json::Value mine = FundOf(entity->GetFund(Json::Value(), Json::Value()));
        const Json::Value theirs = FundOf(Book()[L"fund"]);
        return Number(theirs, L"96") == 0 && std::fabs(Number(mine, L"93") - Number(theirs, L"93")) < 0.005;
    })) << Text(entity->GetFund(Json::Value(), Json::Value())) << Text(Book()[L"fund"]);
    EXPECT_LT(Number(FundOf(Book()[L"fund"]), L"93"), availableBefore) << "the filled lot holds margin";
    // Each of the simulator's orders stands once among the virtual account's, with its traded volume.
    ASSERT_TRUE(Settles([&] { return windows->Session().Orders().size() == book[L"orders"].size(); }))
        << Text(windows->Session().Orders());
    for (const Json::Value& o : book[L"orders"]) {
        int seen = 0;
        for (const Json::Value& mine : windows->Session().Orders())
            if (mine[L"OrderID"] == o[L"65"]) {
                ++seen;
                EXPECT_EQ(mine[L"VolumeTraded"].asInt(), WStringToInt(o[L"113"].asString())) << Text(mine);
            }
        EXPECT_EQ(seen, 1) << Text(o);
    }
}

TEST_F(TradeWindowsTest, BadOrderLinesAreRefusedBeforeAnythingIsSent)
{
    const HWND trade = LogIn(L"739204");
    ASSERT_TRUE(trade);
    struct Row {
        const wchar_t* price;
        const wchar_t* volume;
        const wchar_t* error;
    } rows[] = {
        { L"3500", L"0", L"数量无效" },   { L"3500", L"abc", L"数量无效" }, { L"3500", L"-1", L"数量无效" },
        { L"abc", L"1", L"价格无效" },    { L"-5", L"1", L"价格无效" },      { L"3500.5", L"1", L"价格不是最小变动价位的整数倍" },
    };
    ASSERT_TRUE(Settles([&] { return windows->Session().Entity()->GetContracts(Json::Value(), Json::Value()).size() > 1; }));
    for (const Row& row : rows) {
        Order(trade, row.price, row.volume, Stand::TradeControls::Buy);
        EXPECT_EQ(ItemText(trade, Stand::TradeControls::Error), row.error) << WideToUtf8(row.price) << " " << WideToUtf8(row.volume);
    }
    EXPECT_EQ(Book()[L"orders"].size(), 0u);
}

// A broker restarted without its books while another client of the same user traded on it first:
// its book after the login again holds an order "1" of that client, below the numbers "期货户"
// holds for the day. That is the sign its book went back: none of it is merged into the held
// orders, and the details come down to the broker's positions, as the futures account's.
TEST_F(TradeWindowsTest, ABrokerWhoseNumbersWentBackIsFollowedAndItsBookMergedIntoNoHeldOrder)
{
    HWND trade = LogIn(L"739204");
    ASSERT_TRUE(trade);
    ASSERT_TRUE(Settles([&] { return windows->Session().Entity()->GetContracts(Json::Value(), Json::Value()).size() > 1; }));
    Json::Value book;
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(windows->Session().PlaceOrder(Stand::OrderLine { Utf8ToWide(Code), upper, L"1", true, true }), L"");
        ASSERT_TRUE(Settles([&] { return BooksAgree(book) && DetailLots() == i; })) << Text(book);
    }

    trade = RestartWithoutBooks(trade, [&] {
        Control(R"(place tester {"54": "SHFE", "63": ")" + std::string(Code) + R"(", "112": "0", "117": "0", "130": "2", "129": ")" +
                WideToUtf8(upper) + R"("})");
    });
    ASSERT_TRUE(trade);
    ASSERT_TRUE(Settles([&] {
        book = Book();
        return book[L"orders"].size() == 1 && lots() == 2 &&
               accounttest::NetLots(book[L"positions"], 0, Utf8ToWide(Code).c_str()) == 2 && DetailLots() == 2;
    })) << Text(book) << " details " << DetailLots();
    // The held orders stay as they were, each told to be of the book that went back; the
    // client's order "1" of 2 lots was booked on none of them.
    const auto orders = windows->Session().Virtual()->GetOrders(Json::Value());
    ASSERT_EQ(orders.size(), 3u);
    for (const Json::Value& o : orders) {
        EXPECT_EQ(o[L"VolumeTraded"], Json::Value(1)) << Text(o);
        EXPECT_EQ(o[L"BrokerBookGone"], Json::Value(true)) << Text(o);
    }
}

// A working close the broker lost with its book (restarted without it) ends when the user cancels
// it and the broker, refusing the cancel, does not list it either: cancelled, the refusal shown,
// its frozen lot freed, nothing booked. A cancel refused while the broker holds the order leaves
// it working.
TEST_F(TradeWindowsTest, AWorkingOrderTheBrokerLostEndsAtItsRefusedCancelAndBooksNothing)
{
    HWND trade = LogIn(L"739204");
    ASSERT_TRUE(trade);
    ASSERT_TRUE(Settles([&] { return windows->Session().Entity()->GetContracts(Json::Value(), Json::Value()).size() > 1; }));
    Json::Value book;
    ASSERT_EQ(windows->Session().PlaceOrder(Stand::OrderLine { Utf8ToWide(Code), upper, L"1", true, true }), L"");
    ASSERT_TRUE(Settles([&] { return BooksAgree(book) && DetailLots() == 1; })) << Text(book);
    // A close of the lot that rests at the upper limit, holding the lot frozen.
    ASSERT_EQ(windows->Session().PlaceOrder(Stand::OrderLine { Utf8ToWide(Code), upper, L"1", false, false }), L"");
    const auto held = [&](const wchar_t* id) {
        for (const Json::Value& o : windows->Session().Orders())
            if (o[L"OrderID"] == Json::Value(id)) return o;
        return Json::Value();
    };
    const auto frozen = [&] {
        int lots = 0;
        for (const Json::Value& d : windows->Session().Virtual()->GetPositionDetails(Json::Value())) lots += d[L"VolumeFrozenByOrder"].asInt();
        return lots;
    };
    ASSERT_TRUE(Settles([&] {
        book = Book();
        return book[L"orders"].size() == 2 && book[L"orders"][1u][L"156"] == Json::Value(L"1") && frozen() == 1;
    })) << Text(book) << Text(windows->Session().Orders());
    const auto cancelResting = [&](HWND window) {
        const HWND list = GetDlgItem(window, Stand::TradeControls::Orders);
        int resting = -1;
        HoldsWithin([&] {
            platform::headless::PumpUntilIdle();
            for (int i = 0; i < SendMessageW(list, LB_GETCOUNT, 0, 0); ++i) {
                wchar_t line[256] {};
                SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
                if (std::wstring(line).find(L"未成交") != std::wstring::npos) resting = i;
            }
            return resting >= 0;
        });
        ASSERT_GE(resting, 0);
        SendMessageW(list, LB_SETCURSEL, resting, 0);
        ClickItem(window, Stand::TradeControls::Cancel);
    };

    // Refused while the broker holds it: the refusal shows, the order works on once the book
    // asked after the refusal came (an order placed and cancelled behind it).
    Control("reject-cancel 1");
    const std::size_t queries = RequestsOf(6019);
    ASSERT_NO_FATAL_FAILURE(cancelResting(trade));
    ASSERT_TRUE(Settles([&] { return ItemText(trade, Stand::TradeControls::Error) == L"撤单被拒绝" && RequestsOf(6019) > queries; }))
        << WideToUtf8(ItemText(trade, Stand::TradeControls::Error));
    ASSERT_EQ(windows->Session().PlaceOrder(Stand::OrderLine { Utf8ToWide(Code), lower, L"1", true, true }), L"");
    ASSERT_TRUE(Settles([&] { return Book()[L"orders"].size() == 3 && held(L"3").isObject(); })) << Text(Book());
    ASSERT_EQ(windows->Session().CancelOrder(L"3"), L"");
    ASSERT_TRUE(Settles([&] { return Book()[L"orders"][2u][L"156"] == Json::Value(L"5") && JsonGetBool(held(L"3"), L"OrderEnded", false); }));
    EXPECT_FALSE(JsonGetBool(held(L"2"), L"OrderEnded", false)) << Text(held(L"2"));
    EXPECT_EQ(frozen(), 1);
    EXPECT_EQ(Book()[L"orders"][1u][L"156"], Json::Value(L"1"));

    // The broker restarted without its books: the held close still works and holds its lot.
    trade = RestartWithoutBooks(trade);
    ASSERT_TRUE(trade);
    ASSERT_TRUE(Settles([&] { return JsonGetBool(held(L"1"), L"BrokerBookGone", false); })) << Text(windows->Session().Orders());
    EXPECT_FALSE(JsonGetBool(held(L"2"), L"OrderEnded", false));
    EXPECT_EQ(frozen(), 1);
    ASSERT_NO_FATAL_FAILURE(cancelResting(trade));
    ASSERT_TRUE(Settles([&] {
        return ItemText(trade, Stand::TradeControls::Error) == L"委托不存在" && JsonGetBool(held(L"2"), L"OrderEnded", false) &&
               DetailLots() == 0;
    })) << WideToUtf8(ItemText(trade, Stand::TradeControls::Error)) << Text(windows->Session().Orders()) << " details " << DetailLots();
    const Json::Value lost = held(L"2");
    EXPECT_EQ(lost[L"OrderStatus"], Json::Value(L"Canceled"));
    EXPECT_EQ(lost[L"VolumeTraded"], Json::Value(0)) << "nothing booked on it";
    EXPECT_EQ(frozen(), 0);
    EXPECT_EQ(held(L"1")[L"VolumeTraded"], Json::Value(1));
    // The broker's book, where nothing was sent but the cancel: no order, no position, and both
    // accounts on it.
    book = Book();
    EXPECT_EQ(book[L"orders"].size(), 0u) << Text(book);
    EXPECT_EQ(accounttest::NetLots(book[L"positions"], 0, Utf8ToWide(Code).c_str()), 0);
    EXPECT_EQ(lots(), 0);
}

}  // namespace tradewindows_test

namespace tradewindows_test {

// The login file as the simulator wrote it, then broken in the ways a user's installation is.
TEST_F(TradeWindowsTest, AMissingOrDamagedLoginFileOrNoServerIsSaidAndLeavesNoAccount)
{
    const auto file = installation.Root() / "Cfg" / "TradeMidware" / "TradeLogin.json";
    std::ifstream in(file);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    struct Row {
        const char* name;
        std::string body;  // empty: no file
        const wchar_t* error;
    } rows[] = {
        { "missing", "", L"找不到交易登录配置 TradeLogin.json" },
        { "damaged", "{\"SvrAddr\": ", L"交易登录配置 TradeLogin.json 已损坏" },
        // A port nothing listens on: the simulator's own, closed below.
        { "no server", "", L"" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(file);
        if (std::string(row.name) == "no server") {
            Json::Value login = ParseJsonText(Utf8ToWide(written));
            sim.reset();
            std::ofstream(file) << WideToUtf8(JsonToFastText(login));
        } else if (!row.body.empty()) {
            std::ofstream(file) << row.body;
        }
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(LogIn(L"739204"));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
        const HWND login = windows->LoginWindow();
        ASSERT_TRUE(login);
        const std::wstring error = ItemText(login, Stand::LoginControls::Error);
        if (*row.error)
            EXPECT_EQ(error, row.error);
        else
            EXPECT_TRUE(error == L"连接交易服务器超时" || error.rfind(L"登录失败", 0) == 0) << WideToUtf8(error);
        EXPECT_TRUE(entities->GetEntityAccountIDs().empty());
        DestroyWindow(login);
    }
}

// The password reaches no file of the installation: logs, dumps, settings.
TEST_F(TradeWindowsTest, ThePasswordIsWrittenNowhereInTheInstallation)
{
    ASSERT_TRUE(LogIn(L"739204"));
    windows.reset();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(installation.Root())) {
        if (!entry.is_regular_file() || entry.is_symlink()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find("739204"), std::string::npos) << entry.path();
        EXPECT_EQ(bytes.find(std::string("7\0" "3\0" "9\0" "2\0" "0\0" "4\0", 12)), std::string::npos) << entry.path();
    }
}

// Closes typed over lots of several opening orders, also a close typed before its opening fill
// came (the broker answering late): after every step the broker, the entity account and
// "期货户"'s details hold the same lots, and at the end none.
TEST_F(TradeWindowsTest, ClosesTypedOverTheLotsOfSeveralOpensLeaveTheFuturesAccountAsTheBroker)
{
    const HWND trade = LogIn(L"739204");
    ASSERT_TRUE(trade);
    ASSERT_TRUE(Settles([&] { return windows->Session().Entity()->GetContracts(Json::Value(), Json::Value()).size() > 1; }));
    const struct {
        const wchar_t* volume;
        bool open;
    } steps[] = { { L"1", true }, { L"2", true }, { L"3", false } };
    Json::Value book;
    Json::ArrayIndex sent = 0;
    for (const auto& step : steps) {
        ChooseOffset(trade, step.open);
        Order(trade, step.open ? upper : lower, step.volume, step.open ? Stand::TradeControls::Buy : Stand::TradeControls::Sell);
        EXPECT_EQ(ItemText(trade, Stand::TradeControls::Error), L"") << WideToUtf8(ItemText(trade, Stand::TradeControls::Error));
        // Each step's order in the book and filled, not only the books agreeing on the last step's.
        ++sent;
        ASSERT_TRUE(Settles([&] { return BooksAgree(book) && book[L"orders"].size() == sent && book[L"trades"].size() == sent; }))
            << Text(book) << " details " << DetailLots();
    }
    EXPECT_EQ(accounttest::NetLots(book[L"positions"], 0, Utf8ToWide(Code).c_str()), 0) << Text(book);

    // The broker's answers 800 ms late: the close goes while its open is still unanswered.
    Control("delay 800");
    ChooseOffset(trade, true);
    Order(trade, upper, L"3", Stand::TradeControls::Buy);
    ChooseOffset(trade, false);
    Order(trade, lower, L"3", Stand::TradeControls::Sell);
    ASSERT_TRUE(Settles([&] { return BooksAgree(book) && book[L"orders"].size() == 5; })) << Text(book) << " details " << DetailLots();
    Control("delay 0");
    EXPECT_EQ(DetailLots(), accounttest::NetLots(book[L"positions"], 0, Utf8ToWide(Code).c_str()));
}

// A dropped link: orders typed into "模拟交易" are refused with the account's state in the text,
// none reaches the simulator and none is filed; after the login again the window lists exactly
// the book's orders.
TEST_F(TradeWindowsTest, OrdersTypedOnADroppedLinkAreRefusedAndFiledNowhere)
{
    HWND trade = LogIn(L"739204");
    ASSERT_TRUE(trade);
    ASSERT_TRUE(Settles([&] { return windows->Session().Entity()->GetContracts(Json::Value(), Json::Value()).size() > 1; }));
    Order(trade, upper, L"1", Stand::TradeControls::Buy);
    Json::Value book;
    ASSERT_TRUE(Settles([&] { return BooksAgree(book) && book[L"orders"].size() == 1; })) << Text(book);

    Control("drop tester");
    const auto entity = windows->Session().Entity();
    ASSERT_TRUE(HoldsWithin([&] { return entity->GetStatus()[L"ConnectStatus"] == Json::Value(L"Failed"); }));
    const auto futures = windows->Session().Virtual();
    const std::size_t filed = futures->GetOrders(Json::Value()).size();
    for (const wchar_t* volume : { L"1", L"2" }) {
        Order(trade, upper, volume, Stand::TradeControls::Buy);
        EXPECT_EQ(ItemText(trade, Stand::TradeControls::Error), L"交易未连接（Failed），请重新登录");
    }
    EXPECT_EQ(Book()[L"orders"].size(), 1u);
    EXPECT_EQ(futures->GetOrders(Json::Value()).size(), filed);
    EXPECT_EQ(InsertRequests(), 1u) << "no 6021 reached the simulator";

    SendMessageW(trade, WM_CLOSE, 0, 0);
    platform::headless::PumpUntilIdle();
    trade = LogIn(L"739204");
    ASSERT_TRUE(trade);
    ASSERT_TRUE(Settles([&] { return BooksAgree(book); })) << Text(book) << Text(windows->Session().Orders());
    EXPECT_EQ(SendDlgItemMessageW(trade, Stand::TradeControls::Orders, LB_GETCOUNT, 0, 0), 1);
}

// A server that stops in the middle of an answer: within the account's answer deadline the
// account is "Failed"; after the next login the order the broker took is the account's, and
// every figure agrees with the book again.
TEST_F(TradeWindowsTest, AnAnswerStalledInItsMiddleFailsTheLinkWithinTheDeadline)
{
    EditLoginFile([](Json::Value& login) { login[L"AnswerTimeout"] = 1500; });
    HWND trade = LogIn(L"739204");
    ASSERT_TRUE(trade);
    ASSERT_TRUE(Settles([&] { return windows->Session().Entity()->GetContracts(Json::Value(), Json::Value()).size() > 1; }));
    const auto entity = windows->Session().Entity();
    Control("stall-next 30000");
    Order(trade, upper, L"1", Stand::TradeControls::Buy);
    EXPECT_EQ(ItemText(trade, Stand::TradeControls::Error), L"");
    // The simulator's clock stands still: only the account's own deadline ends the wait.
    EXPECT_TRUE(HoldsWithin([&] {
        platform::headless::PumpUntilIdle();
        return entity->GetStatus()[L"ConnectStatus"] == Json::Value(L"Failed");
    }, std::chrono::seconds(15)));
    EXPECT_EQ(Book()[L"orders"].size(), 1u) << "the broker took the order";

    SendMessageW(trade, WM_CLOSE, 0, 0);
    platform::headless::PumpUntilIdle();
    trade = LogIn(L"739204");
    ASSERT_TRUE(trade);
    Json::Value book;
    ASSERT_TRUE(Settles([&] { return BooksAgree(book) && book[L"trades"].size() == 1; }))
        << Text(book) << " details " << DetailLots() << " orders " << Text(windows->Session().Orders());
}

// Fund answers with figures no account can hold keep the last good figures in "模拟交易" and in
// the account.
TEST_F(TradeWindowsTest, AFundAnswerWithFiguresNoAccountHoldsKeepsTheLastGoodFund)
{
    const HWND trade = LogIn(L"739204");
    ASSERT_TRUE(trade);
    const auto entity = windows->Session().Entity();
    ASSERT_TRUE(Settles([&] {
        return Number(FundOf(entity->GetFund(Json::Value(), Json::Value())), L"93") > 0 &&
               !ItemText(trade, Stand::TradeControls::Available).empty();
    }));
    const std::wstring available = ItemText(trade, Stand::TradeControls::Available);
    const Json::Value good = FundOf(entity->GetFund(Json::Value(), Json::Value()));
    for (const char* figure : { R"("93":"1e308")", R"("93":"nan")", R"("95":"-100")" }) {
        SCOPED_TRACE(figure);
        Control(std::string(R"(inject tester [{"1":"0","3":"6012","6":"1","7":"1"},{"57":"1000",)") + figure + "}]");
        // A trade-account answer behind it says when the fund answer was handled.
        Control(R"(inject tester [{"1":"0","3":"6040","6":"1","7":"1"},{"52":"marker"}])");
        EXPECT_TRUE(HoldsWithin([&] {
            return Text(entity->GetData(Json::Value(L"TradeAccount"), Json::Value())).find("marker") != std::string::npos;
        }));
        platform::headless::PumpUntilIdle();
        EXPECT_EQ(FundOf(entity->GetFund(Json::Value(), Json::Value()))[L"93"], good[L"93"]);
        EXPECT_EQ(ItemText(trade, Stand::TradeControls::Available), available);
        Control(R"(inject tester [{"1":"0","3":"6040","6":"0","7":"0"}])");
    }
}

// What the heap holds after a trading day: 1,000 orders through one account (half filled, half
// resting and cancelled), and 100 drops each with a login again, keep no more than what the
// account must keep of them. The heap in use (malloc's count of held bytes) is read after a first
// round, typed into the window, that grows the threads' pools and the books' buffers; the day's
// orders then go the road behind the window's buttons, whose list would redraw every order at
// every click.
TEST_F(TradeWindowsTest, ADayOfOrdersAndLoginsKeepsOnlyWhatTheBooksHold)
{
    HWND trade = LogIn(L"739204");
    ASSERT_TRUE(trade);
    ASSERT_TRUE(Settles([&] { return windows->Session().Entity()->GetContracts(Json::Value(), Json::Value()).size() > 1; }));
    Json::Value book;
    // The test's own copy of the broker's book is not the terminal's.
    const auto heap = [&book] {
        book = Json::Value();
        return static_cast<long long>(mallinfo2().uordblks);
    };
    // What stays is the least the heap comes down to: a save in flight holds a second copy of
    // the account for a moment, and the database its last one as it is until its file is written.
    const auto heldAbove = [&heap](long long from, long long bound) {
        long long least = std::numeric_limits<long long>::max();
        HoldsWithin([&] {
            platform::headless::PumpUntilIdle();
            least = std::min(least, heap() - from);
            return least <= bound;
        });
        return least;
    };
    std::size_t placed = 0;
    const auto trading = [&](int orders, bool typed) {
        // A buy that fills, a buy that rests, a close of the filled lot, a sell that rests: the
        // position stays flat and the funds last the day.
        for (int i = 0; i < orders; ++i) {
            const int step = i % 4;
            const std::wstring price = step == 0 || step == 3 ? upper : lower;
            const bool buy = step < 2;
            if (typed) {
                ChooseOffset(trade, step != 2);
                Order(trade, price, L"1", buy ? Stand::TradeControls::Buy : Stand::TradeControls::Sell);
            } else {
                Stand::OrderLine line { Utf8ToWide(Code), price, L"1", step != 2, buy };
                ASSERT_EQ(windows->Session().PlaceOrder(line), L"") << i;
            }
            ++placed;
            if (i % 50 != 49) continue;
            ASSERT_TRUE(Settles([&] {
                book = Book();
                if (book[L"orders"].size() != placed) return false;
                for (const Json::Value& o : book[L"orders"])
                    if (o[L"156"] == Json::Value(L"1")) windows->Session().CancelOrder(o[L"65"].asString());
                return BooksAgree(book);
            })) << Text(book) << " placed " << placed;
        }
    };
    ASSERT_NO_FATAL_FAILURE(trading(100, true));
    // The logins first, while the window's lists are short.
    const long long beforeLogins = heap();
    for (int drop = 0; drop < 100; ++drop) {
        Control("drop tester");
        const auto entity = windows->Session().Entity();
        ASSERT_TRUE(HoldsWithin([&] { return entity->GetStatus()[L"ConnectStatus"] == Json::Value(L"Failed"); }));
        SendMessageW(trade, WM_CLOSE, 0, 0);
        platform::headless::PumpUntilIdle();
        trade = LogIn(L"739204");
        ASSERT_TRUE(trade) << drop << ": " << LoginError();
    }
    ASSERT_TRUE(Settles([&] {
        book = Book();
        return BooksAgree(book);
    })) << Text(book);
    const long long afterLogins = heldAbove(beforeLogins, 20LL << 20);
    RecordProperty("held_after_logins", std::to_string(afterLogins));
    EXPECT_LE(afterLogins, 20LL << 20) << afterLogins / 100 << " bytes a login";

    const long long start = heap();
    ASSERT_NO_FATAL_FAILURE(trading(1000, false));
    // An order's records as the futures account and "期货户" keep them (JSON whose member names
    // are shared, the books' fixed records of 2640 and 3152 bytes), with the database's saved
    // copies packed once written, come to 10 to 13 KB: the bound is 20 KB an order.
    const long long afterOrders = heldAbove(start, 20LL << 20);
    RecordProperty("held_after_orders", std::to_string(afterOrders));
    EXPECT_LE(afterOrders, 20LL << 20) << afterOrders / 1000 << " bytes an order";
}

// The broker killed while orders are on their way and restarted on its port with its books, 100
// times: after each login again the futures account and "期货户" hold the book's lots, and
// "期货户" lists each of the book's orders once (none lost, none doubled).
TEST_F(TradeWindowsTest, ABrokerKilledAndRestartedWithItsBooksLeavesBothAccountsOnThem)
{
    const std::string state = (installation.Root() / "broker.state").string();
    const auto restart = [&] {
        sim->Kill();
        sim = std::make_unique<simtest::SpawnedVksim>(std::vector<std::string> {
            "trade", "--clock", "manual", "--port", simPort, "--account", "tester:739204:8", "--state", state,
            "--log-json", (installation.Root() / "requests.json").string() });
        std::string ready;
        ASSERT_FALSE(accounttest::ReadTradeAddress(*sim, ready).empty()) << ready;
        Control("time " + std::to_string(now));
    };
    // Its books kept from the start.
    ASSERT_NO_FATAL_FAILURE(restart());
    HWND trade = LogIn(L"739204");
    ASSERT_TRUE(trade);
    ASSERT_TRUE(Settles([&] { return windows->Session().Entity()->GetContracts(Json::Value(), Json::Value()).size() > 1; }));
    std::mt19937 random(20270102);
    Json::Value book;
    int placed = 0;
    int waited = 0;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // A buy that fills, a buy that rests, a close of the filled lot, a sell that rests.
        const std::size_t filed = windows->Session().Orders().size();
        // A kill can take the buy that fills with it: a close with no lot to close is refused, and
        // nothing of it is ever filed.
        const bool closable = accounttest::NetLots(Book()[L"positions"], 0, Utf8ToWide(Code).c_str()) > 0;
        bool takeable = false;
        const int orders = 1 + int(random() % 3);
        for (int i = 0; i < orders; ++i, ++placed) {
            const int step = placed % 4;
            Stand::OrderLine line { Utf8ToWide(Code), step == 0 || step == 3 ? upper : lower, L"1", step != 2, step < 2 };
            ASSERT_EQ(windows->Session().PlaceOrder(line), L"");
            takeable = takeable || step != 2 || closable;
        }
        // Killed with the orders on their way, or once the broker answered one of them.
        if (random() % 2 && takeable) {
            ASSERT_TRUE(HoldsWithin([&] { return windows->Session().Orders().size() > filed; }))
                << Text(Book()) << " orders " << Text(windows->Session().Orders());
            ++waited;
        }
        ASSERT_NO_FATAL_FAILURE(restart());
        const auto entity = windows->Session().Entity();
        ASSERT_TRUE(HoldsWithin([&] { return entity->GetStatus()[L"ConnectStatus"] == Json::Value(L"Failed"); }));
        SendMessageW(trade, WM_CLOSE, 0, 0);
        platform::headless::PumpUntilIdle();
        trade = LogIn(L"739204");
        ASSERT_TRUE(trade) << LoginError();
        ASSERT_TRUE(Settles([&] {
            book = Book();
            for (const Json::Value& o : book[L"orders"])
                if (o[L"156"] == Json::Value(L"1")) windows->Session().CancelOrder(o[L"65"].asString());
            // The next round's orders need the contracts the login asks for again.
            return BooksAgree(book) && windows->Session().Entity()->GetContracts(Json::Value(), Json::Value()).size() > 1;
        })) << Text(book) << " entity " << accounttest::NetLots(windows->Session().Entity()->GetPositions(Json::Value()), 1, Utf8ToWide(Code).c_str())
            << " details " << DetailLots() << " orders " << windows->Session().Orders().size();
        // The lost orders are the ones the broker never took: the book only grows.
        std::set<std::wstring> numbers;
        for (const Json::Value& o : book[L"orders"]) EXPECT_TRUE(numbers.insert(o[L"65"].asString()).second);
    }
    EXPECT_GE(book[L"orders"].size(), std::size_t(waited));
}

// A broker restarted without its books (they really went back): after the login again the
// details of "期货户" come down to the broker's positions, and the broker's new order "1" is a new
// order of "期货户", not the old order "1" with its fill.
TEST_F(TradeWindowsTest, ABrokerThatLostItsBooksIsFollowedAndItsReusedOrderNumberIsANewOrder)
{
    HWND trade = LogIn(L"739204");
    ASSERT_TRUE(trade);
    ASSERT_TRUE(Settles([&] { return windows->Session().Entity()->GetContracts(Json::Value(), Json::Value()).size() > 1; }));
    Order(trade, upper, L"1", Stand::TradeControls::Buy);
    Json::Value book;
    ASSERT_TRUE(Settles([&] { return BooksAgree(book) && DetailLots() == 1; })) << Text(book);
    const std::wstring first = book[L"orders"][0u][L"65"].asString();

    trade = RestartWithoutBooks(trade);
    ASSERT_TRUE(trade);
    // The order line needs the contracts the login asks for again.
    ASSERT_TRUE(Settles([&] {
        return lots() == 0 && DetailLots() == 0 && windows->Session().Entity()->GetContracts(Json::Value(), Json::Value()).size() > 1;
    })) << DetailLots();

    Order(trade, lower, L"1", Stand::TradeControls::Buy);
    ASSERT_TRUE(Settles([&] { return Book()[L"orders"].size() == 1 && DetailLots() == lots(); }))
        << WideToUtf8(ItemText(trade, Stand::TradeControls::Error)) << Text(Book());
    book = Book();
    ASSERT_EQ(book[L"orders"][0u][L"65"].asString(), first) << "the broker numbers from 1 again";
    ASSERT_TRUE(Settles([&] {
        for (const Json::Value& o : windows->Session().Virtual()->GetOrders(Json::Value()))
            if (o[L"OrderID"] == Json::Value(first))
                return Number(o[L"OrderData"], L"129") == WStringToDouble(lower) && o[L"VolumeTraded"].asInt() == 0;
        return false;
    })) << Text(windows->Session().Orders());
    EXPECT_EQ(DetailLots(), 0);
}

}  // namespace tradewindows_test
