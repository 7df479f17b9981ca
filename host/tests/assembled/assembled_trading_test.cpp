// Trading end to end in the staged host: the quote simulator with its trade simulator beside it
// (`--trade-port`), the shipped tree with the trade stand-in VKTrade, and the probe
// playing the user of "交易登录" and "模拟交易" (probe/trade_player.h). Every figure is held
// against the simulator's own record of the account, "book tester".
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "../../../accounts/tests/support/StockUniverse.h"
#include "AssembledHost.h"
#include "market/live.h"
#include "market/option_chain.h"
#include "sdk/util/JsonConvert.h"

namespace {

using namespace assembledhost;

const char* const TradeCode = "rb2705";

double Real(const Json::Value& record, const wchar_t* key)
{
    const Json::Value& value = record.isObject() ? record[key] : Json::Value::null;
    if (value.isString()) return std::wcstod(value.asString().c_str(), nullptr);
    return value.isDouble() || value.isIntegral() ? value.asDouble() : std::nan("");
}

int Whole(const Json::Value& record, const wchar_t* key)
{
    const double value = Real(record, key);
    return std::isnan(value) ? -1 : int(std::lround(value));
}

std::string Show(const Json::Value& value) { return platform::WideToUtf8(JsonToFastText(value)); }

// A fund answer is [header, record] or the record.
Json::Value FundRecord(const Json::Value& fund)
{
    return fund.isArray() ? (fund.size() > 1 ? fund[1u] : Json::Value()) : fund;
}

// Records of an answer without its header (the records that carry the key).
std::vector<Json::Value> Records(const Json::Value& answer, const wchar_t* key)
{
    std::vector<Json::Value> records;
    if (!answer.isArray()) return records;
    for (const Json::Value& record : answer)
        if (record.isObject() && record.isMember(key)) records.push_back(record);
    return records;
}

class AssembledTrading : public AssembledTerminal {
protected:
    AssembledTrading()
    {
        m_accountKind = ":8";
        m_quoteExtra = { "--trade-port", "0", "--trade-port-file", (m_base / "trade.port").string() };
        m_morning = sim::market::TimeOf(m_day, 10 * 60);
        m_now = m_morning;
        const auto contract = m_model.GetUniverse().FindContract(TradeCode);
        const auto day = m_model.Day(TradeCode, sim::market::MarketTradingDay(m_model, contract->market, m_morning));
        m_upper = PriceText(day->upperLimit, contract->priceRate);
        m_lower = PriceText(day->lowerLimit, contract->priceRate);
    }

    static std::string PriceText(int units, int rate)
    {
        if (rate <= 1) return std::to_string(units);
        std::ostringstream text;
        text << double(units) / rate;
        return text.str();
    }

    // The host over a trading tree, the quote session logged in, "ShowTrade" run.
    void StartTrading()
    {
        MakeTree(true);
        ASSERT_NO_FATAL_FAILURE(StartQuote(m_morning));
        ASSERT_TRUE(fs::exists(m_base / "trade.port"));
        ASSERT_NO_FATAL_FAILURE(StartHost());
        EXPECT_TRUE(Is(Ask("login"), "server", "0"));
        StateWhen([&](Facts& f) { return Is(f, "status", "5"); });
        const Facts shown = Ask("trade show");
        ASSERT_TRUE(Is(shown, "known", "1")) << Describe(shown);
        ASSERT_TRUE(Is(shown, "login", "1")) << Describe(shown);
    }
    // The simulator logs the requests it answers to this file, one JSON line each.
    fs::path LogRequests()
    {
        const fs::path requests = m_base / "requests.json";
        m_quoteExtra.insert(m_quoteExtra.end(), { "--log-json", requests.string() });
        return requests;
    }
    // The middle of a contract's day limits (the trade contract's unless named), on its tick, in
    // price units.
    int MiddlePrice(const char* code = TradeCode)
    {
        const auto contract = m_model.GetUniverse().FindContract(code);
        const auto day = m_model.Day(code, sim::market::MarketTradingDay(m_model, contract->market, m_morning));
        const int tick = contract->tickUnits;
        return day->lowerLimit + (day->upperLimit - day->lowerLimit) / 2 / tick * tick;
    }
    // The host over a trading tree, the quote session logged in with the code tables loaded.
    void StartQuoted()
    {
        MakeTree(true);
        ASSERT_NO_FATAL_FAILURE(AddToTree());
        ASSERT_NO_FATAL_FAILURE(StartQuote(m_morning));
        ASSERT_NO_FATAL_FAILURE(StartHost());
        EXPECT_TRUE(Is(Ask("login"), "server", "0"));
        StateWhen([&](Facts& f) { return Is(f, "status", "5"); });
        EXPECT_GT(Number(Ask("tables", 180s), "markets"), 0);
        StateWhen([&](Facts& f) { return Is(f, "initstate", "2") || Is(f, "initstate", "3"); });
    }
    // What a fixture puts into the tree before the host starts.
    virtual void AddToTree() {}
    // Moves the clock until rb2705's quote has come more than once.
    void AwaitQuotes()
    {
        Facts quoted;
        ASSERT_TRUE(Eventually([&] {
            m_now += 500;
            SetClock(m_now);
            quoted = Ask("state 2000 rb2705");
            return Number(quoted, "pushes") > 1;
        }, 60s)) << Describe(quoted);
    }
    // Types the account and password into "交易登录" and clicks "登录"; "模拟交易" opens, unless
    // the login was asked for by an order, which it goes on to instead.
    void LogIn(const std::string& password = Password, bool tradeWindow = true)
    {
        const Facts login = Ask("trade login " + std::string(User) + " " + password, 60s);
        ASSERT_TRUE(Is(login, "login", "0")) << Describe(login) << m_host->Output();
        ASSERT_TRUE(Is(login, "trade", tradeWindow ? "1" : "0")) << Describe(login) << m_host->Output();
    }

    // One control line, once the simulator said it is in effect.
    void Control(const std::string& line)
    {
        const auto count = [&] {
            const std::string output = m_quote->Output();
            std::size_t n = 0;
            for (std::size_t at = 0; (at = output.find("DONE " + line + "\n", at)) != std::string::npos; ++at) ++n;
            return n;
        };
        const std::size_t before = count();
        m_quote->Say(line);
        ASSERT_TRUE(Eventually([&] { return count() > before; }, 30s)) << line << "\n" << m_quote->Output();
    }
    // The simulator's record of the account: the JSON line before the newest "DONE book tester".
    Json::Value Book(const std::string& user = User)
    {
        const std::string done = "\nDONE book " + user + "\n";
        const auto count = [&](const std::string& output) {
            std::size_t n = 0;
            for (std::size_t at = 0; (at = output.find(done, at)) != std::string::npos; ++at) ++n;
            return n;
        };
        const std::size_t before = count(m_quote->Output());
        m_quote->Say("book " + user);
        std::string output;
        EXPECT_TRUE(Eventually([&] { return count(output = m_quote->Output()) > before; }, 30s)) << output;
        const std::size_t end = output.rfind(done);
        if (end == std::string::npos) return {};
        const std::size_t begin = output.rfind('\n', end - 1);
        return ParseJsonText(platform::Utf8ToWide(output.substr(begin == std::string::npos ? 0 : begin + 1,
                                                                end - (begin == std::string::npos ? 0 : begin + 1))));
    }
    // What the running components hold (probe/trade_player.cpp writes it).
    Json::Value Figures()
    {
        const Facts answer = Ask("trade figures");
        EXPECT_TRUE(Is(answer, "figures", "1")) << Describe(answer);
        return ParseJsonText(platform::Utf8ToWide(ReadFile(m_base / "trade.json")));
    }
    // The first entity account the manager holds.
    static Json::Value Entity(const Json::Value& figures)
    {
        return figures[L"entities"].isArray() && figures[L"entities"].size() > 0 ? figures[L"entities"][0u] : Json::Value();
    }
    // Moves the market clock on by half a second a round until the figures satisfy `ready`.
    Json::Value FiguresWhen(const std::function<bool(const Json::Value&)>& ready, std::chrono::seconds limit = 60s,
                            bool moveClock = true)
    {
        Json::Value figures;
        const bool met = Eventually([&] {
            if (moveClock) {
                m_now += 500;
                SetClock(m_now);
            }
            figures = Figures();
            return ready(figures);
        }, limit);
        EXPECT_TRUE(met) << Show(figures);
        return figures;
    }
    Json::Value BookWhen(const std::function<bool(const Json::Value&)>& ready, std::chrono::seconds limit = 60s,
                         const std::string& user = User)
    {
        Json::Value book;
        const bool met = Eventually([&] {
            m_now += 500;
            SetClock(m_now);
            book = Book(user);
            return ready(book);
        }, limit);
        EXPECT_TRUE(met) << Show(book);
        return book;
    }
    // The payloads of one message that name the order (or detail) `id` under `key`.
    static int Count(const Json::Value& figures, std::uint32_t msgId, const wchar_t* key, const Json::Value& id)
    {
        int count = 0;
        for (const Json::Value& payload : figures[L"messages"][std::to_wstring(msgId)])
            count += payload[key] == id ? 1 : 0;
        return count;
    }
    static std::size_t Count(const Json::Value& figures, std::uint32_t msgId)
    {
        return figures[L"messages"][std::to_wstring(msgId)].size();
    }

    // The money invariants between the simulator's record, the entity account and the virtual
    // account: positions per contract and direction, every order once with its traded volume,
    // the available funds.
    void CheckMoney(const Json::Value& book, const Json::Value& figures)
    {
        const Json::Value entity = Entity(figures);
        std::map<std::wstring, long long> booked, held, detailed;
        for (const Json::Value& p : book[L"positions"])
            booked[p[L"63"].asString() + L"/" + p[L"112"].asString()] += Whole(p, L"135");
        for (const Json::Value& p : Records(entity[L"positions"], L"63"))
            held[p[L"63"].asString() + L"/" + p[L"112"].asString()] += Whole(p, L"135");
        for (const Json::Value& d : figures[L"virtual"][L"details"]) {
            const Json::Value& key = d[L"PositionKey"];
            detailed[key[L"63"].asString() + L"/" + key[L"112"].asString()] += Whole(d, L"Volume");
        }
        const auto nonZero = [](std::map<std::wstring, long long> lots) {
            std::erase_if(lots, [](const auto& entry) { return entry.second == 0; });
            return lots;
        };
        EXPECT_EQ(nonZero(held), nonZero(booked)) << Show(entity[L"positions"]) << "\n" << Show(book[L"positions"]);
        EXPECT_EQ(nonZero(detailed), nonZero(booked)) << Show(figures[L"virtual"][L"details"]);

        const std::vector<Json::Value> entityOrders = Records(entity[L"orders"], L"65");
        for (const Json::Value& o : book[L"orders"]) {
            SCOPED_TRACE(Show(o));
            int inEntity = 0, inVirtual = 0;
            for (const Json::Value& mine : entityOrders)
                if (mine[L"65"] == o[L"65"]) {
                    ++inEntity;
                    EXPECT_EQ(Whole(mine, L"113"), Whole(o, L"113")) << Show(mine);
                }
            for (const Json::Value& mine : figures[L"virtual"][L"orders"])
                if (mine[L"OrderID"] == o[L"65"]) {
                    ++inVirtual;
                    EXPECT_EQ(Whole(mine, L"VolumeTraded"), Whole(o, L"113")) << Show(mine);
                }
            EXPECT_EQ(inEntity, 1);
            EXPECT_EQ(inVirtual, 1);
        }
        EXPECT_EQ(entityOrders.size(), book[L"orders"].size());
        EXPECT_NEAR(Real(FundRecord(entity[L"fund"]), L"93"), Real(FundRecord(book[L"fund"]), L"93"), 0.005)
            << Show(entity[L"fund"]) << "\n" << Show(book[L"fund"]);
    }
    // The money invariants once the accounts have caught up with the simulator.
    void SettleAndCheckMoney()
    {
        Json::Value book;
        const Json::Value figures = FiguresWhen([&](const Json::Value& f) {
            book = Book();
            const Json::Value entity = Entity(f);
            if (Records(entity[L"orders"], L"65").size() != book[L"orders"].size()) return false;
            if (f[L"virtual"][L"orders"].size() < book[L"orders"].size()) return false;
            if (std::fabs(Real(FundRecord(entity[L"fund"]), L"93") - Real(FundRecord(book[L"fund"]), L"93")) >= 0.005) return false;
            for (const Json::Value& o : book[L"orders"]) {
                bool same = false;
                for (const Json::Value& mine : f[L"virtual"][L"orders"])
                    same |= mine[L"OrderID"] == o[L"65"] && Whole(mine, L"VolumeTraded") == Whole(o, L"113");
                if (!same) return false;
            }
            return true;
        });
        CheckMoney(book, figures);
    }

    // The host again over the same installation and user folders; the probe reads a fresh
    // command file.
    void RestartHost()
    {
        fs::remove(m_base / "commands.txt");
        fs::remove(m_base / "results.txt");
        fs::remove(m_base / "frame.started");
        ASSERT_NO_FATAL_FAILURE(StartHost());
        const Facts shown = Ask("trade show");
        ASSERT_TRUE(Is(shown, "login", "1")) << Describe(shown);
    }
    // The virtual account's stored units ("VAccount_..." under the user's data folder).
    std::vector<fs::path> StoredUnits() const
    {
        std::vector<fs::path> units;
        if (!fs::exists(m_base / "data")) return units;
        for (const auto& entry : fs::recursive_directory_iterator(m_base / "data"))
            if (entry.is_regular_file() && entry.path().extension() == ".sdb" &&
                entry.path().parent_path().filename().string().rfind("VAccount_", 0) == 0)
                units.push_back(entry.path());
        return units;
    }
    // Logs in, buys a lot at the ask, and closes "模拟交易" once the accounts agree with the book.
    Json::Value BuyALotAndLogOut()
    {
        EXPECT_NO_FATAL_FAILURE(LogIn());
        EXPECT_EQ(Ask("trade order " + std::string(TradeCode) + " " + m_upper + " 1 buy open").at("error"), "");
        BookWhen([](const Json::Value& b) { return b[L"trades"].size() == 1; });
        SettleAndCheckMoney();
        const Json::Value figures = Figures();
        Ask("trade close");
        FiguresWhen([](const Json::Value& f) { return f[L"entities"].size() == 0 && Count(f, 58007056) == 1; });
        return figures;
    }

    std::int64_t m_morning { 0 };
    std::int64_t m_now { 0 };
    std::string m_upper, m_lower;
};

// The typed login, then a buy at the upper limit that fills at the ask, a buy at the lower limit
// that rests and its cancellation, each figure as the simulator booked it.
TEST_F(AssembledTrading, TheLoginABuyAtTheAskAndACancelledRestingBuyBookWhatTheSimulatorDid)
{
    ASSERT_NO_FATAL_FAILURE(StartTrading());
    ASSERT_NO_FATAL_FAILURE(LogIn());

    // 58007055 was posted; "期货户" lists an entity account the manager holds.
    Json::Value figures = FiguresWhen([](const Json::Value& f) { return Real(FundRecord(Entity(f)[L"fund"]), L"93") > 0; });
    EXPECT_EQ(Count(figures, 58007055), 1u) << Show(figures[L"messages"]);
    const Json::Value entityId = Entity(figures)[L"id"];
    ASSERT_TRUE(entityId.isObject()) << Show(figures);
    EXPECT_EQ(figures[L"virtual"][L"entities"].size(), 1u) << Show(figures[L"virtual"]);
    EXPECT_EQ(figures[L"virtual"][L"entities"][0u], entityId);
    EXPECT_EQ(figures[L"virtual"][L"id"][L"Generator"], Json::Value(L"UUID"));
    EXPECT_EQ(figures[L"active"][L"EAccountID"], entityId);
    EXPECT_EQ(figures[L"active"][L"VAccountID"], figures[L"virtual"][L"id"]);

    // A buy at the upper limit fills at the ask.
    const Facts bought = Ask("trade order " + std::string(TradeCode) + " " + m_upper + " 1 buy open");
    EXPECT_EQ(bought.at("error"), "") << Describe(bought);
    Json::Value book = BookWhen([](const Json::Value& b) { return b[L"trades"].size() == 1; });
    ASSERT_EQ(book[L"orders"].size(), 1u);
    const Json::Value filled = book[L"orders"][0u][L"65"];
    const double ask = Real(book[L"trades"][0u], L"114");
    figures = FiguresWhen([&](const Json::Value& f) {
        for (const Json::Value& d : f[L"virtual"][L"details"])
            if (Whole(d, L"Volume") == 1) return Count(f, 58007139) > 0 && Count(f, 58007131, L"OrderID", filled) > 0;
        return false;
    });
    // The order is accepted once. Each of the broker's two pushes of it (accepted, filled)
    // updates it (58007131), and its detail changes with the lot and with its cost (58007139):
    // no more, or a push would have been booked twice.
    EXPECT_EQ(Count(figures, 58007134, L"OrderID", filled), 1) << Show(figures[L"messages"]);
    EXPECT_GE(Count(figures, 58007131, L"OrderID", filled), 1) << Show(figures[L"messages"]);
    EXPECT_LE(Count(figures, 58007131, L"OrderID", filled), 2) << Show(figures[L"messages"]);
    ASSERT_EQ(figures[L"virtual"][L"details"].size(), 1u) << Show(figures[L"virtual"]);
    const Json::Value detail = figures[L"virtual"][L"details"][0u];
    EXPECT_GE(Count(figures, 58007139, L"PositionDetailID", detail[L"PositionDetailID"]), 1) << Show(figures[L"messages"]);
    EXPECT_LE(Count(figures, 58007139, L"PositionDetailID", detail[L"PositionDetailID"]), 2) << Show(figures[L"messages"]);
    EXPECT_EQ(Whole(detail, L"Volume"), 1);
    EXPECT_NEAR(Real(detail, L"OpenCost"), ask, 1e-6) << Show(detail);
    long long lots = 0;
    for (const Json::Value& p : Records(Entity(figures)[L"positions"], L"63"))
        if (p[L"63"] == Json::Value(platform::Utf8ToWide(TradeCode))) lots += Whole(p, L"135");
    EXPECT_EQ(lots, 1) << Show(Entity(figures)[L"positions"]);
    figures = FiguresWhen([&](const Json::Value& f) {
        return std::fabs(Real(FundRecord(Entity(f)[L"fund"]), L"95") - Real(FundRecord(Book()[L"fund"]), L"95")) < 0.005;
    });
    EXPECT_GT(Real(FundRecord(Entity(figures)[L"fund"]), L"95"), 0);

    // A buy at the lower limit rests; "撤单" on its line ends it "5" and frees its funds.
    const double availableBefore = Real(FundRecord(Book()[L"fund"]), L"93");
    EXPECT_EQ(Ask("trade order " + std::string(TradeCode) + " " + m_lower + " 1 buy open").at("error"), "");
    book = BookWhen([](const Json::Value& b) { return b[L"orders"].size() == 2; });
    EXPECT_NE(book[L"orders"][1u][L"156"], Json::Value(L"3"));
    EXPECT_LT(Real(FundRecord(book[L"fund"]), L"93"), availableBefore) << "the resting order freezes funds";
    FiguresWhen([&](const Json::Value& f) { return f[L"window"][L"orders"].size() == 2; });
    const Facts cancelled = Ask("trade cancel " + m_lower);
    EXPECT_GE(Number(cancelled, "line"), 0) << Describe(cancelled);
    EXPECT_EQ(cancelled.at("error"), "") << Describe(cancelled);
    book = BookWhen([](const Json::Value& b) { return b[L"orders"][1u][L"156"] == Json::Value(L"5"); });
    EXPECT_EQ(Real(FundRecord(book[L"fund"]), L"96"), 0) << Show(book[L"fund"]);
    EXPECT_NEAR(Real(FundRecord(book[L"fund"]), L"93"), availableBefore, 0.005);
    SettleAndCheckMoney();
    QuitHost();
}

// "InsertSmartOrder" at "挂单价" with a time-out of a second and a chase: while the broker holds
// every order, the time-out cancels the resting one and places the rest again (58007144); once
// the broker matches again the chased order fills and the action ends "OK".
TEST_F(AssembledTrading, ASmartOrderChasedWhileTheBrokerHoldsFillsOnceItMatchesAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartTrading());
    ASSERT_NO_FATAL_FAILURE(LogIn());
    // The price rule reads the quote: the instrument's tables and a subscription first.
    EXPECT_GT(Number(Ask("tables", 180s), "markets"), 0);
    const std::string instrument = "2000 " + std::string(TradeCode);
    Ask("subscribe " + instrument);
    Facts state;
    EXPECT_TRUE(Eventually([&] { return Number(state = Ask("state " + instrument), "pushes") > 0; }, 120s))
        << Describe(state);
    FiguresWhen([](const Json::Value& f) { return Real(FundRecord(Entity(f)[L"fund"]), L"93") > 0; });

    ASSERT_NO_FATAL_FAILURE(Control("hold on"));
    const Facts started = Ask("trade smart " + std::string(TradeCode) + " SHFE 1 1000");
    ASSERT_NE(started.at("action").find("ActionID"), std::string::npos) << Describe(started);
    Json::Value figures = FiguresWhen([](const Json::Value& f) { return Count(f, 58007144) > 0; }, 60s, false);
    Json::Value book = Book();
    ASSERT_GE(book[L"orders"].size(), 2u) << Show(book);
    EXPECT_EQ(book[L"orders"][0u][L"156"], Json::Value(L"5")) << Show(book);
    EXPECT_EQ(book[L"trades"].size(), 0u);

    ASSERT_NO_FATAL_FAILURE(Control("hold off"));
    figures = FiguresWhen([](const Json::Value& f) { return Count(f, 58007140) > 0; });
    ASSERT_EQ(Count(figures, 58007140), 1u) << Show(figures[L"messages"]);
    EXPECT_EQ(figures[L"messages"][L"58007140"][0u][L"Status"], Json::Value(L"OK")) << Show(figures[L"messages"]);
    book = Book();
    ASSERT_EQ(book[L"trades"].size(), 1u) << Show(book);
    int traded = 0;
    for (const Json::Value& o : book[L"orders"]) {
        traded += Whole(o, L"113");
        EXPECT_TRUE(o[L"156"] == Json::Value(L"3") || o[L"156"] == Json::Value(L"5")) << Show(o);
    }
    EXPECT_EQ(traded, 1);
    // Every chase's new order is one of the broker's.
    for (const Json::Value& reordered : figures[L"messages"][L"58007144"]) {
        int found = 0;
        for (const Json::Value& o : book[L"orders"]) found += o[L"65"] == reordered[L"NewOrderID"] ? 1 : 0;
        EXPECT_EQ(found, 1) << Show(reordered);
    }
    SettleAndCheckMoney();
    QuitHost();
}

// The second-generation smart orders through the loaded plug-in: its two strategies run after
// the start, and the orders an order panel would hand over are split and chased by them.
class AssembledSmartOrders2 : public AssembledTrading {
protected:
    // Logged in after the code tables came, so that the account maps its contracts to the quote's.
    void StartQuotedTrading()
    {
        ASSERT_NO_FATAL_FAILURE(StartQuoted());
        for (const char* code : { " rb2705", " rb2710" }) Ask("subscribe 2000" + std::string(code));
        ASSERT_NO_FATAL_FAILURE(AwaitQuotes());
        const Facts shown = Ask("trade show");
        ASSERT_TRUE(Is(shown, "login", "1")) << Describe(shown);
        ASSERT_NO_FATAL_FAILURE(LogIn());
        FiguresWhen([](const Json::Value& f) { return Real(FundRecord(Entity(f)[L"fund"]), L"93") > 0; });
        for (const char* code : { "rb2705", "rb2710" })
            EXPECT_TRUE(Eventually([&] { return Is(Ask("trade check 2000 " + std::string(code)), "can", "1"); }, 60s));
    }
    Json::Value Detail(const std::string& action)
    {
        return ParseJsonText(platform::Utf8ToWide(Ask("trade detail2 " + action).at("detail")));
    }
    // The last SmartOrderStateMsg of the smart order.
    static Json::Value LastState(const Json::Value& figures, const Json::Value& id)
    {
        Json::Value last;
        for (const Json::Value& payload : figures[L"messages"][L"58007204"])
            if (payload[L"Id"] == id) last = payload;
        return last;
    }
    // The lots of each of the book's orders of the contract, in the book's order.
    static std::vector<int> OrderedLots(const Json::Value& book, const wchar_t* code = L"rb2705")
    {
        std::vector<int> lots;
        for (const Json::Value& o : book[L"orders"])
            if (o[L"63"] == Json::Value(code)) lots.push_back(Whole(o, L"130"));
        return lots;
    }
    static int Traded(const Json::Value& book, const wchar_t* code = L"rb2705")
    {
        int traded = 0;
        for (const Json::Value& o : book[L"orders"])
            if (o[L"63"] == Json::Value(code)) traded += Whole(o, L"113");
        return traded;
    }
    // What the detail says its children traded.
    static int DetailTraded(const Json::Value& detail)
    {
        int traded = 0;
        for (const Json::Value& child : detail[L"Status"][L"ReorderList"]) traded += Whole(child, L"ReorderVolumeTraded");
        return traded;
    }
};

TEST_F(AssembledSmartOrders2, TenLotsCutInThreesFillAsFourOrdersWithOnePositionDetail)
{
    ASSERT_NO_FATAL_FAILURE(StartQuotedTrading());
    const Facts placed = Ask("trade smart2 rb2705 SHFE 10 3 0");
    const std::string action = placed.at("action");
    ASSERT_NE(action.find("ActionID"), std::string::npos) << Describe(placed);
    Json::Value book = BookWhen([](const Json::Value& b) { return Traded(b) == 10; }, 120s);
    std::vector<int> lots = OrderedLots(book);
    std::sort(lots.begin(), lots.end());
    EXPECT_EQ(lots, (std::vector<int> { 1, 3, 3, 3 })) << Show(book);
    SettleAndCheckMoney();

    const Json::Value detail = Detail(action);
    const Json::Value id = detail[L"Id"];
    const Json::Value figures = FiguresWhen([&](const Json::Value& f) { return Whole(LastState(f, id), L"State") == 5; });
    EXPECT_EQ(Whole(LastState(figures, id), L"VolumeTraded"), 10) << Show(figures[L"messages"][L"58007204"]);
    EXPECT_EQ(Whole(detail[L"Status"], L"VolumeTotal"), 10);
    EXPECT_EQ(DetailTraded(Detail(action)), 10);
    int held = 0;
    for (const Json::Value& d : figures[L"virtual"][L"details"]) held += Whole(d, L"Volume") == 10 ? 1 : 0;
    EXPECT_EQ(held, 1) << "one position detail of ten lots " << Show(figures[L"virtual"][L"details"]);
    QuitHost();
}

TEST_F(AssembledSmartOrders2, ASequentialCombinationPlacesItsSecondLegOnlyAfterTheFirstFilled)
{
    ASSERT_NO_FATAL_FAILURE(StartQuotedTrading());
    ASSERT_NO_FATAL_FAILURE(Control("hold on"));
    const Facts placed = Ask("trade combo2 1 rb2705 SHFE 2 rb2710 SHFE 3");
    ASSERT_NE(placed.at("action").find("ActionID"), std::string::npos) << Describe(placed);
    Json::Value book = BookWhen([](const Json::Value& b) { return OrderedLots(b).size() == 1; });
    EXPECT_TRUE(OrderedLots(book, L"rb2710").empty()) << "the second leg waits for the first " << Show(book);
    ASSERT_NO_FATAL_FAILURE(Control("hold off"));
    book = BookWhen([](const Json::Value& b) { return Traded(b) == 2 && Traded(b, L"rb2710") == 3; }, 120s);
    EXPECT_EQ(OrderedLots(book), std::vector<int> { 2 }) << Show(book);
    EXPECT_EQ(OrderedLots(book, L"rb2710"), std::vector<int> { 3 }) << Show(book);
    SettleAndCheckMoney();
    const Json::Value figures = FiguresWhen([](const Json::Value& f) {
        for (const Json::Value& payload : f[L"messages"][L"58007203"])
            if (Whole(payload, L"State") == 4) return true;
        return false;
    });
    EXPECT_EQ(Count(figures, 58007203), 1u) << Show(figures[L"messages"][L"58007203"]);
    QuitHost();
}

TEST_F(AssembledSmartOrders2, ACancelledSplitOrderCancelsItsWorkingChildAndSendsNoLaterOne)
{
    ASSERT_NO_FATAL_FAILURE(StartQuotedTrading());
    ASSERT_NO_FATAL_FAILURE(Control("hold on"));
    const std::string action = Ask("trade smart2 rb2705 SHFE 10 3 1000").at("action");
    ASSERT_NE(action.find("ActionID"), std::string::npos);
    BookWhen([](const Json::Value& b) { return OrderedLots(b).size() == 1; });
    EXPECT_EQ(Ask("trade cancel2 " + action + " yes").at("cancelled"), "true");
    Json::Value book = BookWhen([](const Json::Value& b) { return b[L"orders"].size() == 1 && b[L"orders"][0u][L"156"] == Json::Value(L"5"); });
    // The split timer's second has passed many times over by the time the accounts settle.
    SettleAndCheckMoney();
    book = BookWhen([](const Json::Value& b) { return !b[L"orders"].empty(); });
    EXPECT_EQ(book[L"orders"].size(), 1u) << "no child after the cancel " << Show(book);
    const Json::Value detail = Detail(action);
    EXPECT_EQ(Whole(detail[L"Status"], L"SmartOrderState"), 3) << Show(detail);
    EXPECT_EQ(Whole(detail[L"Status"], L"VolumeRemain"), 7);
    QuitHost();
}

// With the plug-in's strategies running on a logged-in account, a stretch of market time with
// nobody asking for anything sends nothing: not while the market moves, not at the end.
TEST_F(AssembledSmartOrders2, ALoggedInRunThatAsksForNothingSendsNoOrder)
{
    ASSERT_NO_FATAL_FAILURE(StartQuotedTrading());
    Facts strategies;
    ASSERT_TRUE(Eventually([&] {
        strategies = Ask("strategies");
        return RunsOne(strategies, "SmartOrder") && RunsOne(strategies, "Reorder");
    }, 60s)) << Describe(strategies);
    // A minute of market time, well past every timer of the two strategies.
    for (int round = 0; round < 120; ++round) ASSERT_NO_FATAL_FAILURE(SetClock(m_now += 500));
    SettleAndCheckMoney();
    const Json::Value book = Book();
    EXPECT_EQ(book[L"orders"].size(), 0u) << Show(book);
    EXPECT_EQ(book[L"trades"].size(), 0u) << Show(book);
    const Json::Value figures = Figures();
    EXPECT_EQ(figures[L"virtual"][L"orders"].size(), 0u) << Show(figures[L"virtual"]);
    EXPECT_EQ(Count(figures, 58007204), 0u) << "no smart order state " << Show(figures[L"messages"]);
    QuitHost();
    EXPECT_EQ(Book()[L"orders"].size(), 0u) << "nothing sent on the way out";
}

// Script strategies that misbehave in their OnMsg on the strategy platform's pool, where the
// smart order's messages run too: one raises, one answers a text where a number is due, one never
// returns by itself (it adds a line to "looping" beside itself on each entry). The catalogue cuts
// a script call off after 200 ms, which stops the looping instance.
constexpr const char* MisbehavingScript = R"(import os
import StrategyManage

class Raises(StrategyManage.StrategyBase):
    def OnMsg(self, msg):
        raise RuntimeError('a test strategy raising')

class AnswersText(StrategyManage.StrategyBase):
    def OnMsg(self, msg):
        return 'x'

class Loops(StrategyManage.StrategyBase):
    def OnMsg(self, msg):
        with open(os.path.join(os.path.dirname(__file__), 'looping'), 'a') as entered:
            entered.write('entered\n')
        while True:
            pass

class RaisesFactory(StrategyManage.StrategyFactoryI):
    def CreateObj(self, param):
        return Raises()

class AnswersTextFactory(StrategyManage.StrategyFactoryI):
    def CreateObj(self, param):
        return AnswersText()

class LoopsFactory(StrategyManage.StrategyFactoryI):
    def CreateObj(self, param):
        return Loops()

def init():
    StrategyManage.RegisterStrategy('抛出策略', RaisesFactory())
    StrategyManage.RegisterStrategy('答非策略', AnswersTextFactory())
    StrategyManage.RegisterStrategy('循环策略', LoopsFactory())
    return True
)";

class AssembledSmartOrdersBesideScripts : public AssembledSmartOrders2 {
protected:
    void AddToTree() override
    {
        AddTestScript("Misbehaving.py", MisbehavingScript, R"([
      { "Name": "抛出策略", "Index": 90, "Type": 0, "FileType": 1, "FileName": "Misbehaving" },
      { "Name": "答非策略", "Index": 91, "Type": 0, "FileType": 1, "FileName": "Misbehaving" },
      { "Name": "循环策略", "Index": 92, "Type": 0, "FileType": 1, "FileName": "Misbehaving" } ])");
        ChangeCatalogue("\"ScriptTimeLimitMs\": 5000", "\"ScriptTimeLimitMs\": 200");
    }
};

TEST_F(AssembledSmartOrdersBesideScripts, ASplitOrderBooksRightWhileScriptsRaiseAnswerTextAndLoop)
{
    ASSERT_NO_FATAL_FAILURE(StartQuotedTrading());
    for (const char* name : { "抛出策略", "答非策略", "循环策略" }) {
        const Facts loaded = Ask(std::string("strategyload ") + name + " rb2705");
        const std::string id = loaded.count("id") ? loaded.at("id") : std::string();
        ASSERT_FALSE(id.empty()) << name << " " << Describe(loaded) << m_host->Output();
        ASSERT_TRUE(Is(Ask("strategystart " + id), "running", "1")) << name;
        // Twice: the second message finds the strategy as the first left it.
        for (int i = 0; i < 2; ++i) EXPECT_TRUE(Is(Ask("strategymsg " + id), "delegate", "1")) << name;
    }
    // The loop's first call is cut off at the limit and stops its instance: the second message
    // does not enter it again.
    Facts strategies;
    ASSERT_TRUE(Eventually([&] {
        strategies = Ask("strategies");
        const auto loops = Of(strategies, "循环策略");
        return loops.size() == 1 && Is(strategies, "running" + std::to_string(loops[0]), "0") &&
               m_host->Output().find("TimeoutError") != std::string::npos;
    }, 30s)) << Describe(strategies) << m_host->Output();
    EXPECT_EQ(ReadFile(Root() / "bin" / "script" / "looping"), "entered\n");
    EXPECT_TRUE(RunsOne(strategies, "抛出策略") && RunsOne(strategies, "答非策略")) << "the others run on " << Describe(strategies);

    const Facts placed = Ask("trade smart2 rb2705 SHFE 10 3 0");
    const std::string action = placed.at("action");
    ASSERT_NE(action.find("ActionID"), std::string::npos) << Describe(placed);
    const Json::Value book = BookWhen([](const Json::Value& b) { return Traded(b) == 10; }, 120s);
    std::vector<int> lots = OrderedLots(book);
    std::sort(lots.begin(), lots.end());
    EXPECT_EQ(lots, (std::vector<int> { 1, 3, 3, 3 })) << Show(book);
    SettleAndCheckMoney();
    const Json::Value id = Detail(action)[L"Id"];
    const Json::Value figures = FiguresWhen([&](const Json::Value& f) { return Whole(LastState(f, id), L"State") == 5; });
    EXPECT_EQ(Whole(LastState(figures, id), L"VolumeTraded"), 10) << Show(figures[L"messages"][L"58007204"]);
    for (int round = 0; round < 10; ++round) SetClock(m_now += 500);
    EXPECT_EQ(OrderedLots(Book()).size(), 4u) << "no order after the fill";
    QuitHost();
    EXPECT_TRUE(fs::is_empty(Root() / "Dump")) << "no crash report";
    EXPECT_NE(m_host->Output().find("a test strategy raising"), std::string::npos) << "the raising script ran and was reported";
}

// A smart order is never resumed by a restart: its records lived in memory only, and the lots it
// had not sent stay unsent.
TEST_F(AssembledSmartOrders2, ARestartResumesNoSmartOrder)
{
    ASSERT_NO_FATAL_FAILURE(StartQuotedTrading());
    ASSERT_NO_FATAL_FAILURE(Control("hold on"));
    // The next child is a minute away: the host has quit long before.
    ASSERT_NE(Ask("trade smart2 rb2705 SHFE 10 3 60000").at("action").find("ActionID"), std::string::npos);
    BookWhen([](const Json::Value& b) { return OrderedLots(b).size() == 1; });
    QuitHost();
    ASSERT_NO_FATAL_FAILURE(RestartHost());
    ASSERT_NO_FATAL_FAILURE(LogIn());
    ASSERT_NO_FATAL_FAILURE(Control("hold off"));
    // The account settled and the market moved on: only the first child.
    const Json::Value book = BookWhen([](const Json::Value& b) { return Traded(b) == 3; });
    for (int round = 0; round < 10; ++round) SetClock(m_now += 500);
    SettleAndCheckMoney();
    EXPECT_EQ(OrderedLots(Book()), std::vector<int> { 3 }) << Show(book);
    QuitHost();
}

// A smart order handed over while the code tables are still to come (the account maps no
// contract yet): its order waits, then goes out once, at the upper limit, when the tables and
// the quote have come; the smart order is not aborted on the way.
TEST_F(AssembledSmartOrders2, AnOrderHandedOverBeforeTheCodeTablesGoesOutOnceAtTheLimitWhenTheyCome)
{
    ASSERT_NO_FATAL_FAILURE(StartTrading());
    ASSERT_NO_FATAL_FAILURE(LogIn());
    FiguresWhen([](const Json::Value& f) { return Real(FundRecord(Entity(f)[L"fund"]), L"93") > 0; });
    Facts strategies;
    ASSERT_TRUE(Eventually([&] {
        strategies = Ask("strategies");
        return RunsOne(strategies, "SmartOrder") && RunsOne(strategies, "Reorder");
    }, 60s)) << Describe(strategies);
    const std::string action = Ask("trade smart2 rb2705 SHFE 2 0 0").at("action");
    ASSERT_NE(action.find("ActionID"), std::string::npos);
    const Json::Value id = Detail(action)[L"Id"];
    // A few seconds of market time without the tables: nothing goes out, nothing ends.
    for (int round = 0; round < 6; ++round) ASSERT_NO_FATAL_FAILURE(SetClock(m_now += 500));
    EXPECT_TRUE(Book()[L"orders"].empty()) << Show(Book());
    EXPECT_NE(Whole(LastState(Figures(), id), L"State"), 5) << Show(Figures()[L"messages"][L"58007204"]);

    EXPECT_GT(Number(Ask("tables", 180s), "markets"), 0);
    // The account maps its contracts only at the markets' reinitialisation, minutes of market
    // time later: the order goes out before that, on the contract the quote data know.
    StateWhen([&](Facts& f) { return Is(f, "initstate", "2") || Is(f, "initstate", "3"); });
    Json::Value book = BookWhen([](const Json::Value& b) { return Traded(b) == 2; }, 120s);
    EXPECT_EQ(OrderedLots(book), std::vector<int> { 2 }) << Show(book);
    ASSERT_EQ(book[L"orders"].size(), 1u) << Show(book);
    EXPECT_NEAR(Real(book[L"orders"][0u], L"129"), std::stod(m_upper), 1e-9) << Show(book);
    SettleAndCheckMoney();
    const Json::Value figures = FiguresWhen([&](const Json::Value& f) { return Whole(LastState(f, id), L"State") == 5; });
    EXPECT_EQ(Whole(LastState(figures, id), L"VolumeTraded"), 2) << Show(figures[L"messages"][L"58007204"]);
    for (const Json::Value& payload : figures[L"messages"][L"58007204"])
        EXPECT_NE(Whole(payload, L"ResultCode"), 1009) << Show(payload);
    // More market time sends nothing more.
    for (int round = 0; round < 10; ++round) ASSERT_NO_FATAL_FAILURE(SetClock(m_now += 500));
    EXPECT_EQ(Book()[L"orders"].size(), 1u);
    QuitHost();
}

// The broker's faults, one after another on one account, then the money invariants over all
// that the run booked.
TEST_F(AssembledTrading, TheBrokersFaultsLeaveEveryFigureAsTheSimulatorBooked)
{
    ASSERT_NO_FATAL_FAILURE(StartTrading());
    ASSERT_NO_FATAL_FAILURE(LogIn());
    FiguresWhen([](const Json::Value& f) { return Real(FundRecord(Entity(f)[L"fund"]), L"93") > 0; });
    const std::string buyAtTheAsk = "trade order " + std::string(TradeCode) + " " + m_upper;
    const auto orderCount = [&] { return Book()[L"orders"].size(); };

    {
        SCOPED_TRACE("reject 1 资金不足: the broker's text on the error line, no order anywhere");
        ASSERT_NO_FATAL_FAILURE(Control("reject 1 资金不足"));
        const std::size_t before = orderCount();
        // Nothing the order line refuses itself; the broker's answer may already have come.
        const std::string error = Ask(buyAtTheAsk + " 1 buy open").at("error");
        EXPECT_TRUE(error.empty() || error == "资金不足") << error;
        const Json::Value figures = FiguresWhen([](const Json::Value& f) { return f[L"tradeError"] == Json::Value(L"资金不足"); });
        EXPECT_EQ(orderCount(), before);
        EXPECT_EQ(figures[L"virtual"][L"orders"].size(), before) << Show(figures[L"virtual"][L"orders"]);
        EXPECT_EQ(Count(figures, 58007134), before);
    }
    // Partial fills: a lot a time, and as deep as the ask's level (an order deeper than it).
    const struct {
        const char* control;
        int volume;
    } partials[] = { { "partial 1", 3 }, { "partial on", 60 } };
    for (const auto& row : partials) {
        SCOPED_TRACE(std::string(row.control) + ": the traded volume and the detail grow in steps");
        ASSERT_NO_FATAL_FAILURE(Control(row.control));
        EXPECT_EQ(Ask(buyAtTheAsk + " " + std::to_string(row.volume) + " buy open").at("error"), "");
        std::set<int> traded, held;
        Json::Value order;
        ASSERT_TRUE(Eventually([&] {
            m_now += 500;
            SetClock(m_now);
            const Json::Value book = Book();
            order = book[L"orders"][book[L"orders"].size() - 1];
            // The accounts catch up with each fill before the clock moves again.
            Json::Value figures;
            Eventually([&] {
                figures = Figures();
                for (const Json::Value& mine : figures[L"virtual"][L"orders"])
                    if (mine[L"OrderID"] == order[L"65"] && Whole(mine, L"VolumeTraded") == Whole(order, L"113")) return true;
                return false;
            }, 30s);
            traded.insert(Whole(order, L"113"));
            for (const Json::Value& d : figures[L"virtual"][L"details"])
                if (Whole(d, L"VolumeOriginal") == row.volume) held.insert(Whole(d, L"Volume"));
            return Whole(order, L"113") == row.volume;
        }, 120s)) << Show(order);
        const auto between = [&](const std::set<int>& seen) {
            return std::any_of(seen.begin(), seen.end(), [&](int v) { return v > 0 && v < row.volume; });
        };
        EXPECT_TRUE(between(traded)) << "no step between nothing and all";
        EXPECT_TRUE(between(held)) << "the detail never held part of the order";
        EXPECT_TRUE(held.count(row.volume));
        ASSERT_NO_FATAL_FAILURE(Control("partial off"));
    }
    {
        SCOPED_TRACE("repeat-push: a trade pushed twice is booked once");
        ASSERT_NO_FATAL_FAILURE(Control("repeat-push"));
        const std::size_t trades = Book()[L"trades"].size();
        EXPECT_EQ(Ask(buyAtTheAsk + " 1 buy open").at("error"), "");
        BookWhen([&](const Json::Value& b) { return b[L"trades"].size() == trades + 1; });
        SettleAndCheckMoney();
    }
    {
        SCOPED_TRACE("delay 6000: a blocking refresh times out, a paced one queues at once");
        ASSERT_NO_FATAL_FAILURE(Control("delay 6000"));
        const Facts paced = Ask("trade refresh paced");
        EXPECT_LT(Number(paced, "ms"), 5000) << Describe(paced);
        const Facts blocking = Ask("trade refresh block");
        // Each of its queries waits 5 s for an answer the broker sends after 6.
        EXPECT_GE(Number(blocking, "ms"), 5000) << Describe(blocking);
        ASSERT_NO_FATAL_FAILURE(Control("delay 0"));
        SettleAndCheckMoney();
    }
    {
        SCOPED_TRACE("cancelling a filled order: the broker's refusal on the error line");
        const Json::Value figures = FiguresWhen([](const Json::Value& f) { return f[L"window"][L"orders"].size() >= 2; });
        const Facts cancelled = Ask("trade cancel 全部成交");
        EXPECT_GE(Number(cancelled, "line"), 0) << Show(figures[L"window"]);
        FiguresWhen([](const Json::Value& f) { return f[L"tradeError"] == Json::Value(L"委托已完成，不能撤单"); });
    }
    SettleAndCheckMoney();
    QuitHost();
}

// Closing "模拟交易" logs out and keeps "期货户"; a second start and login load its details from
// its "VAccount_" database, and they agree with the book.
TEST_F(AssembledTrading, ASecondStartLoadsTheFuturesAccountsDetailsFromItsDatabase)
{
    ASSERT_NO_FATAL_FAILURE(StartTrading());
    const Json::Value first = BuyALotAndLogOut();
    ASSERT_EQ(first[L"virtual"][L"details"].size(), 1u) << Show(first[L"virtual"]);
    QuitHost();
    EXPECT_FALSE(StoredUnits().empty());

    ASSERT_NO_FATAL_FAILURE(RestartHost());
    ASSERT_NO_FATAL_FAILURE(LogIn());
    SettleAndCheckMoney();
    const Json::Value second = Figures();
    EXPECT_EQ(second[L"virtual"][L"id"], first[L"virtual"][L"id"]);
    ASSERT_EQ(second[L"virtual"][L"details"].size(), 1u) << Show(second[L"virtual"]);
    const Json::Value& before = first[L"virtual"][L"details"][0u];
    const Json::Value& after = second[L"virtual"][L"details"][0u];
    EXPECT_EQ(after[L"PositionDetailID"], before[L"PositionDetailID"]);
    EXPECT_EQ(Whole(after, L"Volume"), 1);
    EXPECT_NEAR(Real(after, L"OpenCost"), Real(before, L"OpenCost"), 1e-6);
    EXPECT_EQ(second[L"virtual"][L"orders"].size(), 1u) << Show(second[L"virtual"][L"orders"]);
    QuitHost();
}

// A damaged "VAccount_" database: the storage's fallback drops the units that do not read, and
// keeps their files as they were; the host starts, the login refreshes the broker account, whose
// figures are the book's, and a new order books in the virtual account as the broker did.
TEST_F(AssembledTrading, ADamagedFuturesAccountDatabaseFallsBackAndRefreshes)
{
    ASSERT_NO_FATAL_FAILURE(StartTrading());
    BuyALotAndLogOut();
    QuitHost();
    const std::vector<fs::path> units = StoredUnits();
    ASSERT_FALSE(units.empty());
    std::map<fs::path, std::string> damaged;
    for (const fs::path& unit : units) {
        if (unit.filename() == "Index.sdb") continue;
        WriteFile(unit, "{\"broken\": [1, 2");
        damaged[unit] = ReadFile(unit);
    }

    ASSERT_NO_FATAL_FAILURE(RestartHost());
    ASSERT_NO_FATAL_FAILURE(LogIn());
    Json::Value book;
    Json::Value figures = FiguresWhen([&](const Json::Value& f) {
        book = Book();
        return Records(Entity(f)[L"orders"], L"65").size() == book[L"orders"].size() &&
               std::fabs(Real(FundRecord(Entity(f)[L"fund"]), L"93") - Real(FundRecord(book[L"fund"]), L"93")) < 0.005;
    });
    long long lots = 0;
    for (const Json::Value& p : Records(Entity(figures)[L"positions"], L"63")) lots += Whole(p, L"135");
    EXPECT_EQ(lots, 1) << Show(Entity(figures)[L"positions"]);

    // What the virtual account books from now on agrees with the broker.
    const std::size_t known = figures[L"virtual"][L"orders"].size();
    EXPECT_EQ(Ask("trade order " + std::string(TradeCode) + " " + m_upper + " 1 buy open").at("error"), "");
    book = BookWhen([](const Json::Value& b) { return b[L"trades"].size() == 2; });
    const Json::Value placed = book[L"orders"][1u][L"65"];
    figures = FiguresWhen([&](const Json::Value& f) {
        for (const Json::Value& mine : f[L"virtual"][L"orders"])
            if (mine[L"OrderID"] == placed && Whole(mine, L"VolumeTraded") == 1) return true;
        return false;
    });
    EXPECT_EQ(figures[L"virtual"][L"orders"].size(), known + 1);
    int held = 0;
    for (const Json::Value& d : figures[L"virtual"][L"details"]) held += Whole(d, L"Volume");
    EXPECT_EQ(held, int(known) + 1) << Show(figures[L"virtual"][L"details"]);
    QuitHost();
    for (const auto& [unit, bytes] : damaged) EXPECT_EQ(ReadFile(unit), bytes) << unit << " was overwritten";
}

// "drop tester" closes the trade links only: the account says "Failed" while the quote session
// stays; the user logs in again, and the full refresh lists every order once.
TEST_F(AssembledTrading, ADroppedTradeLinkFailsAndTheNextLoginListsEveryOrderOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartTrading());
    ASSERT_NO_FATAL_FAILURE(LogIn());
    EXPECT_EQ(Ask("trade order " + std::string(TradeCode) + " " + m_upper + " 1 buy open").at("error"), "");
    EXPECT_EQ(Ask("trade order " + std::string(TradeCode) + " " + m_lower + " 1 buy open").at("error"), "");
    BookWhen([](const Json::Value& b) { return b[L"orders"].size() == 2 && b[L"trades"].size() == 1; });
    SettleAndCheckMoney();

    ASSERT_NO_FATAL_FAILURE(Control("drop " + std::string(User)));
    FiguresWhen([](const Json::Value& f) { return Entity(f)[L"status"][L"ConnectStatus"] == Json::Value(L"Failed"); });
    EXPECT_TRUE(Is(Ask("state 2000 " + std::string(TradeCode)), "status", "5")) << "the quote session stays";

    Ask("trade close");
    ASSERT_TRUE(Is(Ask("trade show"), "login", "1"));
    ASSERT_NO_FATAL_FAILURE(LogIn());
    SettleAndCheckMoney();
    const Json::Value figures = Figures();
    EXPECT_EQ(Count(figures, 58007055), 2u);
    EXPECT_EQ(Count(figures, 58007056), 1u);
    QuitHost();
}

// A refused login shows the broker's text in "交易登录" and leaves no account; the password is in
// none of the program's or the simulator's outputs, logs or dumps.
TEST_F(AssembledTrading, ARefusedLoginShowsTheBrokersTextAndLeavesNoAccount)
{
    ASSERT_NO_FATAL_FAILURE(StartTrading());
    const struct {
        const char* control;  // empty: none
        const char* password;
        const char* error;
    } rows[] = {
        { "", "wrong", "登录失败: 密码错误" },
        { "refuse-login -7 账户已冻结", Password, "登录失败: 账户已冻结" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.error);
        if (*row.control) {
            ASSERT_NO_FATAL_FAILURE(Control(row.control));
        }
        const Facts refused = Ask("trade login " + std::string(User) + " " + row.password, 60s);
        EXPECT_TRUE(Is(refused, "login", "1")) << Describe(refused);
        EXPECT_TRUE(Is(refused, "trade", "0")) << Describe(refused);
        EXPECT_EQ(refused.at("error"), row.error) << Describe(refused);
        EXPECT_EQ(Figures()[L"entities"].size(), 0u);
    }
    ASSERT_NO_FATAL_FAILURE(LogIn());
    QuitHost();
    EXPECT_EQ(m_quote->Output().find(Password), std::string::npos);
    if (fs::exists(Root() / "Dump"))
        for (const auto& entry : fs::recursive_directory_iterator(Root() / "Dump"))
            if (entry.is_regular_file()) {
                const std::string bytes = ReadFile(entry.path());
                EXPECT_EQ(bytes.find(Password), std::string::npos) << entry.path();
                EXPECT_EQ(bytes.find(Utf16(Password)), std::string::npos) << entry.path();
            }
}

// A closing sell at the lower limit fills at the bid against the lots bought today: the broker's
// position, the entity account's and the position detail's volume fall together.
TEST_F(AssembledTrading, AClosingSellTakesItsLotsOffEveryRecordOfThePosition)
{
    ASSERT_NO_FATAL_FAILURE(StartTrading());
    ASSERT_NO_FATAL_FAILURE(LogIn());
    EXPECT_EQ(Ask("trade order " + std::string(TradeCode) + " " + m_upper + " 2 buy open").at("error"), "");
    BookWhen([](const Json::Value& b) { return b[L"trades"].size() == 1; });
    SettleAndCheckMoney();
    // The lots bought are today's: a close of today's position.
    EXPECT_EQ(Ask("trade order " + std::string(TradeCode) + " " + m_lower + " 1 sell close").at("error"), "");
    const Json::Value book = BookWhen([](const Json::Value& b) { return b[L"trades"].size() == 2; });
    EXPECT_EQ(book[L"orders"][1u][L"156"], Json::Value(L"3")) << Show(book[L"orders"]);
    EXPECT_EQ(book[L"orders"][1u][L"117"], Json::Value(L"2")) << "SHFE closes today's lots as today's";
    long long booked = 0;
    for (const Json::Value& p : book[L"positions"]) booked += Whole(p, L"135");
    EXPECT_EQ(booked, 1) << Show(book[L"positions"]);
    SettleAndCheckMoney();
    QuitHost();
}


// The 6021 requests of the simulator's request log, each as its logged text.
std::vector<std::string> OrderRequests(const fs::path& log)
{
    std::vector<std::string> found;
    std::istringstream lines(ReadFile(log));
    for (std::string line; std::getline(lines, line);)
        if (line.find("\"type\":6021,") != std::string::npos) found.push_back(line);
    return found;
}

// The add-in log's lines, wherever the installation keeps its log folder.
std::vector<std::string> AddinLogLines(const fs::path& base)
{
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(base))
        if (entry.is_regular_file() && entry.path().filename() == "VKTAddin.log") {
            std::istringstream text(ReadFile(entry.path()));
            for (std::string line; std::getline(text, line);) lines.push_back(line);
        }
    return lines;
}

// A quote list's point order at rb2705's ask: before the trade login it prompts "交易登录" and
// sends nothing; after it, "期货下单" shows the clicked text, an unattended "买入" sends nothing
// and a confirmed one sends exactly one 6021 at that text, which the simulator books. A second
// point order (rb2710's bid) hides the window and shows it again with the new instrument.
TEST_F(AssembledTrading, APointOrderAtTheAskPromptsTheLoginThenBuysOnceAtTheClickedText)
{
    const fs::path requests = LogRequests();
    const auto contract = m_model.GetUniverse().FindContract(TradeCode);
    const int middle = MiddlePrice();
    ASSERT_NO_FATAL_FAILURE(StartQuoted());
    Ask("subscribe 2000 rb2705");
    Ask("subscribe 2000 rb2710");
    ASSERT_NO_FATAL_FAILURE(Control("price rb2705 " + PriceText(middle, contract->priceRate)));
    ASSERT_NO_FATAL_FAILURE(AwaitQuotes());

    const Facts prompted = Ask("trade point 2000 rb2705 ask");
    EXPECT_TRUE(Is(prompted, "checked", "0")) << Describe(prompted);
    EXPECT_TRUE(Is(prompted, "login", "1")) << Describe(prompted);
    EXPECT_TRUE(Is(Ask("trade check 2000 rb2705"), "can", "0"));
    ASSERT_NO_FATAL_FAILURE(LogIn());
    FiguresWhen([](const Json::Value& f) { return Real(FundRecord(Entity(f)[L"fund"]), L"93") > 0; });
    // The account knows its contracts once their list came.
    EXPECT_TRUE(Eventually([&] { return Is(Ask("trade check 2000 rb2705"), "can", "1"); }, 60s));

    const Facts opened = Ask("trade point 2000 rb2705 ask");
    ASSERT_TRUE(Is(opened, "checked", "1")) << Describe(opened);
    const std::string price = opened.at("price");
    EXPECT_NE(price, "0") << Describe(opened);
    EXPECT_NE(Number(opened, "window"), 0) << Describe(opened);
    Facts window = Ask("trade addin");
    EXPECT_TRUE(Is(window, "caption", "期货下单")) << Describe(window);
    EXPECT_TRUE(Is(window, "code", "rb2705")) << Describe(window);
    EXPECT_TRUE(Is(window, "price", price)) << Describe(window);
    EXPECT_TRUE(Is(Ask("trade check 2000 rb2705 rb9999"), "can", "0"));

    // Unattended, the confirmation declines: nothing goes.
    window = Ask("trade addin buy 1 unattended");
    EXPECT_TRUE(Is(window, "addin", "1")) << Describe(window);
    window = Ask("trade addin buy 1 yes");
    EXPECT_TRUE(Is(window, "error", "")) << Describe(window);
    const Json::Value book = BookWhen([](const Json::Value& b) { return b[L"orders"].size() >= 1; });
    EXPECT_EQ(book[L"orders"].size(), 1u) << Show(book);
    const std::vector<std::string> sent = OrderRequests(requests);
    ASSERT_EQ(sent.size(), 1u) << ReadFile(requests);
    EXPECT_NE(sent[0].find("\\\"129\\\":\\\"" + price + "\\\""), std::string::npos) << sent[0] << " " << price;
    SettleAndCheckMoney();

    // rb2710's bid: the earlier window is hidden (1002) and shown again (1001 answering it).
    const Facts again = Ask("trade point 2000 rb2710 bid");
    EXPECT_EQ(again.at("window"), opened.at("window")) << Describe(again);
    window = Ask("trade addin");
    EXPECT_TRUE(Is(window, "code", "rb2710")) << Describe(window);
    EXPECT_TRUE(Is(window, "price", again.at("price"))) << Describe(window);
    const std::vector<std::string> lines = AddinLogLines(m_base);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "VKTAddinFuture 1002 " + opened.at("window") + " 1");
    EXPECT_EQ(lines.back(), "VKTAddinFuture 1001 0 " + opened.at("window"));

    // Logged out, the check fails again.
    Ask("trade close");
    FiguresWhen([](const Json::Value& f) { return f[L"entities"].size() == 0; });
    EXPECT_TRUE(Is(Ask("trade check 2000 rb2705"), "can", "0"));
    EXPECT_EQ(OrderRequests(requests).size(), 1u);
    QuitHost();
}

// The quote pages' point orders, clicked on the quote-function component's own pages: the
// rankings page ("HotSortWindow") and the quote boards page ("QuoteBoard"), with point orders on
// as shipped.
class AssembledPagePointOrders : public AssembledTrading {
protected:
    // Before the trade login a click on the page's price brings "交易登录" and sends nothing;
    // the login then goes on to "期货下单" with the clicked price (no second click, no
    // "模拟交易"), an unattended "买入" sends nothing, and a confirmed one sends exactly one 6021
    // at that price, which the simulator books. `click` is the probe's click after "trade
    // pageclick".
    void PointOrderFromPage(const std::string& page, const std::function<std::string()>& click)
    {
        const fs::path requests = LogRequests();
        ASSERT_NO_FATAL_FAILURE(StartQuoted());
        // The domestic rankings rank the main contracts' block.
        const Facts blocks = Ask("blocks");
        EXPECT_GT(Number(blocks, "mains"), 0) << Describe(blocks);
        if (page == "tquote") {
            // The options service as the login's post-login work fills it.
            const Facts options = Ask("options", 120s);
            EXPECT_GT(Number(options, "groups"), 0) << Describe(options);
        }
        const Facts made = Ask("trade page " + page);
        ASSERT_TRUE(Is(made, "page", "1")) << Describe(made);
        const std::string command = "trade pageclick " + click();
        ASSERT_NE(command, "trade pageclick ") << "the page shows nothing to click";
        const std::string code = m_clickedCode;

        // Until the page shows a price the click does nothing; then it asks for the trade login.
        Facts prompted;
        EXPECT_TRUE(Eventually([&] {
            m_now += 500;
            SetClock(m_now);
            prompted = Ask(command);
            return Is(prompted, "login", "1");
        }, 90s)) << Describe(prompted);
        EXPECT_TRUE(Is(prompted, "trade", "0")) << Describe(prompted);
        EXPECT_TRUE(Is(Ask("trade addin"), "addin", "0")) << "no order window before the login";
        EXPECT_EQ(Book()[L"orders"].size(), 0u);
        EXPECT_TRUE(OrderRequests(requests).empty()) << ReadFile(requests);

        ASSERT_NO_FATAL_FAILURE(LogIn(Password, false));
        FiguresWhen([](const Json::Value& f) { return Real(FundRecord(Entity(f)[L"fund"]), L"93") > 0; });
        EXPECT_TRUE(Eventually([&] { return Is(Ask("trade check " + m_clickedMarket + " " + code), "can", "1"); }, 60s))
            << code;

        // The account knows the contract a moment after the login: the order window opens then.
        Facts window;
        EXPECT_TRUE(Eventually([&] { return Is(window = Ask("trade addin"), "addin", "1"); }, 60s)) << Describe(window);
        ASSERT_TRUE(Is(window, "addin", "1")) << Describe(window);
        const double clickedPrice = std::strtod(prompted["price"].c_str(), nullptr);
        ASSERT_GT(clickedPrice, 0) << Describe(prompted);
        EXPECT_TRUE(Is(window, "caption", "期货下单")) << Describe(window);
        EXPECT_TRUE(Is(window, "code", code)) << Describe(window);
        EXPECT_DOUBLE_EQ(std::strtod(window["price"].c_str(), nullptr), clickedPrice) << Describe(window);

        // Unattended, the confirmation declines: nothing goes.
        EXPECT_TRUE(Is(Ask("trade addin buy 1 unattended"), "addin", "1"));
        EXPECT_EQ(Book()[L"orders"].size(), 0u);
        EXPECT_TRUE(OrderRequests(requests).empty()) << ReadFile(requests);
        window = Ask("trade addin buy 1 yes");
        EXPECT_TRUE(Is(window, "error", "")) << Describe(window);
        const Json::Value book = BookWhen([](const Json::Value& b) { return b[L"orders"].size() >= 1; });
        ASSERT_EQ(book[L"orders"].size(), 1u) << Show(book);
        const Json::Value& order = book[L"orders"][0u];
        EXPECT_EQ(order[L"63"], Json::Value(platform::Utf8ToWide(code))) << Show(order);
        EXPECT_DOUBLE_EQ(Real(order, L"129"), clickedPrice) << Show(order);
        EXPECT_EQ(Whole(order, L"130"), 1) << Show(order);
        EXPECT_EQ(order[L"112"], Json::Value(L"0")) << Show(order);
        EXPECT_EQ(OrderRequests(requests).size(), 1u) << ReadFile(requests);
        SettleAndCheckMoney();
        EXPECT_EQ(Book()[L"orders"].size(), 1u);
        QuitHost();
    }

    // The instrument clicked.
    std::string m_clickedMarket { "2000" };
    std::string m_clickedCode;
};

// A ranking row's price: the first instrument the rankings list.
TEST_F(AssembledPagePointOrders, ARankingRowsPricePromptsTheLoginThenBuysOnceAtThatPrice)
{
    PointOrderFromPage("rankings", [&] {
        Facts rows;
        EXPECT_TRUE(Eventually([&] {
            m_now += 500;
            SetClock(m_now);
            rows = Ask("trade pagerows");
            return !rows["first"].empty();
        }, 120s)) << "the rankings never filled: " << Describe(rows);
        m_clickedCode = rows["first"];
        m_clickedMarket = rows["firstmarket"];
        return m_clickedCode.empty() ? std::string() : "rankings " + m_clickedCode;
    });
}

// A board's ask box: the board of the instrument added to the own stocks.
TEST_F(AssembledPagePointOrders, ABoardsPriceBoxPromptsTheLoginThenBuysOnceAtThatPrice)
{
    m_clickedCode = TradeCode;
    PointOrderFromPage("boards 2000 " + std::string(TradeCode), [] { return std::string("boards ask"); });
}

// An option's ask in the T-quote, over the simulator's au option chain: au2704C600's 卖价 cell.
TEST_F(AssembledPagePointOrders, AnOptionsAskInTheTQuotePromptsTheLoginThenBuysOnceAtThatPrice)
{
    m_quoteExtra.push_back("--options");
    m_clickedCode = "au2704C600";
    PointOrderFromPage("tquote", [] { return std::string("tquote au2704C600 ask"); });
}

// The combination orders over the au option chain with au2704 fixed at the middle of its day,
// bull call spreads of two calls, two copies.
class AssembledCombinations : public AssembledTrading {
protected:
    AssembledCombinations() { m_quoteExtra.push_back("--options"); }

    // The quotes of the underlying and both calls pushed, both accounts logged in and the calls
    // tradable.
    void QuotedAndLoggedIn(const std::string& bought, const std::string& sold)
    {
        const auto underlying = m_model.GetUniverse().FindContract("au2704");
        ASSERT_TRUE(underlying);
        ASSERT_NO_FATAL_FAILURE(StartQuoted());
        for (const std::string& code : { std::string("au2704"), bought, sold }) Ask("subscribe 2000 " + code);
        ASSERT_NO_FATAL_FAILURE(Control("price au2704 " + PriceText(MiddlePrice("au2704"), underlying->priceRate)));
        for (const std::string& code : { bought, sold }) {
            Facts quoted;
            ASSERT_TRUE(Eventually([&] {
                m_now += 500;
                SetClock(m_now);
                quoted = Ask("state 2000 " + code);
                return Number(quoted, "pushes") > 1;
            }, 60s)) << code << " " << Describe(quoted);
        }
        const Facts shown = Ask("trade show");
        ASSERT_TRUE(Is(shown, "login", "1")) << Describe(shown);
        ASSERT_NO_FATAL_FAILURE(LogIn());
        FiguresWhen([](const Json::Value& f) { return Real(FundRecord(Entity(f)[L"fund"]), L"93") > 0; });
        EXPECT_TRUE(Eventually([&] { return Is(Ask("trade check 2000 " + bought + " " + sold), "can", "1"); }, 60s));
    }

    // The box's "CODE 买 2手 PRICE" lines of an accepted order ("|" between lines): exactly two
    // orders went, `bought` bought and `sold` sold, 2 lots each at the price the box showed, and
    // the simulator holds both positions and books each fill once.
    void ExpectBothLegsBookedOnce(const fs::path& requests, const std::string& box, const std::string& bought,
                                  const std::string& sold)
    {
        const auto shownPrice = [&](const std::string& code) {
            const std::size_t at = box.find(code + " ");
            if (at == std::string::npos) return std::nan("");
            const std::size_t lots = box.find("2手 ", at);
            return lots == std::string::npos ? std::nan("") : std::strtod(box.c_str() + lots + std::strlen("2手 "), nullptr);
        };
        const double ask = shownPrice(bought), bid = shownPrice(sold);
        ASSERT_GT(ask, 0) << box;
        ASSERT_GT(bid, 0) << box;
        const Json::Value book = BookWhen([](const Json::Value& b) { return b[L"orders"].size() >= 2 && b[L"trades"].size() >= 2; });
        EXPECT_EQ(OrderRequests(requests).size(), 2u) << ReadFile(requests);
        ASSERT_EQ(book[L"orders"].size(), 2u) << Show(book);
        std::map<std::wstring, Json::Value> byCode;
        for (const Json::Value& o : book[L"orders"]) byCode[o[L"63"].asString()] = o;
        const Json::Value& buy = byCode[platform::Utf8ToWide(bought)];
        const Json::Value& sell = byCode[platform::Utf8ToWide(sold)];
        EXPECT_EQ(buy[L"112"], Json::Value(L"0")) << Show(buy);
        EXPECT_EQ(sell[L"112"], Json::Value(L"1")) << Show(sell);
        for (const Json::Value* o : { &buy, &sell }) {
            EXPECT_EQ(Whole(*o, L"130"), 2) << Show(*o);
            EXPECT_EQ((*o)[L"117"], Json::Value(L"0")) << Show(*o);
        }
        EXPECT_NEAR(Real(buy, L"129"), ask, 1e-9) << Show(buy);
        EXPECT_NEAR(Real(sell, L"129"), bid, 1e-9) << Show(sell);
        std::map<std::wstring, long long> held;
        for (const Json::Value& p : book[L"positions"]) held[p[L"63"].asString() + L"/" + p[L"112"].asString()] += Whole(p, L"135");
        EXPECT_EQ(held[platform::Utf8ToWide(bought) + L"/0"], 2) << Show(book[L"positions"]);
        EXPECT_EQ(held[platform::Utf8ToWide(sold) + L"/1"], 2) << Show(book[L"positions"]);
    }
};

// The strategy window's combination order through the public add-in: a bull call spread of the
// strike nearest au2704's price and the next one up. Unattended and then refused, "组合下单"
// sends nothing; accepted, exactly two orders go, each at the counter price the box showed,
// and the simulator books both fills once.
TEST_F(AssembledCombinations, ACombinationOrderOfTwoCallsAskedTwiceInVainThenSendsBothLegsOnce)
{
    const fs::path requests = LogRequests();
    const auto underlying = m_model.GetUniverse().FindContract("au2704");
    ASSERT_TRUE(underlying);
    const int middle = MiddlePrice("au2704");
    int strike = 540;
    for (int k : sim::market::kChainStrikes)
        if (k <= 640 && std::abs(k * underlying->priceRate - middle) < std::abs(strike * underlying->priceRate - middle)) strike = k;
    const std::string bought = "au2704C" + std::to_string(strike), sold = "au2704C" + std::to_string(strike + 20);
    ASSERT_NO_FATAL_FAILURE(QuotedAndLoggedIn(bought, sold));

    const std::string order = "trade publicorder 2 " + bought + ":buy:1 " + sold + ":sell:1 ";
    for (const char* how : { "unattended", "no" }) {
        const Facts declined = Ask(order + how);
        EXPECT_TRUE(Is(declined, "answer", "0")) << how << " " << Describe(declined);
        EXPECT_NE(declined.at("box").find(bought + " 买 2手"), std::string::npos) << Describe(declined);
    }
    EXPECT_TRUE(OrderRequests(requests).empty()) << ReadFile(requests);
    EXPECT_EQ(Book()[L"orders"].size(), 0u);

    const Facts accepted = Ask(order + "yes");
    ASSERT_TRUE(Is(accepted, "answer", "1")) << Describe(accepted);
    ASSERT_NO_FATAL_FAILURE(ExpectBothLegsBookedOnce(requests, accepted.at("box"), bought, sold));
    SettleAndCheckMoney();
    EXPECT_EQ(Book()[L"orders"].size(), 2u);
    EXPECT_EQ(OrderRequests(requests).size(), 2u);
    QuitHost();
}

// The strategy window's own road: its catalogue's first template, the bull call spread, for
// au2704's month, its first strategy (the two lowest calls) selected as the window selects it,
// 份数 2 typed and "下单" pressed. Unattended and then refused, "组合下单" sends nothing; accepted,
// exactly two orders go, the lower call bought at its ask and the next one up sold at its bid,
// the simulator books each fill once, and the trade query add-in's window in the strategy
// window lists both positions.
TEST_F(AssembledCombinations, TheStrategyWindowsOrderAskedTwiceInVainThenSendsBothLegsOnce)
{
    const fs::path requests = LogRequests();
    const std::string bought = "au2704C" + std::to_string(sim::market::kChainStrikes[0]);
    const std::string sold = "au2704C" + std::to_string(sim::market::kChainStrikes[1]);
    ASSERT_NO_FATAL_FAILURE(QuotedAndLoggedIn(bought, sold));
    // The options service as the login's post-login work fills it.
    const Facts options = Ask("options", 120s);
    ASSERT_GT(Number(options, "groups"), 0) << Describe(options);
    const Facts page = Ask("trade page strategy");
    ASSERT_TRUE(Is(page, "page", "1")) << Describe(page);
    const Facts chosen = Ask("trade strategy choose 黄金 黄金2704");
    ASSERT_TRUE(Is(chosen, "picked", "1")) << Describe(chosen);
    for (const char* how : { "unattended", "no" }) {
        const Facts declined = Ask(std::string("trade strategy order 2 ") + how);
        ASSERT_TRUE(Is(declined, "boxes", "1")) << how << " " << Describe(declined);
        EXPECT_NE(declined.at("box").find("价差策略-牛市认购价差"), std::string::npos) << Describe(declined);
        EXPECT_NE(declined.at("box").find(bought + " 买 2手"), std::string::npos) << Describe(declined);
        EXPECT_NE(declined.at("box").find(sold + " 卖 2手"), std::string::npos) << Describe(declined);
    }
    EXPECT_TRUE(OrderRequests(requests).empty()) << ReadFile(requests);
    EXPECT_EQ(Book()[L"orders"].size(), 0u);

    const Facts accepted = Ask("trade strategy order 2 yes");
    ASSERT_TRUE(Is(accepted, "boxes", "1")) << Describe(accepted);
    ASSERT_NO_FATAL_FAILURE(ExpectBothLegsBookedOnce(requests, accepted.at("box"), bought, sold));
    Facts listed;
    EXPECT_TRUE(Eventually([&] {
        listed = Ask("trade strategy query");
        return Is(listed, "query", "1") && listed.at("lines").find(bought) != std::string::npos &&
               listed.at("lines").find(sold) != std::string::npos;
    }, 60s)) << "the query window lists both positions: " << Describe(listed);
    SettleAndCheckMoney();
    EXPECT_EQ(Book()[L"orders"].size(), 2u);
    EXPECT_EQ(OrderRequests(requests).size(), 2u);
    QuitHost();
}

// The simulator's requests of one type, each as its logged text.
std::vector<std::string> RequestsOfType(const fs::path& log, int type)
{
    std::vector<std::string> found;
    std::istringstream lines(ReadFile(log));
    const std::string mark = "\"type\":" + std::to_string(type) + ",";
    for (std::string line; std::getline(lines, line);)
        if (line.find(mark) != std::string::npos) found.push_back(line);
    return found;
}

// The order panels end to end over a book that stands still: "传统下单" buys once (unattended
// it sends nothing), the ladder's double-click rests one buy at P, an order line dragged two
// ticks up cancels it and places its replacement once at P + 2 ticks, the ladder's cancel icon
// ends that one, and a refused buy shows the broker's text once; every figure as the simulator
// booked it and as its request log shows.
TEST_F(AssembledTrading, ThePanelTheLadderAndADraggedLineEachSendOnceWhatTheSimulatorBooks)
{
    const fs::path requests = LogRequests();
    const auto contract = m_model.GetUniverse().FindContract(TradeCode);
    const int tick = contract->tickUnits;
    const int middle = MiddlePrice();
    ASSERT_NO_FATAL_FAILURE(StartQuoted());
    Ask("subscribe 2000 rb2705");
    ASSERT_NO_FATAL_FAILURE(Control("price rb2705 " + PriceText(middle, contract->priceRate)));
    ASSERT_NO_FATAL_FAILURE(AwaitQuotes());
    const Facts shown = Ask("trade show");
    ASSERT_TRUE(Is(shown, "login", "1")) << Describe(shown);
    ASSERT_NO_FATAL_FAILURE(LogIn());
    FiguresWhen([](const Json::Value& f) { return Real(FundRecord(Entity(f)[L"fund"]), L"93") > 0; });
    EXPECT_TRUE(Eventually([&] { return Is(Ask("trade check 2000 rb2705"), "can", "1"); }, 60s));
    // What the chart lines read of the contract.
    const Facts record = Ask("trade contract 2000 rb2705");
    EXPECT_TRUE(Is(record, "found", "1")) << Describe(record);
    EXPECT_TRUE(Is(record, "f63", "rb2705")) << Describe(record);
    EXPECT_FALSE(record.at("f54").empty()) << Describe(record);
    EXPECT_GT(std::wcstod(platform::Utf8ToWide(record.at("f245")).c_str(), nullptr), 0) << Describe(record);

    // 传统下单: unattended nothing, confirmed one 6021 that fills.
    const Facts normal = Ask("trade panel normal 2000 rb2705");
    ASSERT_TRUE(Is(normal, "panel", "1")) << Describe(normal);
    EXPECT_TRUE(Is(normal, "shown", "1")) << Describe(normal);
    EXPECT_TRUE(Is(normal, "code", "rb2705")) << Describe(normal);
    EXPECT_TRUE(Is(Ask("trade panelbuy " + m_upper + " 1 unattended"), "panel", "1"));
    EXPECT_EQ(Ask("trade panelbuy " + m_upper + " 1 yes").at("error"), "");
    Json::Value book = BookWhen([](const Json::Value& b) { return b[L"trades"].size() == 1; });
    EXPECT_EQ(book[L"orders"].size(), 1u) << Show(book);
    EXPECT_EQ(RequestsOfType(requests, 6021).size(), 1u) << ReadFile(requests);
    SettleAndCheckMoney();

    // The ladder's double-click on the bid side five ticks under the last price: one resting buy.
    const Facts ladder = Ask("trade panel fast 2000 rb2705");
    ASSERT_TRUE(Is(ladder, "panel", "1")) << Describe(ladder);
    const int rested = middle - 5 * tick;
    const double rate = contract->priceRate > 0 ? contract->priceRate : 1;
    Ask("trade ladder new " + std::to_string(rested) + " 0 unattended");
    Ask("trade ladder new " + std::to_string(rested) + " 0 yes");
    book = BookWhen([](const Json::Value& b) { return b[L"orders"].size() == 2; });
    const Json::Value resting = book[L"orders"][1u];
    EXPECT_NEAR(Real(resting, L"129"), rested / rate, 1e-9) << Show(resting);
    EXPECT_NE(resting[L"156"], Json::Value(L"3")) << Show(resting);
    EXPECT_EQ(RequestsOfType(requests, 6021).size(), 2u) << ReadFile(requests);

    // Its line dropped two ticks up: one 6022 of it, then one 6021 at P + 2 ticks.
    const std::string from = PriceText(rested, contract->priceRate), to = PriceText(rested + 2 * tick, contract->priceRate);
    const Facts declined = Ask("trade drag " + from + " " + to + " unattended");
    EXPECT_TRUE(Is(declined, "order", "1"));
    EXPECT_TRUE(Is(declined, "sent", "0")) << "the line stays at the order's price";
    EXPECT_TRUE(RequestsOfType(requests, 6022).empty()) << "unattended, the modification declines";
    const Facts confirmed = Ask("trade drag " + from + " " + to + " ok");
    EXPECT_TRUE(Is(confirmed, "order", "1"));
    EXPECT_TRUE(Is(confirmed, "sent", "1")) << "the line shows the move on its way";
    book = BookWhen([](const Json::Value& b) { return b[L"orders"].size() == 3; });
    EXPECT_EQ(book[L"orders"][1u][L"156"], Json::Value(L"5")) << Show(book[L"orders"][1u]);
    const Json::Value replacement = book[L"orders"][2u];
    EXPECT_NEAR(Real(replacement, L"129"), (rested + 2 * tick) / rate, 1e-9) << Show(replacement);
    EXPECT_NE(replacement[L"156"], Json::Value(L"5")) << Show(replacement);
    EXPECT_EQ(RequestsOfType(requests, 6022).size(), 1u) << ReadFile(requests);
    EXPECT_EQ(RequestsOfType(requests, 6021).size(), 3u) << ReadFile(requests);
    SettleAndCheckMoney();

    // The ladder's cancel icon on the replacement's tag: one 6022, no working order left.
    Ask("trade ladder cancel " + std::to_string(rested + 2 * tick) + " 0");
    book = BookWhen([](const Json::Value& b) { return b[L"orders"].size() == 3 && b[L"orders"][2u][L"156"] == Json::Value(L"5"); });
    EXPECT_EQ(RequestsOfType(requests, 6022).size(), 2u) << ReadFile(requests);
    SettleAndCheckMoney();

    // The broker refuses the next buy: one box with its text, the book as it was.
    const std::size_t boxes = Number(Ask("trade boxes"), "boxes");
    ASSERT_NO_FATAL_FAILURE(Control("reject 1 资金不足"));
    Ask("trade panelbuy " + m_upper + " 1 yes");
    Facts refused;
    EXPECT_TRUE(Eventually([&] {
        refused = Ask("trade boxes");
        return std::size_t(Number(refused, "boxes")) > boxes + 1;
    }, 30s)) << Describe(refused);
    EXPECT_EQ(std::size_t(Number(refused, "boxes")), boxes + 2) << "the confirmation, then the refusal";
    EXPECT_NE(refused["last"].find("资金不足"), std::string::npos) << Describe(refused);
    EXPECT_EQ(Book()[L"orders"].size(), 3u);
    SettleAndCheckMoney();
    QuitHost();
    // The logs were read by QuitHost; the simulator's output and request log hold no password.
    EXPECT_EQ(m_quote->Output().find(Password), std::string::npos);
    EXPECT_EQ(ReadFile(requests).find(Password), std::string::npos);
}


// An order line dragged while the broker is slow or silent. Answers 3 s late: two drags send one
// cancel, and the replacement is placed once after the cancel's push. No pushes: two drags send
// one cancel; then the link drops after the cancel's answer, and after the new login the old
// order stands "5" in the account as in the book, and the replacement, whose cancel no push
// confirmed, is not placed: a box and a log line say so.
TEST_F(AssembledTrading, ADraggedLineOverASlowOrSilentBrokerCancelsOnceAndPlacesAtMostOnce)
{
    const fs::path requests = LogRequests();
    const auto contract = m_model.GetUniverse().FindContract(TradeCode);
    const int tick = contract->tickUnits;
    const int middle = MiddlePrice();
    const double rate = contract->priceRate > 0 ? contract->priceRate : 1;
    const auto price = [&](int units) { return PriceText(units, contract->priceRate); };
    ASSERT_NO_FATAL_FAILURE(StartTrading());
    ASSERT_NO_FATAL_FAILURE(Control("price rb2705 " + price(middle)));
    ASSERT_NO_FATAL_FAILURE(LogIn());
    FiguresWhen([](const Json::Value& f) { return Real(FundRecord(Entity(f)[L"fund"]), L"93") > 0; });
    const int rested = middle - 5 * tick;
    EXPECT_EQ(Ask("trade order " + std::string(TradeCode) + " " + price(rested) + " 1 buy open").at("error"), "");
    Json::Value book = BookWhen([](const Json::Value& b) { return b[L"orders"].size() == 1; });
    FiguresWhen([](const Json::Value& f) { return Records(Entity(f)[L"orders"], L"65").size() == 1; });

    // Answers late, pushes at once.
    ASSERT_NO_FATAL_FAILURE(Control("delay 3000"));
    EXPECT_TRUE(Is(Ask("trade drag " + price(rested) + " " + price(rested + 2 * tick) + " ok"), "order", "1"));
    Ask("trade drag " + price(rested) + " " + price(rested + 4 * tick) + " ok");
    book = BookWhen([](const Json::Value& b) { return b[L"orders"].size() >= 2; });
    Json::Value figures = FiguresWhen([](const Json::Value& f) { return Count(f, 6022) >= 1; });
    ASSERT_NO_FATAL_FAILURE(Control("delay 0"));
    EXPECT_EQ(RequestsOfType(requests, 6022).size(), 1u) << ReadFile(requests);
    EXPECT_EQ(Count(figures, 6022), 1u) << Show(figures[L"messages"][L"6022"]);
    ASSERT_EQ(book[L"orders"].size(), 2u) << Show(book[L"orders"]);
    EXPECT_EQ(book[L"orders"][0u][L"156"], Json::Value(L"5")) << Show(book[L"orders"][0u]);
    const int moved = rested + 2 * tick;
    EXPECT_NEAR(Real(book[L"orders"][1u], L"129"), moved / rate, 1e-9) << Show(book[L"orders"][1u]);
    EXPECT_EQ(RequestsOfType(requests, 6021).size(), 2u) << ReadFile(requests);
    SettleAndCheckMoney();

    // No pushes: the replacement's drag is answered, never pushed.
    const std::size_t boxes = Number(Ask("trade boxes"), "boxes");
    ASSERT_NO_FATAL_FAILURE(Control("pushes off " + std::string(User)));
    EXPECT_TRUE(Is(Ask("trade drag " + price(moved) + " " + price(moved + 2 * tick) + " ok"), "order", "1"));
    EXPECT_TRUE(Is(Ask("trade drag " + price(moved) + " " + price(moved + 4 * tick) + " ok"), "order", "1"))
        << "the account still lists the order working";
    FiguresWhen([](const Json::Value& f) { return Count(f, 6022) >= 2; });
    EXPECT_EQ(RequestsOfType(requests, 6022).size(), 2u) << "one cancel for the two drags\n" << ReadFile(requests);
    book = BookWhen([](const Json::Value& b) { return b[L"orders"].size() == 2 && b[L"orders"][1u][L"156"] == Json::Value(L"5"); });

    ASSERT_NO_FATAL_FAILURE(Control("drop " + std::string(User)));
    FiguresWhen([](const Json::Value& f) { return Entity(f)[L"status"][L"ConnectStatus"] == Json::Value(L"Failed"); });
    ASSERT_NO_FATAL_FAILURE(Control("pushes on " + std::string(User)));
    Ask("trade close");
    ASSERT_TRUE(Is(Ask("trade show"), "login", "1"));
    ASSERT_NO_FATAL_FAILURE(LogIn());
    SettleAndCheckMoney();

    // The account (whose working orders the chart's lines and the ladder's tags show) and the
    // book agree on every order's state; nothing works any more.
    book = Book();
    figures = Figures();
    const std::vector<Json::Value> mine = Records(Entity(figures)[L"orders"], L"65");
    for (const Json::Value& theirs : book[L"orders"]) {
        SCOPED_TRACE(Show(theirs));
        EXPECT_EQ(theirs[L"156"], Json::Value(L"5"));
        int same = 0;
        for (const Json::Value& order : mine) same += order[L"65"] == theirs[L"65"] && order[L"156"] == theirs[L"156"];
        EXPECT_EQ(same, 1);
    }
    const std::size_t placed = RequestsOfType(requests, 6021).size() - 2;
    EXPECT_LE(placed, 1u) << ReadFile(requests);
    EXPECT_EQ(book[L"orders"].size(), 2u + placed);
    Facts told;
    if (placed == 0) {
        EXPECT_TRUE(Eventually([&] {
            told = Ask("trade boxes");
            return std::size_t(Number(told, "boxes")) > boxes && told["last"].find("改单未完成") != std::string::npos;
        }, 30s)) << Describe(told);
    }
    QuitHost();
    if (placed == 0) {
        EXPECT_TRUE(Logged(L"改单未完成")) << "the log names the replacement not placed";
    }
}

// The fund "模拟交易" shows follows each fill as the simulator books it: a three-lot buy that
// fills a lot a time, then a buy whose push the broker sends twice. The window's balance,
// available money and margin become the book's after each fill, through the account's few fund
// queries (its timed query, marked due by the fill), never one query per message. No code
// tables are loaded here, so the equity shown is the balance and the position profit of the
// broker's last fund answer.
TEST_F(AssembledTrading, TheWindowsFundFollowsEachFillWithAFewFundQueries)
{
    const fs::path requests = LogRequests();
    ASSERT_NO_FATAL_FAILURE(StartTrading());
    ASSERT_NO_FATAL_FAILURE(LogIn());
    const auto shownAsBooked = [](const Json::Value& figures, const Json::Value& book) {
        const Json::Value fund = FundRecord(book[L"fund"]);
        const Json::Value answered = FundRecord(Entity(figures)[L"fund"]);
        const Json::Value& window = figures[L"window"];
        const std::pair<double, double> fields[] = {
            { Real(answered, L"57"), Real(fund, L"57") },
            { Real(window, L"balance"), Real(answered, L"57") + Real(answered, L"101") },
            { Real(window, L"available"), Real(fund, L"93") },
            { Real(window, L"margin"), Real(fund, L"95") },
        };
        for (const auto& [shown, booked] : fields)
            if (!(std::fabs(shown - booked) < 0.005)) return false;
        return true;
    };
    const auto lotsHeld = [](const Json::Value& figures) {
        long long lots = 0;
        for (const Json::Value& p : Records(Entity(figures)[L"positions"], L"63")) lots += Whole(p, L"135");
        return lots;
    };
    // The window shows the book's fund, the clock held (no fill while it waits).
    const auto settled = [&](std::size_t trades, long long lots) {
        const Json::Value book = Book();
        EXPECT_EQ(book[L"trades"].size(), trades) << Show(book);
        return FiguresWhen([&](const Json::Value& f) { return lotsHeld(f) == lots && shownAsBooked(f, book); }, 60s, false);
    };
    const auto fundQueries = [&] { return RequestsOfType(requests, 6012).size(); };

    Json::Value figures = settled(0, 0);
    EXPECT_EQ(Real(figures[L"window"], L"margin"), 0) << Show(figures[L"window"]);
    double margin = 0;

    ASSERT_NO_FATAL_FAILURE(Control("partial 1"));
    std::size_t queried = fundQueries();
    EXPECT_EQ(Ask("trade order " + std::string(TradeCode) + " " + m_upper + " 3 buy open").at("error"), "");
    for (std::size_t lot = 1; lot <= 3; ++lot) {
        SCOPED_TRACE("lot " + std::to_string(lot) + " of 3");
        // The clock moves until the next lot fills, a lot a move.
        ASSERT_TRUE(Eventually([&] {
            if (Book()[L"trades"].size() >= lot) return true;
            m_now += 500;
            SetClock(m_now);
            return false;
        }, 60s));
        figures = settled(lot, static_cast<long long>(lot));
        EXPECT_GT(Real(figures[L"window"], L"margin"), margin) << Show(figures[L"window"]);
        margin = Real(figures[L"window"], L"margin");
        // One query for what the fill's pushes (and the insertion's answer) marked due; more only
        // when a tick of the fund's timer fell between them, or a full refresh came.
        EXPECT_LE(fundQueries() - queried, 3u) << ReadFile(requests);
        queried = fundQueries();
    }
    ASSERT_NO_FATAL_FAILURE(Control("partial off"));

    ASSERT_NO_FATAL_FAILURE(Control("repeat-push"));
    EXPECT_EQ(Ask("trade order " + std::string(TradeCode) + " " + m_upper + " 1 buy open").at("error"), "");
    BookWhen([](const Json::Value& b) { return b[L"trades"].size() == 4; });
    figures = settled(4, 4);
    EXPECT_GT(Real(figures[L"window"], L"margin"), margin) << Show(figures[L"window"]);
    EXPECT_EQ(Records(Entity(figures)[L"trades"], L"66").size(), 4u) << Show(Entity(figures)[L"trades"]);
    EXPECT_LE(fundQueries() - queried, 3u) << ReadFile(requests);
    SettleAndCheckMoney();
    QuitHost();
}

// With the quotes coming, "模拟交易"'s equity follows the price between two fund answers: after a
// fill and a move of ten ticks against the position it is the book's balance and position
// profit at that price, within a cent; the position shows its average price with one decimal
// more than the contract's prices, and the order row its fill price.
TEST_F(AssembledTrading, TheWindowsEquityFollowsThePriceAndItsRowsShowTheFill)
{
    const auto contract = m_model.GetUniverse().FindContract(TradeCode);
    const int middle = MiddlePrice();
    ASSERT_NO_FATAL_FAILURE(StartQuoted());
    Ask("subscribe 2000 rb2705");
    ASSERT_NO_FATAL_FAILURE(Control("price rb2705 " + PriceText(middle, contract->priceRate)));
    ASSERT_NO_FATAL_FAILURE(AwaitQuotes());
    ASSERT_TRUE(Is(Ask("trade show"), "login", "1"));
    ASSERT_NO_FATAL_FAILURE(LogIn());
    EXPECT_EQ(Ask("trade order " + std::string(TradeCode) + " " + m_upper + " 1 buy open").at("error"), "");
    const Json::Value filled = BookWhen([](const Json::Value& b) { return b[L"trades"].size() == 1; });
    ASSERT_EQ(filled[L"positions"].size(), 1u) << Show(filled);

    const int moved = middle - 10 * contract->tickUnits;
    ASSERT_NO_FATAL_FAILURE(Control("price rb2705 " + PriceText(moved, contract->priceRate)));
    ASSERT_NO_FATAL_FAILURE(AwaitQuotes());
    Json::Value book;
    const Json::Value figures = FiguresWhen([&](const Json::Value& f) {
        book = Book();
        const Json::Value fund = FundRecord(book[L"fund"]);
        return Real(fund, L"101") < 0 &&
               std::fabs(Real(f[L"window"], L"balance") - (Real(fund, L"57") + Real(fund, L"101"))) < 0.005;
    });
    const Json::Value fund = FundRecord(book[L"fund"]);
    // Ten ticks of ten tonnes against one lot bought at the fill.
    const double fill = Real(Records(filled[L"trades"], L"66").at(0), L"114");
    EXPECT_NEAR(Real(fund, L"101"), (double(moved) / contract->priceRate - fill) * 10, 0.005) << Show(book);
    EXPECT_LT(Real(figures[L"window"], L"balance"), Real(fund, L"57")) << Show(figures[L"window"]);

    const Json::Value& window = figures[L"window"];
    ASSERT_EQ(window[L"positions"].size(), 1u) << Show(window);
    const std::wstring shownCost = Records(filled[L"trades"], L"66").at(0)[L"114"].asString();
    EXPECT_NE(window[L"positions"][0u].asString().find(L"  " + shownCost + L".0"), std::wstring::npos)
        << Show(window) << " " << platform::WideToUtf8(shownCost);
    ASSERT_EQ(window[L"orders"].size(), 1u) << Show(window);
    const std::wstring row = window[L"orders"][0u].asString();
    EXPECT_NE(row.find(L"  " + shownCost + L"  全部成交"), std::wstring::npos) << platform::WideToUtf8(row);
    SettleAndCheckMoney();
    QuitHost();
}

// The account kinds beside futures that the trade simulator serves, each logged in through
// "交易登录": a stock account and a foreign-futures account, each with a fill the broker booked
// from another terminal before the login, show the broker's positions and fund and light the
// virtual account of their kind. The stock account is logged in with the kind left at the
// login file's futures: the broker's answer names its kind, and the login is made again as that.
class AssembledTradeKinds : public AssembledTrading {
protected:
    AssembledTradeKinds()
    {
        const fs::path universe = m_base / "universe.json";
        std::ofstream(universe) << accounttest::PanelsWithStocksUniverse();
        m_quoteExtra.insert(m_quoteExtra.end(), { "--universe", universe.string(), "--account",
                                                  std::string(StockUser) + ":" + Password + ":0", "--account",
                                                  std::string(ForeignUser) + ":" + Password + ":9" });
    }

    // A market order of `user` as if from another terminal, in effect once the simulator said so.
    void PlaceElsewhere(const std::string& user, const std::string& exchange, const std::string& code, int lots)
    {
        ASSERT_NO_FATAL_FAILURE(Control("place " + user + " {\"54\": \"" + exchange + "\", \"63\": \"" + code +
                                        "\", \"112\": \"0\", \"117\": \"0\", \"130\": \"" + std::to_string(lots) +
                                        "\", \"40\": \"1\"}"));
    }

    // The login of `user` as `kind` (empty: the kind "交易登录" offers), then the broker's fund
    // and positions in the account the manager holds, and the active account's kind.
    void ExpectTheBooksOf(const std::string& user, const std::string& kind, const std::string& bookedKind,
                          const std::wstring& identity, int lots)
    {
        SCOPED_TRACE(user);
        ASSERT_TRUE(Is(Ask("trade show"), "login", "1"));
        const Facts login = Ask("trade login " + user + " " + Password + (kind.empty() ? "" : " " + kind), 60s);
        ASSERT_TRUE(Is(login, "trade", "1")) << Describe(login) << m_host->Output();
        Json::Value book;
        const Json::Value figures = FiguresWhen([&](const Json::Value& f) {
            book = Book(user);
            const Json::Value entity = Entity(f);
            const Json::Value fund = FundRecord(entity[L"fund"]);
            return std::fabs(Real(fund, L"93") - Real(FundRecord(book[L"fund"]), L"93")) < 0.005 &&
                   Records(entity[L"positions"], L"63").size() == book[L"positions"].size();
        });
        const Json::Value entity = Entity(figures);
        EXPECT_EQ(figures[L"active"][L"EAccountID"][L"67"], Json::Value(platform::Utf8ToWide(bookedKind))) << Show(figures[L"active"]);
        EXPECT_EQ(figures[L"identities"][identity], Json::Value(1)) << Show(figures[L"identities"]);
        EXPECT_EQ(figures[L"identities"][L"期货户"].asInt(), 0) << Show(figures[L"identities"]);
        for (const wchar_t* key : { L"57", L"93", L"95" })
            EXPECT_NEAR(Real(FundRecord(entity[L"fund"]), key), Real(FundRecord(book[L"fund"]), key), 0.005)
                << platform::WideToUtf8(key) << "\n" << Show(entity[L"fund"]) << "\n" << Show(book[L"fund"]);
        std::map<std::wstring, long long> booked, held;
        for (const Json::Value& p : book[L"positions"]) booked[p[L"63"].asString() + L"/" + p[L"112"].asString()] += Whole(p, L"135");
        for (const Json::Value& p : Records(entity[L"positions"], L"63"))
            held[p[L"63"].asString() + L"/" + p[L"112"].asString()] += Whole(p, L"135");
        EXPECT_FALSE(booked.empty()) << Show(book);
        EXPECT_EQ(held, booked) << Show(entity[L"positions"]) << "\n" << Show(book[L"positions"]);
        // "模拟交易" lists the position, and its order line trades the kind: a buy at the price
        // of the first fill reaches the broker, and the account holds it as the broker does.
        EXPECT_EQ(figures[L"window"][L"positions"].size(), booked.size()) << Show(figures[L"window"]);
        const Json::Value fill = book[L"trades"][0u];
        const Facts ordered = Ask("trade order " + platform::WideToUtf8(fill[L"63"].asString()) + " " +
                                  platform::WideToUtf8(fill[L"114"].asString()) + " " + std::to_string(lots) + " buy open");
        EXPECT_TRUE(Is(ordered, "error", "")) << Describe(ordered);
        const Json::Value after =
            BookWhen([&](const Json::Value& b) { return b[L"orders"].size() == book[L"orders"].size() + 1; }, 60s, user);
        FiguresWhen([&](const Json::Value& f) {
            return Records(Entity(f)[L"orders"], L"65").size() == after[L"orders"].size() &&
                   std::fabs(Real(FundRecord(Entity(f)[L"fund"]), L"93") - Real(FundRecord(Book(user)[L"fund"]), L"93")) < 0.005;
        });
        Ask("trade close");
        FiguresWhen([](const Json::Value& f) { return f[L"entities"].size() == 0; });
    }

    static constexpr const char* StockUser = "stk";
    static constexpr const char* ForeignUser = "ff";
};

TEST_F(AssembledTradeKinds, AStockAndAForeignFuturesAccountLogInThroughTheTradeLoginWithTheBrokersBooks)
{
    ASSERT_NO_FATAL_FAILURE(StartTrading());
    Ask("trade close");
    ASSERT_NO_FATAL_FAILURE(PlaceElsewhere(StockUser, "SZSE", "000651", 200));
    ASSERT_NO_FATAL_FAILURE(PlaceElsewhere(ForeignUser, "NYMEX", "CL2702", 2));
    ASSERT_EQ(Book(StockUser)[L"positions"].size(), 1u) << Show(Book(StockUser));
    ASSERT_EQ(Book(ForeignUser)[L"positions"].size(), 1u) << Show(Book(ForeignUser));
    ASSERT_NO_FATAL_FAILURE(ExpectTheBooksOf(StockUser, "", "0", L"证券户", 100));
    ASSERT_NO_FATAL_FAILURE(ExpectTheBooksOf(ForeignUser, "9", "9", L"外盘户", 1));
    QuitHost();
}

// Closes over the lots of several opens, also one typed before its open's answer came, leave
// "期货户" as flat as the broker; orders typed on a dropped link are refused with the account's
// state and reach nobody; an answer that stalls in its middle fails the link within the
// account's deadline; implausible fund figures never become the fund. After each step both
// accounts are held against the book.
TEST_F(AssembledTrading, ClosesDropsStallsAndBrokenFundsLeaveBothAccountsOnTheBook)
{
    const fs::path requests = LogRequests();
    MakeTree(true);
    ASSERT_NO_FATAL_FAILURE(StartQuote(m_morning));
    // The account waits 2 s for an answer before it counts the link as lost.
    const fs::path loginFile = Root() / "Cfg" / "TradeMidware" / "TradeLogin.json";
    Json::Value login = ParseJsonText(platform::Utf8ToWide(ReadFile(loginFile)));
    login[L"AnswerTimeout"] = 2000;
    WriteFile(loginFile, platform::WideToUtf8(JsonToFastText(login)));
    ASSERT_NO_FATAL_FAILURE(StartHost());
    EXPECT_TRUE(Is(Ask("login"), "server", "0"));
    StateWhen([&](Facts& f) { return Is(f, "status", "5"); });
    ASSERT_TRUE(Is(Ask("trade show"), "login", "1"));
    ASSERT_NO_FATAL_FAILURE(LogIn());
    FiguresWhen([](const Json::Value& f) { return Real(FundRecord(Entity(f)[L"fund"]), L"93") > 0; });
    const std::string code = TradeCode;
    const auto order = [&](const std::string& price, int lots, const char* side) {
        return Ask("trade order " + code + " " + price + " " + std::to_string(lots) + " " + side).at("error");
    };

    EXPECT_EQ(order(m_upper, 1, "buy open"), "");
    EXPECT_EQ(order(m_upper, 2, "buy open"), "");
    BookWhen([](const Json::Value& b) { return b[L"trades"].size() == 2; });
    SettleAndCheckMoney();
    EXPECT_EQ(order(m_lower, 3, "sell close"), "");
    BookWhen([](const Json::Value& b) { return b[L"trades"].size() == 3; });
    SettleAndCheckMoney();

    ASSERT_NO_FATAL_FAILURE(Control("delay 800"));
    EXPECT_EQ(order(m_upper, 3, "buy open"), "");
    EXPECT_EQ(order(m_lower, 3, "sell close"), "");
    BookWhen([](const Json::Value& b) { return b[L"trades"].size() == 5; });
    ASSERT_NO_FATAL_FAILURE(Control("delay 0"));
    SettleAndCheckMoney();

    ASSERT_NO_FATAL_FAILURE(Control("drop " + std::string(User)));
    FiguresWhen([](const Json::Value& f) { return Entity(f)[L"status"][L"ConnectStatus"] == Json::Value(L"Failed"); });
    const std::size_t sent = OrderRequests(requests).size();
    for (int lots : { 1, 2 }) EXPECT_EQ(order(m_upper, lots, "buy open"), "交易未连接（Failed），请重新登录");
    EXPECT_EQ(OrderRequests(requests).size(), sent) << "no 6021 left the terminal";
    Ask("trade close");
    ASSERT_TRUE(Is(Ask("trade show"), "login", "1"));
    ASSERT_NO_FATAL_FAILURE(LogIn());
    SettleAndCheckMoney();

    // The simulator's clock stands still while the answer stalls: only the deadline ends it.
    ASSERT_NO_FATAL_FAILURE(Control("stall-next 30000"));
    EXPECT_EQ(order(m_upper, 1, "buy open"), "");
    FiguresWhen([](const Json::Value& f) { return Entity(f)[L"status"][L"ConnectStatus"] == Json::Value(L"Failed"); },
                30s, false);
    Ask("trade close");
    ASSERT_TRUE(Is(Ask("trade show"), "login", "1"));
    ASSERT_NO_FATAL_FAILURE(LogIn());
    SettleAndCheckMoney();

    const Json::Value before = FundRecord(Entity(Figures())[L"fund"]);
    for (const char* figure : { R"("93":"1e308")", R"("93":"nan")" }) {
        SCOPED_TRACE(figure);
        ASSERT_NO_FATAL_FAILURE(Control(std::string("inject ") + User + R"( [{"1":"0","3":"6012","6":"1","7":"1"},{"57":"1000",)" +
                                        figure + "}]"));
        // The injected answer is handled as soon as it comes; a few rounds of the figures later
        // the fund is still the last good one.
        int rounds = 0;
        const Json::Value figures = FiguresWhen([&](const Json::Value&) { return ++rounds >= 3; });
        EXPECT_NEAR(Real(FundRecord(Entity(figures)[L"fund"]), L"93"), Real(before, L"93"), 0.005) << Show(figures);
        EXPECT_NEAR(Real(FundRecord(Entity(figures)[L"fund"]), L"57"), Real(before, L"57"), 0.005) << Show(figures);
    }
    SettleAndCheckMoney();
    QuitHost();
}

}  // namespace
