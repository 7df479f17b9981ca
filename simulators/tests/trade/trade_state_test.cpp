// `vksim trade --state`: the broker's books survive a kill at any moment and come back at the
// next start; a state file that cannot be read starts empty books and is written again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "market/calendar.h"
#include "step_client.h"
#include "vksim_driver.h"

namespace sim::trade::testing {
namespace {

class TradeState : public ::testing::Test {
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/tsimstateXXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        root = dir;
        state = root + "/broker.state";
    }
    void TearDown() override { std::system(("rm -rf " + root).c_str()); }

    // A broker over the state file, its clock in a morning session; the port of its wire.
    std::uint16_t Start(Vksim& sim)
    {
        if (!sim.Start({ "trade", "--clock", "manual", "--account", "demo:demo", "--state", state }))
            return 0;
        const std::uint16_t port = sim.Ready("trade");
        EXPECT_EQ(sim.Control(kMorning), "DONE " + kMorning);
        return port;
    }

    const std::string kMorning = "time " + std::to_string(sim::market::TimeOf(20261110, 600));
    std::string root;
    std::string state;
};

// A market order of one lot: an open buy, or the close of one lot bought today.
std::string OneLot(bool open)
{
    return std::string("{\"54\":\"SHFE\",\"63\":\"rb2701\",\"112\":\"") + (open ? "0" : "1") + "\",\"117\":\"" +
           (open ? "0" : "2") + "\",\"130\":\"1\",\"40\":\"1\"}";
}

int Lots(const Json::Value& record, const wchar_t* field)
{
    const std::string text = Field(record, field);
    return text.empty() ? 0 : std::stoi(text);
}

// Each order of the book once, each filled lot booked once by one trade, and the position
// what the trades made of it.
void ExpectWholeBook(const Json::Value& book)
{
    std::map<std::string, int> traded;
    std::set<std::string> numbers;
    for (const Json::Value& o : book[L"orders"]) {
        EXPECT_TRUE(numbers.insert(Field(o, L"65")).second) << "order " << Field(o, L"65") << " twice";
        traded[Field(o, L"65")] = Lots(o, L"113");
    }
    std::map<std::string, int> filled;
    std::set<std::string> trades;
    int held = 0;
    for (const Json::Value& t : book[L"trades"]) {
        EXPECT_TRUE(trades.insert(Field(t, L"66")).second) << "trade " << Field(t, L"66") << " twice";
        filled[Field(t, L"65")] += Lots(t, L"113");
        held += Field(t, L"112") == "0" ? Lots(t, L"113") : -Lots(t, L"113");
    }
    for (const auto& [number, lots] : traded)
        EXPECT_EQ(filled[number], lots) << "the fills of order " << number;
    int position = 0;
    for (const Json::Value& p : book[L"positions"])
        position += Field(p, L"112") == "0" ? Lots(p, L"135") : -Lots(p, L"135");
    EXPECT_EQ(position, held);
}

// Killed 100 times while orders are on their way: every order the broker answered is in the
// books after the restart, once, with its fills; none is numbered again.
TEST_F(TradeState, AKilledBrokerKeepsEveryAnsweredOrderAndItsFills)
{
    std::mt19937 random(20270101);
    std::set<std::string> answered;
    std::size_t sent = 0;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Vksim sim;
        const std::uint16_t port = Start(sim);
        ASSERT_NE(port, 0);
        const Json::Value book = sim.Book("demo");
        ExpectWholeBook(book);
        std::set<std::string> kept;
        for (const Json::Value& o : book[L"orders"])
            kept.insert(Field(o, L"65"));
        for (const std::string& number : answered)
            ASSERT_EQ(kept.count(number), 1u) << "answered order " << number << " lost";
        ASSERT_LE(kept.size(), sent);

        StepClient c(port);
        ASSERT_TRUE(c.Login());
        const int batch = 1 + int(random() % 6);
        std::vector<int> requests;
        for (int i = 0; i < batch; ++i) {
            requests.push_back(c.Send(6021, { OneLot((sent + i) % 2 == 0) }));
        }
        sent += std::size_t(batch);
        // Some answers read, the others still on their way when the broker dies.
        const int read = int(random() % (batch + 1));
        for (int i = 0; i < read; ++i) {
            const Json::Value answer = c.Answer(requests[std::size_t(i)]);
            ASSERT_TRUE(answer.isArray());
            if (Field(answer[0u], L"1") == "0")
                answered.insert(Field(answer[1u], L"65"));
        }
        if (random() % 2)
            ::usleep(random() % 3000);
        sim.Kill();
    }
    Vksim sim;
    ASSERT_NE(Start(sim), 0);
    const Json::Value book = sim.Book("demo");
    ExpectWholeBook(book);
    EXPECT_GE(book[L"orders"].size(), answered.size());
    EXPECT_GT(answered.size(), 100u);
}

// What cannot be read starts empty books, which then go to the file again.
TEST_F(TradeState, AStateFileThatCannotBeReadStartsEmptyAndIsWrittenAgain)
{
    const std::string cases[] = {
        "",                                                  // empty
        "{\"Kind\":\"vksim trade state\",\"Version\":1,\"Ord",  // torn
        "{\"Kind\":\"vksim trade state\",\"Version\":99}",   // another version
        "[1,2,3]",                                           // no state at all
        std::string(100000, '['),                            // nested past the reader's limit
        "{\"Kind\":\"vksim trade state\",\"Version\":1,\"Orders\":[{\"Number\":1,\"Contract\":\"nope\"}]}",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        std::ofstream(state, std::ios::binary | std::ios::trunc) << text;
        Vksim sim;
        const std::uint16_t port = Start(sim);
        ASSERT_NE(port, 0);
        EXPECT_EQ(sim.Book("demo")[L"orders"].size(), 0u);
        StepClient c(port);
        ASSERT_TRUE(c.Login());
        const Json::Value answer = c.Ask(6021, { OneLot(true) });
        ASSERT_EQ(Field(answer[0u], L"1"), "0");
        sim.Kill();

        Vksim again;
        ASSERT_NE(Start(again), 0);
        const Json::Value book = again.Book("demo");
        ASSERT_EQ(book[L"orders"].size(), 1u);
        EXPECT_EQ(Field(book[L"orders"][0u], L"65"), Field(answer[1u], L"65"));
    }
    // Missing: the same.
    std::remove(state.c_str());
    Vksim sim;
    ASSERT_NE(Start(sim), 0);
    EXPECT_EQ(sim.Book("demo")[L"orders"].size(), 0u);
}

}  // namespace
}  // namespace sim::trade::testing
