// `vksim trade` as a process with orders placed elsewhere, exercise orders, spreads, foreign
// futures and stocks: what the user's links get, against the `book` line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "broker_fixture.h"
#include "market/universe_file.h"
#include "step_client.h"
#include "vksim_driver.h"

namespace sim::trade::testing {
namespace {

using namespace std::chrono_literals;

// Starts `vksim trade` as a child process and works it from two sides: control lines such as
// `place`, `exec-order` and `inject`, and STEP links logged in on the port that Ready returns. An
// accepted control line comes back behind "DONE ", a refused one behind "ERROR ". What the links
// receive is compared with the answers to their queries and with the book the process reports. The
// links are drained between steps, so that frames of one step are not counted in the next. The
// temporary directory in `root` holds the universe files that some runs load.
class TradeKindsProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char dir[] = "/tmp/tsimkindsXXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        root = dir;
    }
    // The path goes to the shell unquoted, so the template above must stay free of blanks and
    // special characters.
    void TearDown() override { std::system(("rm -rf " + root).c_str()); }
    std::string root;
};

// A market order of `lots` of `code` on `exchange`.
std::string MarketOrder(const std::string& exchange, const std::string& code, char direction, int lots, char offset = '0')
{
    // All values are strings, the lots too, and there is no "129" since a market order has no
    // price. One lot of au2704 gives
    // {"54":"SHFE","63":"au2704","112":"0","117":"0","130":"1","40":"1"}.
    return "{\"54\":\"" + exchange + "\",\"63\":\"" + code + "\",\"112\":\"" + direction + "\",\"117\":\"" + offset +
           "\",\"130\":\"" + std::to_string(lots) + "\",\"40\":\"1\"}";
}

// The frames that reach a link until it goes quiet.
std::vector<Json::Value> Drained(StepClient& c)
{
    std::vector<Json::Value> frames;
    // Each call lasts at least the 300 ms of silence that end it. A frame that comes later than
    // that falls to the next call.
    for (Json::Value v = c.Read(300ms); !v.isNull(); v = c.Read(300ms))
        frames.push_back(v);
    return frames;
}

// Long minus short by contract, of 6014 records or of the book's positions.
std::map<std::string, long long> Net(const Json::Value& records, Json::ArrayIndex from)
{
    // `from` is 1 for a wire answer, whose first element is the header, and 0 for the book's plain
    // array. Three lots long and one short give 2; a contract held equally both ways stays in the
    // map with 0, which counts when whole maps are compared.
    std::map<std::string, long long> net;
    for (Json::ArrayIndex i = from; i < records.size(); ++i)
        net[Field(records[i], L"63")] += (Field(records[i], L"112") == "0" ? 1 : -1) * std::stoll(Field(records[i], L"135"));
    return net;
}

TEST_F(TradeKindsProcess, AnOrderPlacedElsewhereReachesTheLinksAsFillsAlone)
{
    Vksim sim;
    ASSERT_TRUE(sim.Start({ "trade", "--clock", "manual", "--account", "demo:demo", "--account", "other:pw" }));
    StepClient c(sim.Ready("trade"));
    ASSERT_TRUE(c.Login());
    // Partial fills are switched on and off again, which tries the control line and leaves them
    // off for the order below.
    EXPECT_EQ(sim.Control("partial 1"), "DONE partial 1");
    EXPECT_EQ(sim.Control("partial off"), "DONE partial off");
    const std::string line =
        R"(place demo {"54": "SHFE", "63": "rb2701", "112": "0", "117": "0", "130": "2", "40": "1"} no-order-push)";
    EXPECT_EQ(sim.Control(line), "DONE " + line);
    long long filled = 0;
    for (const auto& frame : Drained(c)) {
        EXPECT_EQ(Field(frame[0u], L"3"), "56006");  // no 56005, no answer
        // The lots are added up instead of counting frames, so the check would also hold for a
        // fill in parts.
        filled += std::stoll(Field(frame[1u], L"113"));
    }
    EXPECT_EQ(filled, 2);
    const Json::Value orders = c.Ask(6019);
    ASSERT_EQ(orders.size(), 2u);
    // The link got no order push, yet the order is on record with the same final state, "3", as a
    // pushed one.
    EXPECT_EQ(Field(orders[1u], L"156"), "3");
    Json::Value book = sim.Book("demo");
    ASSERT_EQ(book[L"orders"].size(), 1u);
    EXPECT_EQ(Net(book[L"positions"], 0)["rb2701"], filled);
    EXPECT_EQ(Net(c.Ask(6014), 1)["rb2701"], filled);

    // Without no-order-push its states go out too.
    const std::string pushed = R"(place demo {"54": "SHFE", "63": "rb2701", "112": "1", "117": "2", "130": "1", "40": "1"})";
    // The two queries above have taken their answers, so the frames drained next belong to this
    // order.
    EXPECT_EQ(sim.Control(pushed), "DONE " + pushed);
    std::vector<std::string> functions;
    for (const auto& frame : Drained(c))
        functions.push_back(Field(frame[0u], L"3"));
    EXPECT_EQ(functions, (std::vector<std::string> { "56005", "56005", "56006" }));

    book = sim.Book("demo");
    // The full book is kept, so a refused line that changed even one field of it would show.
    const Json::Value before = book;
    // In turn: an unknown user, zero lots, lots that are no number, an unknown contract, an array
    // in place of an object, no record, and no user.
    for (const char* bad : { R"(place nobody {"54": "SHFE", "63": "rb2701", "112": "0", "117": "0", "130": "2", "40": "1"})",
                             R"(place demo {"54": "SHFE", "63": "rb2701", "112": "0", "117": "0", "130": "0", "40": "1"})",
                             R"(place demo {"54": "SHFE", "63": "rb2701", "112": "0", "117": "0", "130": "abc", "40": "1"})",
                             R"(place demo {"54": "SHFE", "63": "xx9999", "112": "0", "117": "0", "130": "1", "40": "1"})",
                             R"(place demo ["54", "SHFE"])", "place demo", "place" }) {
        EXPECT_EQ(sim.Control(bad), std::string("ERROR ") + bad);
        EXPECT_EQ(sim.Book("demo"), before) << bad;
    }
    EXPECT_TRUE(Drained(c).empty());
}

TEST_F(TradeKindsProcess, ExerciseOrdersArePushedKeptByNumberAndAnsweredBy6103)
{
    Vksim sim;
    ASSERT_TRUE(sim.Start({ "trade", "--clock", "manual", "--panels", "--account", "demo:demo", "--account", "b:pw" }));
    StepClient c(sim.Ready("trade"));
    ASSERT_TRUE(c.Login());
    EXPECT_EQ(c.Ask(6103).size(), 1u);  // the header alone
    // A position is opened first so that the comparison after the exercise orders has something to
    // compare. Its pushes are drained because the loop below expects exactly one frame for each
    // line.
    c.Ask(6021, { MarketOrder("SHFE", "au2704", '0', 1) });
    Drained(c);
    const Json::Value positions = c.Ask(6014);
    ASSERT_EQ(positions.size(), 2u);
    const std::string first =
        R"(exec-order demo {"65": "X1", "54": "SHFE", "63": "au2704C580", "112": "0", "156": "1", "261": "1", "130": "3"})";
    // The same number, "X1", comes with a new state. It must replace the first record, so 6103
    // later gives one record with state "3" and not two.
    const std::string second =
        R"(exec-order demo {"65": "X1", "54": "SHFE", "63": "au2704C580", "112": "0", "156": "3", "261": "1", "130": "3"})";
    for (const auto& [line, status] : { std::pair { first, "1" }, std::pair { second, "3" } }) {
        EXPECT_EQ(sim.Control(line), "DONE " + line);
        const auto frames = Drained(c);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(Field(frames[0][0u], L"3"), "56103");
        EXPECT_EQ(Field(frames[0][1u], L"65"), "X1");
        EXPECT_EQ(Field(frames[0][1u], L"156"), status);
        EXPECT_EQ(Field(frames[0][1u], L"63"), "au2704C580");
    }
    Json::Value kept = c.Ask(6103);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(Field(kept[1u], L"156"), "3");
    const Json::Value after = c.Ask(6014);
    ASSERT_EQ(after.size(), 2u);
    // An exercise order is only recorded and pushed: the position is the same record as before.
    EXPECT_EQ(after[1u], positions[1u]);

    // An injected push reaches the link but is not kept, which is why 6103 still knows "X1" alone
    // at the end.
    EXPECT_EQ(sim.Control(R"(inject demo [{"3": "56103"}, {"65": "X9", "156": "1"}])"),
              R"(DONE inject demo [{"3": "56103"}, {"65": "X9", "156": "1"}])");
    EXPECT_EQ(Drained(c).size(), 1u);
    // A record needs its "65", a positive number of lots and a known contract, and the line needs
    // a known user and an object.
    for (const char* bad : { R"(exec-order demo {"54": "SHFE", "63": "au2704C580", "130": "1"})",
                             R"(exec-order demo {"65": "X2", "54": "SHFE", "63": "au2704C580", "130": "abc"})",
                             R"(exec-order demo {"65": "X2", "54": "SHFE", "63": "au2704C580", "130": "0"})",
                             R"(exec-order demo {"65": "X2", "54": "SHFE", "63": "xx9999", "130": "1"})",
                             R"(exec-order nobody {"65": "X2", "54": "SHFE", "63": "au2704C580", "130": "1"})",
                             R"(exec-order {"65": "X2", "54": "SHFE", "63": "au2704C580", "130": "1"})",
                             R"(exec-order demo [1, 2])", "exec-order demo", "exec-order" })
        EXPECT_EQ(sim.Control(bad), std::string("ERROR ") + bad);
    EXPECT_TRUE(Drained(c).empty());
    kept = c.Ask(6103);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(Field(kept[1u], L"65"), "X1");
    EXPECT_EQ(sim.Book("demo")[L"execOrders"].size(), 1u);
}

TEST_F(TradeKindsProcess, WithThePanelsASpreadBooksBothLegsAndForeignFuturesNet)
{
    Vksim sim;
    // The third part of an account sets its kind; 9 is the one whose foreign futures are netted
    // below.
    ASSERT_TRUE(sim.Start({ "trade", "--clock", "manual", "--panels", "--account", "demo:demo", "--account", "ff:pw:9" }));
    const std::uint16_t port = sim.Ready("trade");
    StepClient c(port), ff(port);
    ASSERT_TRUE(c.Login());
    ASSERT_TRUE(ff.Login("ff", "pw"));

    const Json::Value contracts = c.Ask(6018);
    // `kind` stays empty if the list lacks the spread, so the check fails in that case too.
    std::string kind;
    for (Json::ArrayIndex i = 1; i < contracts.size(); ++i)
        if (Field(contracts[i], L"63") == "SPrb2705&rb2710")
            kind = Field(contracts[i], L"436");
    EXPECT_EQ(kind, "3");
    c.Ask(6021, { MarketOrder("SHFE", "SPrb2705&rb2710", '0', 1) });
    std::vector<Json::Value> fills;
    for (const auto& frame : Drained(c))
        if (Field(frame[0u], L"3") == "56006")
            fills.push_back(frame[1u]);
    // One lot of the spread is one fill under the spread's own code; the legs show up in the
    // positions and in the book's trade.
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(Field(fills[0], L"63"), "SPrb2705&rb2710");
    const Json::Value positions = c.Ask(6014);
    // The maps are compared whole, so a position left under the spread's code would fail as well.
    EXPECT_EQ(Net(positions, 1), (std::map<std::string, long long> { { "rb2705", 1 }, { "rb2710", -1 } }));
    const Json::Value legs = sim.Book("demo")[L"trades"][0u][L"legs"];
    ASSERT_EQ(legs.size(), 2u);
    // The fill's price is the first leg's less the second's. The comparison of doubles is exact,
    // so it relies on prices that subtract without rounding, as whole numbers do.
    EXPECT_EQ(std::stod(Field(legs[0u], L"114")) - std::stod(Field(legs[1u], L"114")), std::stod(Field(fills[0], L"114")));

    struct Step {
        char direction;
        int lots;
        long long net;
    };
    long long traded = 0;
    // Buying 2, selling 3 and buying 1 leads to 2, -1 and 0. The offset stays '0' throughout, so
    // the sale must close the long lots and open a short one by itself.
    for (const Step& s : { Step { '0', 2, 2 }, Step { '1', 3, -1 }, Step { '0', 1, 0 } }) {
        ff.Ask(6021, { MarketOrder("NYMEX", "CL2702", s.direction, s.lots) });
        for (const auto& frame : Drained(ff))
            if (Field(frame[0u], L"3") == "56006")
                traded += (s.direction == '0' ? 1 : -1) * std::stoll(Field(frame[1u], L"113"));
        const Json::Value answer = ff.Ask(6014);
        const Json::Value book = sim.Book("ff");
        EXPECT_EQ(Net(answer, 1)["CL2702"], s.net);
        EXPECT_EQ(Net(book[L"positions"], 0)["CL2702"], s.net);
        EXPECT_EQ(traded, s.net);
        EXPECT_EQ(answer.size() - 1, book[L"positions"].size());
        // With its header the answer has at most two elements: long and short never stand side by
        // side, and at a net of 0 a missing record reads as 0 in Net.
        EXPECT_LE(answer.size(), 2u);
    }
}

TEST_F(TradeKindsProcess, AStockAccountTradesItsUniverseFilesStocksInUnits)
{
    const std::string path = root + "/universe.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the process starts and reads it.
    std::ofstream(path) << market::UniverseToJson(StockUniverse(DefaultUniverse()));
    Vksim sim;
    ASSERT_TRUE(sim.Start({ "trade", "--clock", "manual", "--universe", path, "--account", "stk:pw:0", "--account",
                            "demo:demo" }));
    const std::uint16_t port = sim.Ready("trade");
    StepClient c(port), demo(port);
    ASSERT_TRUE(c.Login("stk", "pw"));
    ASSERT_TRUE(demo.Login());
    std::string unit;
    const Json::Value contracts = c.Ask(6018);
    // The code is matched as text; "000001" would lose its zeros as a number.
    for (Json::ArrayIndex i = 1; i < contracts.size(); ++i)
        if (Field(contracts[i], L"63") == "000001")
            unit = Field(contracts[i], L"1008");
    EXPECT_EQ(unit, "100");

    EXPECT_EQ(sim.Control("pushes off"), "DONE pushes off");
    EXPECT_EQ(Field(c.Ask(6021, { MarketOrder("SZSE", "000001", '0', 100) })[0u], L"1"), "0");
    EXPECT_TRUE(Drained(c).empty());
    // With pushes off the trade has to be fetched: 6019 gives the filled order and 6016 its trade.
    const Json::Value orders = c.Ask(6019), trades = c.Ask(6016);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(Field(orders[1u], L"156"), "3");
    ASSERT_EQ(trades.size(), 2u);
    EXPECT_EQ(Field(trades[1u], L"113"), "100");
    EXPECT_EQ(Net(sim.Book("stk")[L"positions"], 0)["000001"], 100);

    const Json::Value fund = c.Ask(6012)[1u];
    // Refused in turn: 150 is no multiple of the unit of 100, 200 is more than the 100 held, a
    // futures account orders a stock, and the stock account orders a future.
    for (const auto& [who, order] : { std::pair { &c, MarketOrder("SZSE", "000001", '0', 150) },
                                      std::pair { &c, MarketOrder("SZSE", "000001", '1', 200) },
                                      std::pair { &demo, MarketOrder("SZSE", "000001", '0', 100) },
                                      std::pair { &c, MarketOrder("SHFE", "rb2701", '0', 1) } })
        EXPECT_LT(std::stoi(Field(who->Ask(6021, { order })[0u], L"1")), 0) << order;
    // An unchanged fund record shows that the refused orders tied up no money.
    EXPECT_EQ(c.Ask(6012)[1u], fund);
    EXPECT_EQ(c.Ask(6019).size(), 2u);
    EXPECT_EQ(demo.Ask(6019).size(), 1u);
}

TEST_F(TradeKindsProcess, PanelsAndAUniverseFileExcludeEachOther)
{
    const std::string path = root + "/universe.json";
    // The file is a valid universe, so the only ground for refusal is that it comes together with
    // --panels.
    std::ofstream(path) << market::UniverseToJson(DefaultUniverse());
    Vksim sim;
    ASSERT_TRUE(sim.Start({ "trade", "--clock", "manual", "--panels", "--universe", path }));
    // Start succeeds because the process does launch; the refusal shows in the empty line where
    // other runs report that they are ready.
    EXPECT_EQ(sim.ReadLine(5s), "");
}

}  // namespace
}  // namespace sim::trade::testing
