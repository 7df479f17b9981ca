/*
 * Runs a quote server inside the test process and checks its answers over real client connections,
 * byte by byte or through a template walker. A fixture builds a market model, a manual clock and
 * the server on top of both; a test logs a client in on the main port, and the token from that
 * login admits a second client on the push port. Expected values are mostly worked out from the
 * same model at the same clock time, so they follow the model rather than fixed prices. The clock
 * moves only when a test moves it, and ordinary pushes are driven by PumpOnce, so a test must
 * advance the clock first, pump next and read last. Packet types stand at the front of each
 * exchange: 180 login, 183 data, 184 pushes, 203 refusal, and -1 when nothing could be read.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "market/calendar.h"
#include "platform/clock.h"
#include "quote/quote_sim.h"
#include "quote_client.h"
#include "quotecom/request_bodies.h"

namespace sim::quote {
namespace {

using namespace sim::market;
using namespace sim::quote::testing;
using namespace std::chrono_literals;

// A Tuesday, 10:00: every default market is in its morning session.
constexpr int kDay = 20261110;

// mkdtemp fills in the six X characters in place, so the name has to be a writable array and not a
// literal's pointer. It gives null on failure, which becomes an empty string here for SetUp to
// assert on.
std::string MakeTempFolder()
{
    char name[] = "/tmp/qsimtestXXXXXX";
    const char* made = ::mkdtemp(name);
    return made ? made : "";
}

// Copies the bytes instead of casting the pointer, because the offsets in these packets are often
// unaligned. The value is read in the host's byte order and nothing checks the range, so the
// caller must know that at + 4 lies within the bytes.
std::uint32_t U32(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

std::uint16_t U16(const std::string& bytes, std::size_t at)
{
    std::uint16_t v = 0;
    std::memcpy(&v, bytes.data() + at, 2);
    return v;
}

// The fixture shares one model and one clock with the server: a test that moves the clock or reads
// the model's ticks sees what the server sees. Clients are locals of the test bodies, so they are
// gone before TearDown stops the server.
class QuoteSimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        files = MakeTempFolder();
        ASSERT_FALSE(files.empty());
        ::mkdir((files + "/public").c_str(), 0755);
        model = std::make_shared<MarketModel>(DefaultUniverse(), 7);
        // Times of day are given in minutes after midnight, so 600 is 10:00 and 930 is 15:30. In
        // manual mode two requests in a row see the same moment, which lets a test compare an
        // answer with the model exactly.
        clock = std::make_shared<MarketClock>(ClockMode::Manual, model->GetCalendar(), TimeOf(kDay, 600));
        QuoteSimOptions options;
        options.templatePath = TemplatePath();
        options.filesRoot = files;
        sim = std::make_unique<QuoteSim>(model, clock, options);
        std::string error;
        // Both ports are passed as 0, and the tests ask Port() and PushPort() for the real ones
        // once the server has started.
        ASSERT_TRUE(sim->Start(0, 0, &error)) << error;
    }
    // Runs even when SetUp has failed. The server goes first because the folder about to be
    // removed is the root it serves files from. The check for an empty name keeps the shell
    // command from running without a folder, which is also the case for a derived fixture that
    // makes none.
    void TearDown() override
    {
        sim.reset();
        if (!files.empty())
            std::system(("rm -rf " + files).c_str());
    }

    // Gives a client already logged in on the main port. Its token is what Push needs, so a test
    // calls this one first. The login check is not fatal: after a failure the client is still
    // returned and later requests fail in their turn.
    std::unique_ptr<QuoteClient> Main()
    {
        auto c = std::make_unique<QuoteClient>(sim->Port());
        EXPECT_TRUE(c->Login());
        return c;
    }
    // Logs in on the push port with the token in field 6 in place of a name and password. The
    // server must have issued that token to a main connection before.
    std::unique_ptr<QuoteClient> Push(std::uint32_t token)
    {
        auto c = std::make_unique<QuoteClient>(sim->PushPort());
        EXPECT_EQ(c->Ask(180, "1=1|6=" + std::to_string(token) + "|10=1511|11 = 0").type, 180);
        return c;
    }
    // Sends one data request and splits the answer into its records. The type check names the
    // request on failure but does not stop the test, so a refused request usually shows up again
    // as a wrong record count in the caller.
    std::vector<Walked> Data(QuoteClient& c, const std::string& body)
    {
        const Packet p = c.Ask(183, body);
        EXPECT_EQ(p.type, 183) << body;
        return WalkBatch(p.body);
    }

    std::string files;
    std::shared_ptr<MarketModel> model;
    std::shared_ptr<MarketClock> clock;
    std::unique_ptr<QuoteSim> sim;
};

TEST_F(QuoteSimTest, LoginAnswerLayout)
{
    // One connection is used for all of these steps on purpose: a request before login and a wrong
    // digest are both answered with 203, and the connection must survive them so that the right
    // digest can still log in.
    QuoteClient c(sim->Port());
    const Packet before = c.Ask(183, "1=23|2=0");
    EXPECT_EQ(before.type, 203);
    EXPECT_GE(before.Length(), 136u);
    const Packet wrong = c.Ask(180, "1=0|2=demo|3=00000000000000000000000000000000|9=1|10=1511|11=0|14=1|13 =");
    EXPECT_EQ(wrong.type, 203);
    EXPECT_GE(wrong.Length(), 136u);

    // The password travels as the hex text of its MD5 digest, not in clear.
    const std::string digest = Veko::Utility::Md5Hex(reinterpret_cast<const std::uint8_t*>("demo"), 4);
    const Packet p = c.Ask(180, "1=0|2=demo|3=" + digest + "|9=1|10=1511|11=0|14=1|13 =");
    ASSERT_EQ(p.type, 180);
    ASSERT_EQ(p.Length(), 503u);
    // Twelve zero bytes stand in for the header, which the body does not contain, so that the
    // offsets below count from the start of the packet. The same step comes back wherever a layout
    // is checked.
    const std::string packet = std::string(12, '\0') + p.body;
    EXPECT_EQ(packet[12], 0);  // login type
    // A four-byte count of 5 at 469 is followed by five entries of six bytes from 473: two bytes
    // of market and four bytes of 0xFF. They end at 473 + 5 * 6 = 503, the length asserted above.
    EXPECT_EQ(packet.substr(469, 4), std::string("\x05\x00\x00\x00", 4));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(U32(packet, 473 + 6 * i + 2), 0xFFFFFFFFu) << i;
    EXPECT_EQ(U16(packet, 473), 2000);
    // A hundred bytes from 349 have all their bits set except for one: byte 6 is 0xF7, which is
    // 0xFF without the bit 0x08. The cast to an unsigned byte is needed since a plain char may be
    // negative and would never equal 0xFF.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(std::uint8_t(packet[349 + i]), i == 6 ? 0xF7 : 0xFF) << i;
    EXPECT_EQ(c.Ask(1, "").type, 1);
}

TEST_F(QuoteSimTest, TokenLoginAndSmallRequests)
{
    auto c = Main();
    QuoteClient stranger(sim->PushPort());
    EXPECT_EQ(stranger.Ask(184, "1=1|2=2000|3=rb2701|7=1").type, 203);
    // One more than the valid token is refused just as a subscription before login is, so the push
    // port admits a client by the exact token and not by the fact that somebody is logged in.
    EXPECT_EQ(stranger.Ask(180, "1=1|6=" + std::to_string(c->token + 1) + "|10=1511|11 = 0").type, 203);
    auto push = Push(c->token);
    EXPECT_EQ(push->Ask(1, "").type, 1);

    // Change of password: a bare answer, a 203 for a wrong old password; never logged in clear.
    Packet changed = c->Ask(189, "1=0|2=demo|3=demo|4=731950");
    EXPECT_EQ(changed.type, 189);
    EXPECT_TRUE(changed.body.empty());
    // The password set just before serves as the old one here and is replaced again. The next
    // request repeats it as the old password, and since it is out of date by then the answer is
    // 203. The logins at the end of the test use the latest password.
    EXPECT_EQ(c->Ask(189, "1=0|2=demo|3=731950|4=654321").type, 189);
    EXPECT_EQ(c->Ask(189, "1=0|2=demo|3=731950|4=x").type, 203);
    // Searches the value of each field of each logged request, whatever its type, so a password
    // would be found even if it were logged under another field number.
    for (const auto& entry : sim->Log()->Snapshot())
        for (const auto& [number, value] : entry.fields)
            EXPECT_TRUE(value.find("731950") == std::string::npos && value.find("654321") == std::string::npos);

    Packet logged = c->Ask(194, "1=1|2=text");
    EXPECT_EQ(logged.type, 194);
    EXPECT_TRUE(logged.body.empty());
    // This request type has no answer at all, so the test waits a short while and expects the read
    // to time out with type -1.
    c->Send(188, "1=20|2=0");
    EXPECT_EQ(c->Read(300ms).type, -1);
    EXPECT_EQ(c->Ask(185, "1=1").type, 203);
    EXPECT_EQ(c->Ask(183, "1=14|2=2000|3=rb2701").body, "");
    EXPECT_EQ(c->Ask(183, "1=2|2=1|3=2000").body, "");

    // Refuses exactly one login: the same name and password fail once and then succeed on the same
    // connection.
    sim->RefuseLogins(1);
    QuoteClient refused(sim->Port());
    EXPECT_FALSE(refused.Login("demo", "654321"));
    EXPECT_TRUE(refused.Login("demo", "654321"));
}

TEST_F(QuoteSimTest, EveryTemplateWalksBack)
{
    auto c = Main();
    const std::int64_t now = clock->NowMs();
    const auto ticks = model->Ticks("rb2701", kDay);
    // Keeps the latest tick not after the clock's time, which is the trade the server should be
    // quoting. It relies on the ticks being in time order, since each match replaces the one
    // before.
    const Tick* last = nullptr;
    for (const Tick& t : ticks)
        if (t.timeMs <= now)
            last = &t;
    ASSERT_NE(last, nullptr);

    // Each request is paired with the template its records must carry. The first field of the
    // request names that template, and the walker's ok flag must hold for each record, so a
    // template whose fields were written in another order or width than described would show here.
    const std::pair<std::string, int> requests[] = {
        { "1=23|2=0", 23 },
        { "1=15|4=2000", 15 },
        { "1=10|2=1|3=2000|4=rb2701|6=1|7=29", 10 },
        { "1=11|2=2000|3=rb2701|4=0|5=0", 11 },
        { "1=12|2=2000|3=rb2701|4=0|5=10|6=0", 12 },
        { "1=13|2=0|3=2000|4=rb2701|9=5", 13 },
        { "1=13|2=1|3=2000|4=rb2701|9=5", 13 },
        { "1=24|2=2000|3=rb2701", 24 },
        { "1=103|2=1|3=2000", 103 },
    };
    for (const auto& [body, id] : requests) {
        const auto records = Data(*c, body);
        ASSERT_FALSE(records.empty()) << body;
        for (const Walked& w : records) {
            EXPECT_EQ(w.templateId, id) << body;
            EXPECT_TRUE(w.ok) << body;
        }
    }
    const auto quote = Data(*c, "1=10|2=1|3=2000|4=rb2701|6=1|7=29");
    ASSERT_EQ(quote.size(), 1u);
    EXPECT_EQ(quote[0].fields.at(10), "rb2701");
    EXPECT_EQ(quote[0].fields.at(11), "2000");
    EXPECT_EQ(quote[0].fields.at(29), std::to_string(last->price));
    // The walker gives integer fields as whole numbers and double fields through std::to_string
    // with six decimals. A volume of 1234 therefore reads "1234.000000", and the expected value
    // has to be converted to double before it is turned into text.
    EXPECT_EQ(quote[0].fields.at(35), std::to_string(double(last->volume)));
    EXPECT_EQ(quote[0].fields.at(21), std::to_string(kDay));
    ASSERT_EQ(quote[0].records.size(), 5u);
    EXPECT_EQ(quote[0].records[0].at(40), std::to_string(last->bid[0]));

    // By market and group, with a count that disagrees with the pairs; unknown codes give nothing.
    EXPECT_EQ(Data(*c, "1=10|2=5|3=2000|5=0").size(), 3u);  // rb's three contracts
    // Field 2 says one pair but two follow, and the first has an unknown code. If the count were
    // obeyed the server would stop at xx9999 and send nothing; one record shows that it went on to
    // m2701.
    EXPECT_EQ(Data(*c, "1=10|2=1|3=2000|4=xx9999|3=2100|4=m2701").size(), 1u);
    const auto futures = Data(*c, "1=103|2=1|3=2000|4=rb2701");
    ASSERT_EQ(futures.size(), 1u);
    EXPECT_EQ(futures[0].fields.at(2004), "rb");
    EXPECT_TRUE(futures[0].fields.at(2005) == "77" || futures[0].fields.at(2005) == "78");
    // For a tick series an unknown code still yields one record with an empty array, whereas a
    // quote request leaves the unknown code out altogether.
    const auto unknown = Data(*c, "1=12|2=2000|3=xx9999|4=0|5=0|6=0");
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_TRUE(unknown[0].records.empty());
}

TEST_F(QuoteSimTest, FragmentedAnswersDecode)
{
    auto c = Main();
    const std::string body = "1=12|2=2000|3=rb2701|4=0|5=0|6=0";
    // The uncompressed answer is the reference for both compressed ones. The comparison holds
    // because the manual clock stands still: with time running, trades between the requests would
    // make the bodies differ.
    const Packet plain = c->Ask(183, body);
    ASSERT_GT(plain.body.size(), 8192u);
    for (Compression kind : { Compression::Lzw, Compression::Zlib }) {
        // Forces a compression for the answers that follow. Its flag must be set, the answer must
        // arrive in more than two fragments, and the client's decoded body must equal the plain
        // one to the byte.
        sim->ForceCompression(kind, 3000);
        const Packet p = c->Ask(183, body);
        EXPECT_GT(p.fragments, 2u);
        EXPECT_NE(p.flags & (kind == Compression::Lzw ? kQuoteFlagLzw : kQuoteFlagZlib), 0);
        EXPECT_EQ(p.body, plain.body);
    }
    EXPECT_LE(plain.Length(), 102400u);
}

TEST_F(QuoteSimTest, MarketInformationAndNameTables)
{
    auto c = Main();
    const Packet info = c->Ask(181, "1=1|4=1");
    ASSERT_EQ(info.type, 181);
    const std::string p = std::string(12, '\0') + info.body;
    // The market count stands at 28 and the first market's record at 30. A market takes 70 bytes,
    // with its group count at offset 58, and its groups follow directly, which is why the first
    // group, rb, begins at 30 + 70 = 100.
    EXPECT_EQ(U16(p, 28), 5);
    EXPECT_EQ(U16(p, 30), 2000);
    EXPECT_EQ(U16(p, 30 + 58), 3);  // rb, cu, au
    EXPECT_EQ(U16(p, 30 + 62), 3900);  // the night market's trading day ends at 15:00 of the next day
    const std::size_t rb = 30 + 70;
    EXPECT_EQ(p[rb + 52], 4);
    // Times are hours times 100 plus minutes, and the hours run on past 24 for the day after the
    // night session. So 2100 to 2300 is the night, 3300 is 33:00 or 09:00 of the next day, 3415 is
    // 10:15 and 3900 is 15:00. Begins fill four two-byte slots at 53 and ends the four at 61.
    const int begins[] = { 2100, 3300, 3430, 3730 }, ends[] = { 2300, 3415, 3530, 3900 };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(U16(p, rb + 53 + 2 * i), begins[i]);
        EXPECT_EQ(U16(p, rb + 61 + 2 * i), ends[i]);
    }
    EXPECT_EQ(std::string(p.c_str() + rb + 43), "rb");

    auto whole = Data(*c, "1=15|4=2000");
    ASSERT_EQ(whole.size(), 1u);
    // Field 101 tells the two forms of the answer apart: "0" marks a whole table, and anything
    // else a list of changes against the table the client already holds.
    EXPECT_EQ(whole[0].fields.at(101), "0");
    ASSERT_EQ(whole[0].records.size(), 11u);
    std::map<std::string, std::string> names;
    for (const auto& r : whole[0].records)
        names[r.at(10)] = r.at(3);
    EXPECT_EQ(names["rb2701"], "螺纹钢2701");  // the variety's name and the month
    EXPECT_EQ(names["au2708"], "黄金2708");
    // The table's checksum is the sum of field 18 over its records, cut to 16 bits. A sum of
    // 70000, for instance, gives 70000 - 65536 = 4464.
    unsigned sum = 0;
    for (const auto& r : whole[0].records)
        sum += unsigned(std::stoi(r.at(18)));
    EXPECT_EQ(whole[0].fields.at(100), std::to_string(sum & 0xFFFF));
    // Sends back the date, time and checksum of the table just received, as a client with a stored
    // table would. While nothing has changed, the answer is of the changes form and has no
    // records.
    const std::string stamp = "|2=" + whole[0].fields.at(21) + "|3=" + whole[0].fields.at(22) + "|4=2000|8=" +
                              whole[0].fields.at(100) + "|9=1";
    auto same = Data(*c, "1=15" + stamp);
    ASSERT_EQ(same.size(), 1u);
    EXPECT_NE(same[0].fields.at(101), "0");
    EXPECT_TRUE(same[0].records.empty());

    // The clock stands still by itself, so without this second the edits would happen at the very
    // time of the stamp the client holds.
    clock->Advance(1000);
    // The second member is the kind of edit: 1 adds a code, 2 removes one and 0 changes one. It
    // comes back in field 102 of the change list, in the order of the edits. Removing a code the
    // table lacks is refused.
    ASSERT_TRUE(sim->EditNameTable({ 2000, 1, "rb2801", "" }));
    ASSERT_TRUE(sim->EditNameTable({ 2000, 2, "cu2701", "" }));
    ASSERT_TRUE(sim->EditNameTable({ 2000, 0, "rb2705", "螺纹2705" }));
    EXPECT_FALSE(sim->EditNameTable({ 2000, 2, "zz0000", "" }));
    auto changes = Data(*c, "1=15" + stamp);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NE(changes[0].fields.at(101), "0");
    ASSERT_EQ(changes[0].records.size(), 3u);
    EXPECT_EQ(changes[0].records[0].at(10), "rb2801");
    EXPECT_EQ(changes[0].records[0].at(102), "1");
    EXPECT_EQ(changes[0].records[1].at(102), "2");
    EXPECT_EQ(changes[0].records[2].at(102), "0");
    EXPECT_EQ(changes[0].records[2].at(3), "螺纹2705");
    auto after = Data(*c, "1=15|4=2000");
    // One code added and one removed leave eleven, and the renamed one does not count. The
    // checksum is summed afresh because a client that applied the changes must arrive at the same
    // value as one that fetched the whole table.
    ASSERT_EQ(after[0].records.size(), 11u);
    sum = 0;
    for (const auto& r : after[0].records)
        sum += unsigned(std::stoi(r.at(18)));
    EXPECT_EQ(after[0].fields.at(100), std::to_string(sum & 0xFFFF));
    EXPECT_EQ(after[0].fields.at(100), std::to_string(sim->NameTableChecksum(2000)));

    // The status table carries the same stamp and checksum.
    const auto status = Data(*c, "1=23|2=0");
    ASSERT_EQ(status.size(), 5u);
    EXPECT_EQ(status[0].fields.at(11), "2000");
    EXPECT_EQ(status[0].fields.at(80), "2");
    EXPECT_EQ(status[0].fields.at(20), std::to_string(kDay));
    EXPECT_EQ(status[0].fields.at(100), after[0].fields.at(100));
    EXPECT_EQ(status[0].fields.at(21), after[0].fields.at(21));
}

TEST_F(QuoteSimTest, MarketStatusAndRolls)
{
    const struct {
        int market;
        int minute;
        int status;
        int day;
    } cases[] = {
        { 2000, 600, 2, kDay },          // morning session
        { 2000, 930, 0, kDay },          // 15:30, closed
        { 2000, 1235, 2, 20261111 },     // 20:35, rolled for the night session
        { 2300, 1235, 0, kDay },         // no night session: rolls in the morning
        { 2300, 545, 2, 20261111 },      // 09:05 next day (offset below)
    };
    for (const auto& k : cases) {
        // The last case needs the morning of the next day. Its minute, 545, marks it and picks the
        // other date, so another case at 09:05 of the first day could not be added without
        // changing this line.
        const std::int64_t at = k.minute == 545 ? TimeOf(20261111, 545) : TimeOf(kDay, k.minute);
        const MarketState s = sim->StateOf(k.market, at);
        EXPECT_EQ(s.status, k.status) << k.market << " " << k.minute;
        EXPECT_EQ(s.tradingDay, k.day) << k.market << " " << k.minute;
    }

    auto c = Main();
    auto push = Push(c->token);
    // Lets the server take note of the 10:00 state before the clock moves. This pump pushes no
    // status itself: the first packet read below is already the one for 15:30.
    sim->PumpOnce();
    clock->Set(TimeOf(kDay, 930));
    sim->PumpOnce();
    Packet closed = push->Read();
    ASSERT_EQ(closed.type, 184);
    auto records = WalkBatch(closed.body);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].templateId, 17);
    EXPECT_EQ(records[0].fields.at(80), "0");
    clock->Set(TimeOf(kDay, 1235));
    sim->PumpOnce();
    records = WalkBatch(push->Read().body);
    // At 20:35 four markets have rolled to the next trading day and opened. The day-only market is
    // still closed on its old day, so its state has not changed and it is left out of the push.
    ASSERT_EQ(records.size(), 4u);  // all but the day-only market
    EXPECT_EQ(records[0].fields.at(80), "2");
    EXPECT_EQ(records[0].fields.at(20), "20261111");

    // Rolls each market by one trading day from wherever it stands, without moving the clock. The
    // first had already gone on to the 11th and so reaches the 12th, while the day-only one goes
    // from the 10th to the 11th.
    sim->RollNow();
    records = WalkBatch(push->Read().body);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].fields.at(20), "20261112");
    EXPECT_EQ(records[3].fields.at(20), "20261111");  // CFFEX rolls from its own day
    EXPECT_EQ(records[0].fields.at(80), "2");
}

TEST_F(QuoteSimTest, SubscriptionsPushWholeThenDeltas)
{
    auto c = Main();
    auto push = Push(c->token);
    // Field 7 chooses the action: 1 subscribes, 2 unsubscribes the listed codes and 3 drops them
    // all without a list. Subscribing is answered at once with whole quotes and needs no pump.
    push->Send(184, "1=2|2=2000|3=rb2701|2=2100|3=m2701|7=1");
    const Packet first = push->Read();
    ASSERT_EQ(first.type, 184);
    auto records = WalkBatch(first.body);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[0].fields.count(23) && records[0].fields.count(30) && records[0].fields.count(29));
    EXPECT_EQ(records[0].records.size(), 5u);

    // Two minutes of market time give both contracts new trades, so one pump must push both. The
    // records then carry the fields that move, such as price and volume, and leave out those the
    // client already has from the whole quote.
    clock->Advance(120000);
    sim->PumpOnce();
    records = WalkBatch(push->Read().body);
    ASSERT_EQ(records.size(), 2u);
    for (const Walked& w : records) {
        EXPECT_TRUE(w.ok);
        for (int id : { 10, 11, 21, 22, 29, 35 })
            EXPECT_TRUE(w.fields.count(id)) << id;
        for (int id : { 23, 24, 30, 31 })
            EXPECT_FALSE(w.fields.count(id)) << id;
    }
    clock->Advance(1);
    sim->PumpOnce();  // nothing new within a millisecond
    EXPECT_EQ(push->Read(200ms).type, -1);

    push->Send(184, "1=1|2=2000|3=rb2701|7=2");
    // An unsubscription has no answer to wait for. The server handles a connection's requests in
    // order, so the echo of this packet shows that the request before it has taken effect; pumping
    // without it would be a race.
    EXPECT_EQ(push->Ask(1, "").type, 1);  // handled in order: the unsubscription is in
    clock->Advance(120000);
    sim->PumpOnce();
    records = WalkBatch(push->Read().body);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].fields.at(10), "m2701");
    push->Send(184, "7=3");
    EXPECT_EQ(push->Ask(1, "").type, 1);
    clock->Advance(120000);
    sim->PumpOnce();
    EXPECT_EQ(push->Read(200ms).type, -1);
}

TEST_F(QuoteSimTest, DayBarsPageForwardToAnEmptyAnswer)
{
    auto c = Main();
    // A count of zero or less without any bound asks for nothing and gets one record with an empty
    // array, not a refusal.
    EXPECT_TRUE(Data(*c, "1=13|2=0|3=2000|4=rb2701|9=0")[0].records.empty());
    EXPECT_TRUE(Data(*c, "1=13|2=0|3=2000|4=rb2701|9=-1")[0].records.empty());

    // Dates are numbers of the form yyyymmdd and cannot be subtracted directly. They go through a
    // running day number, which takes 60 days back from 20261110 to 20260911 across the ends of
    // the months.
    int begin = DateOfDay(DayNumber(kDay) - 60);
    std::vector<std::string> dates;
    int pages = 0;
    // Pages forward until an answer is empty. The limit of 20 ends the loop should the server keep
    // sending the same bars.
    for (; pages < 20; ++pages) {
        const auto page = Data(*c, "1=13|2=0|3=2000|4=rb2701|5=" + std::to_string(begin) + "|9=10");
        ASSERT_EQ(page.size(), 1u);
        if (page[0].records.empty())
            break;
        EXPECT_LE(page[0].records.size(), 10u);
        for (const auto& r : page[0].records) {
            EXPECT_GE(std::stoi(r.at(21)), begin);
            dates.push_back(r.at(21));
        }
        // The begin date is inclusive, so the next page has to start one calendar day after the
        // last bar received. Starting on that date itself would repeat the bar and the loop would
        // never reach an empty page.
        begin = DateOfDay(DayNumber(std::stoi(dates.back())) + 1);
    }
    // Every trading day from 60 days back to yesterday, once, in order.
    const Calendar& cal = model->GetCalendar();
    std::vector<std::string> expected;
    // NextTradingDay gives a day after its argument, so the search starts 61 days back in order
    // that the 60th day itself can be included. Today is left out because the day bars end with
    // yesterday.
    for (int d = cal.NextTradingDay(DateOfDay(DayNumber(kDay) - 61)); d < kDay; d = cal.NextTradingDay(d))
        expected.push_back(std::to_string(d));
    EXPECT_EQ(dates, expected);
    // Rounds up to whole pages: 35 bars make (35 + 9) / 10 = 4. The empty page is not counted,
    // since the loop is left before its counter goes up.
    EXPECT_EQ(std::size_t(pages), (expected.size() + 9) / 10);  // then the empty answer

    // With an end date and a count the page is taken backward, ending on that date. With both
    // bounds, as in the next request, each is inclusive: Monday the 2nd to Friday the 6th gives
    // five bars.
    const auto back = Data(*c, "1=13|2=0|3=2000|4=rb2701|7=20261109|9=10");
    ASSERT_EQ(back[0].records.size(), 10u);
    EXPECT_EQ(back[0].records.back().at(21), "20261109");
    const auto both = Data(*c, "1=13|2=0|3=2000|4=rb2701|5=20261102|7=20261106");
    EXPECT_EQ(both[0].records.size(), 5u);
    // Minute bars backward from now end at the last whole minute.
    const auto minutes = Data(*c, "1=13|2=1|3=2000|4=rb2701|9=30");
    ASSERT_EQ(minutes[0].records.size(), 30u);
    EXPECT_EQ(minutes[0].records.back().at(22), "100000");
}

TEST_F(QuoteSimTest, TicksPageFromTheirPosition)
{
    auto c = Main();
    const std::int64_t now = clock->NowMs();
    int n = 0;
    // Counts the trades up to now. Serials start at 0, so n is also the serial the next trade will
    // have, and asking from n lies just past the end.
    for (const Tick& t : model->Ticks("rb2701", kDay))
        n += t.timeMs <= now;
    ASSERT_GT(n, 100);
    // Position -1 with direction 1 means backward from the newest. Field 59 is the serial of the
    // first record sent and field 53 the number of ticks there are: with 5000 ticks, 100 of them
    // backward begin at 4900.
    const auto back = Data(*c, "1=12|2=2000|3=rb2701|4=-1|5=100|6=1");
    EXPECT_EQ(back[0].fields.at(59), std::to_string(n - 100));
    EXPECT_EQ(back[0].fields.at(53), std::to_string(n));
    EXPECT_EQ(back[0].records.size(), 100u);
    // Going down from serial 49 includes 49 itself, so only the 50 ticks from 0 to 49 exist
    // although 100 were asked for.
    const auto down = Data(*c, "1=12|2=2000|3=rb2701|4=49|5=100|6=1");
    EXPECT_EQ(down[0].fields.at(59), "0");
    EXPECT_EQ(down[0].records.size(), 50u);
    // A count of 0 sets no limit of its own, and the server's page size applies. The records start
    // at serial 10 and run to the newest tick if that comes sooner.
    const auto up = Data(*c, "1=12|2=2000|3=rb2701|4=10|5=0|6=0");
    EXPECT_EQ(up[0].fields.at(59), "10");
    EXPECT_EQ(up[0].records.size(), std::size_t(std::min(n - 10, kTickPage)));
    const auto past = Data(*c, "1=12|2=2000|3=rb2701|4=" + std::to_string(n) + "|5=10|6=0");
    EXPECT_TRUE(past[0].records.empty());
    EXPECT_EQ(past[0].fields.at(53), std::to_string(n));
}

TEST_F(QuoteSimTest, TrendOfTodayAndEarlierDays)
{
    auto c = Main();
    const auto today = Data(*c, "1=11|2=2000|3=rb2701|4=0|5=0");
    EXPECT_EQ(today[0].fields.at(20), std::to_string(kDay));
    ASSERT_FALSE(today[0].records.empty());
    // Trend points give their time as hours and minutes, "1000" for 10:00, unlike the bars, which
    // add the seconds.
    EXPECT_EQ(today[0].records.back().at(22), "1000");
    const auto earlier = Data(*c, "1=11|2=2000|3=rb2701|5=1|8=1");
    EXPECT_EQ(earlier[0].fields.at(20), "20261109");
    EXPECT_EQ(earlier[0].records.back().at(22), "1500");
    const auto dated = Data(*c, "1=11|2=2000|3=rb2701|4=20261109|5=0");
    EXPECT_EQ(dated[0].records.size(), earlier[0].records.size());

    // Volume and turnover run through the day: one point less the one before is its minute's.
    const auto points = model->Trend("rb2701", 20261109);
    ASSERT_EQ(dated[0].records.size(), points.size());
    // The model's points hold each minute's own turnover while the answer holds the running sum,
    // so the sum is built up here point by point. The tolerance grows with it: at a turnover of
    // 2000000 it is 2 + 1 = 3.
    double turnover = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        turnover += points[i].turnover;
        ASSERT_EQ(std::stod(dated[0].records[i].at(35)), double(points[i].totalVolume)) << i;
        ASSERT_NEAR(std::stod(dated[0].records[i].at(36)), turnover, 1e-6 * turnover + 1) << i;
        if (i > 0) {
            ASSERT_EQ(std::stod(dated[0].records[i].at(35)) - std::stod(dated[0].records[i - 1].at(35)),
                      double(points[i].volume)) << i;
        }
    }
}

TEST_F(QuoteSimTest, EarlierTrendsCountCalendarDaysFromTheDateAsked)
{
    auto c = Main();
    const struct {
        const char* fields;
        const char* day;   // empty: no trading day, no points
    } cases[] = {
        { "4=20261109|5=1|8=4", "20261105" },   // a Monday, four days back: the Thursday before
        { "4=20261110|5=1|8=1", "20261109" },   // a Tuesday: the Monday
        { "4=0|5=1|8=1", "20261109" },          // no date: from today
        { "4=20261109|5=1|8=1", "" },           // Sunday
        { "4=20261109|5=1|8=2", "" },           // Saturday
        { "4=20261109|5=1|8=-1", "" },
        { "4=20261399|5=1|8=1", "" },
        { "4=20261112|5=1|8=1", "" },           // after today
    };
    // Field 8 counts calendar days back from the date in field 4, and the result is not moved to a
    // trading day. One day back from Monday the 9th is a Sunday and gives no points, while four
    // days back is Thursday the 5th. An impossible date, a negative count and a day after today
    // give one record without points as well.
    for (const auto& k : cases) {
        const auto trend = Data(*c, std::string("1=11|2=2000|3=rb2701|") + k.fields);
        ASSERT_EQ(trend.size(), 1u) << k.fields;
        if (*k.day) {
            EXPECT_EQ(trend[0].fields.at(20), k.day) << k.fields;
            EXPECT_FALSE(trend[0].records.empty()) << k.fields;
        } else {
            EXPECT_TRUE(trend[0].records.empty()) << k.fields;
        }
    }
}

TEST_F(QuoteSimTest, FilesInChunksResumesAndBadNames)
{
    std::string content(100000, '\0');
    // The pattern runs through all 256 byte values, zero included, so content that was cut at a
    // zero byte or treated as text would not compare equal.
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = char(i * 7 + 3);
    const std::string served = files + "/public/big.bin";
    // The stream is a temporary and is closed at the end of this statement, so the whole file is
    // on disk before the server is asked for it.
    std::ofstream(served, std::ios::binary).write(content.data(), std::streamsize(content.size()));

    auto c = Main();
    std::string got;
    int answers = 0;
    while (got.size() < content.size() && answers < 10) {
        // Each request names the number of bytes already received as its offset. The loop
        // therefore ends by itself when the file is complete, and the limit of ten answers stops
        // it if an answer brings no data.
        const Packet p = c->Ask(182, *Veko::QuoteCom::BuildFileChunkBody(L"big.bin", -1, int(got.size())));
        ASSERT_EQ(p.type, 182);
        ASSERT_GE(p.Length(), 72u);
        const std::string packet = std::string(12, '\0') + p.body;
        // The answer repeats the name in the 32 bytes from 12, gives the file's full size at 44
        // and starts the data at 72. An answer of exactly 72 bytes thus has no data.
        EXPECT_EQ(std::string(packet.c_str() + 12), "big.bin");
        EXPECT_EQ(U32(packet, 44), 100000u);
        EXPECT_EQ(packet[69], 0);
        got += packet.substr(72);
        ++answers;
    }
    // With chunks of 32768 bytes, the size named in the requests further down, three make 98304
    // and the fourth brings the remaining 1696.
    EXPECT_EQ(answers, 4);
    EXPECT_EQ(got, content);

    const std::string local = files + "/local.bin";
    std::ofstream(local, std::ios::binary).write(content.data(), std::streamsize(content.size()));
    struct stat info {};
    ASSERT_EQ(::stat(served.c_str(), &info), 0);
    // The local copy was written later than the served file, so its modification time is set to
    // match. Equal size and time let the server answer with the bare 72 bytes; the same content
    // with a time 100 seconds older is sent again.
    utimbuf times { info.st_atime, info.st_mtime };
    ASSERT_EQ(::utime(local.c_str(), &times), 0);
    const auto resume = Veko::QuoteCom::BuildFileResumeBody(L"big.bin", -1, platform::Utf8ToWide(local), 0);
    EXPECT_EQ(c->Ask(182, *resume).Length(), 72u);
    times.modtime -= 100;
    ASSERT_EQ(::utime(local.c_str(), &times), 0);
    const auto stale = Veko::QuoteCom::BuildFileResumeBody(L"big.bin", -1, platform::Utf8ToWide(local), 0);
    EXPECT_GT(c->Ask(182, *stale).Length(), 72u);

    const std::string longName(32, 'a');
    // The elements of the braced list must all have one type, which is why the long name is passed
    // as a C string among the literals. Names with separators, wildcards or 32 characters, a
    // missing file and an empty name all get the same 203.
    for (const std::string name : { "../x", "a/b", "a\\b", "*.ini", "a?", longName.c_str(), "missing.ini", "" })
        EXPECT_EQ(c->Ask(182, "1=" + name + "|5=0|6=32768|7=-1").type, 203) << name;
    // Thirty-one characters and a closing zero just fill the 32 bytes the answer has for the name.
    const std::string ok31(31, 'b');
    std::ofstream(files + "/public/" + ok31) << "x";
    EXPECT_EQ(c->Ask(182, "1=" + ok31 + "|5=0|6=32768|7=-1").type, 182);
    // Per-broker files sit in their own folder.
    EXPECT_EQ(c->Ask(182, "1=big.bin|5=0|6=32768|7=0").type, 203);
}

TEST(QuoteSimPaging, SelectPage)
{
    // A request holds begin, end and count, where -1 leaves a bound open, and the result is a
    // half-open range of indices. For { 20, -1, 2 } the label 20 is at index 1, so two labels give
    // 1 to 3. For { 15, 45, 0 } the labels 20, 30 and 40 lie within, and the page size of 3 passed
    // below applies since no count is given.
    const std::vector<std::int64_t> labels { 10, 20, 30, 40, 50 };
    const struct {
        PageRequest request;
        std::size_t lo, hi;
    } cases[] = {
        { { 20, -1, 2 }, 1, 3 },   // forward from an inclusive begin
        { { -1, 40, 2 }, 2, 4 },   // backward to an inclusive end
        { { -1, -1, 2 }, 3, 5 },   // backward from the newest
        { { 15, 45, 0 }, 1, 4 },   // both bounds: the last page within them
        { { 60, -1, 0 }, 5, 5 },   // past the history
        { { -1, 5, 3 }, 0, 0 },
    };
    for (const auto& k : cases) {
        const auto [lo, hi] = SelectPage(labels, k.request, 3);
        EXPECT_EQ(lo, k.lo);
        EXPECT_EQ(hi, k.hi);
    }
    EXPECT_TRUE(IsServableName(std::string(31, 'x')));
    EXPECT_FALSE(IsServableName(std::string(32, 'x')));
}

}  // namespace
}  // namespace sim::quote

namespace sim::quote {
namespace {

TEST_F(QuoteSimTest, SwitchesSlowDropAndNotice)
{
    auto c = Main();
    // This is the platform's clock and not the market's. It is process-wide, so it has to be
    // switched back before the test ends, or later tests would run on a clock that stands still.
    platform::UseVirtualClock(true, 1000000);
    sim->SlowAnswers(true);
    c->Send(183, "1=23|2=0");
    EXPECT_EQ(c->Read(300ms).type, -1);
    // The answer is still held after 5000 ms and is there after 6000, so the delay lies between
    // the two. The reads of 300 ms use real time and only give the server the chance to send too
    // early.
    platform::AdvanceVirtualClock(5000);
    EXPECT_EQ(c->Read(300ms).type, -1);
    platform::AdvanceVirtualClock(1000);
    EXPECT_EQ(c->Read().type, 183);
    sim->SlowAnswers(false);
    platform::UseVirtualClock(false);
    EXPECT_EQ(c->Ask(1, "").type, 1);

    sim->Notice(L"系统维护");
    const Packet notice = c->Read();
    ASSERT_EQ(notice.type, 190);
    const std::string packet = std::string(12, '\0') + notice.body;
    // The text starts at 48 in 16-bit units: the first character has the code U+7CFB and is read
    // back as one number.
    EXPECT_EQ(U16(packet, 48), 0x7CFB);  // 系

    sim->DropAll();
    // A closed connection reads as -1, the same as a timeout. The new client then shows that the
    // server dropped its connections but went on listening.
    EXPECT_EQ(c->Read().type, -1);
    QuoteClient again(sim->Port());
    EXPECT_TRUE(again.Login());
}

TEST_F(QuoteSimTest, ReinitialiseSendsAChangeToTwo)
{
    auto c = Main();
    auto push = Push(c->token);
    sim->Reinitialise();
    const auto records = WalkBatch(push->Read().body);
    // The push holds two rounds of the five markets in one packet: records 0 to 4 have status 0
    // and records 5 to 9 have status 2, so record 5 is the first market again. The trading day
    // stays the same.
    ASSERT_EQ(records.size(), 10u);
    EXPECT_EQ(records[0].fields.at(80), "0");
    EXPECT_EQ(records[5].fields.at(80), "2");
    EXPECT_EQ(records[5].fields.at(20), std::to_string(kDay));
}

}  // namespace
}  // namespace sim::quote

namespace sim::quote {
namespace {

TEST_F(QuoteSimTest, OddRequestsGetPlainAnswers)
{
    auto c = Main();
    // A malformed data request still gets type 183, never a refusal. The table separates answers
    // without any record from those with one record whose array is empty, and -1 leaves the array
    // unchecked where its length depends on the model.
    const struct {
        const char* body;
        std::size_t records;   // walked records in the answer
        int arrayRecords;      // records of the first one's array; -1 not checked
    } cases[] = {
        { "garbage", 0, -1 },
        { "1=10|2=3", 0, -1 },
        { "1=10|2=9|3=2000|4=rb2701", 1, -1 },
        { "1=13|2=0|3=2000|4=rb2701|5=abc|9=5", 1, 5 },
        { "1=13|2=9|3=2000|4=rb2701|5=20261399|9=5", 1, 0 },
        { "1=13|2=0|3=2000|4=rb2701|5=20991231", 1, 0 },
        { "1=13|2=1|3=2100|4=rb2701|9=5", 1, 0 },
        { "1=12|2=2000|3=rb2701|4=-2147483648|5=2147483647|6=1", 1, -1 },
        { "1=11|2=2000|3=rb2701|5=1|8=999999999", 1, 0 },
        { "1=11|2=2000|3=rb2701|4=20991231|5=0", 1, 0 },
        { "1=15|2=1|3=1|4=2000|8=99999|9=1", 1, 11 },
        { "1=15|4=9999", 1, 0 },
        { "1=24|2=2000|3=nothing", 1, 0 },
        { "1=77", 0, -1 },
    };
    // The largest and smallest 32-bit values stand in as position and count so that a sum or
    // difference of them in the server would overflow if done in 32 bits. The checksum 99999 is
    // above the 16-bit limit of 65535 and can match no table, so the whole table of eleven comes
    // back.
    for (const auto& k : cases) {
        const Packet p = c->Ask(183, k.body);
        ASSERT_EQ(p.type, 183) << k.body;
        const auto records = WalkBatch(p.body);
        // Has to be fatal, since the check of the array below reads the first record.
        ASSERT_EQ(records.size(), k.records) << k.body;
        for (const Walked& w : records) {
            EXPECT_TRUE(w.ok) << k.body;
        }
        if (k.arrayRecords >= 0) {
            EXPECT_EQ(records[0].records.size(), std::size_t(k.arrayRecords)) << k.body;
        }
    }
    EXPECT_EQ(c->Ask(182, "1=|5=0").type, 203);
    EXPECT_EQ(c->Ask(182, "5=0").type, 203);
}

}  // namespace
}  // namespace sim::quote

namespace sim::quote {
namespace {

// Finds the last price pushed for a code among the records of a packet. A packet that lacks the
// code, or has it without a price, gives "none", which can't be mistaken for a price.
std::string FixedQuoteNow(const std::vector<Walked>& records, const std::string& code)
{
    for (const Walked& w : records)
        if (w.fields.count(10) && w.fields.at(10) == code && w.fields.count(29))
            return w.fields.at(29);
    return "none";
}

TEST_F(QuoteSimTest, FixedPricesPushAtOnceAndHoldUntilTheModelIsBack)
{
    auto c = Main();
    auto push = Push(c->token);
    push->Send(184, "1=2|2=2000|3=rb2705|2=2000|3=au2702|7=1");
    ASSERT_EQ(WalkBatch(push->Read().body).size(), 2u);
    const auto rb = *model->Day("rb2705", kDay);
    // Ten steps below the upper limit is a valid price that leaves room for the book above it.
    const int fixed = rb.upperLimit - 10;

    EXPECT_EQ(sim->FixPrice("rb2705", std::to_string(fixed)), "");
    // No clock step and no pump come before this read: fixing a price pushes it by itself. The
    // pump after it must then repeat the fixed price even though the model has moved on in those
    // two minutes.
    EXPECT_EQ(FixedQuoteNow(WalkBatch(push->Read().body), "rb2705"), std::to_string(fixed));
    clock->Advance(120000);
    sim->PumpOnce();
    const auto pumped = WalkBatch(push->Read().body);
    EXPECT_EQ(FixedQuoteNow(pumped, "rb2705"), std::to_string(fixed));
    EXPECT_NE(FixedQuoteNow(pumped, "au2702"), "none");  // the others follow the model
    const auto asked = Data(*c, "1=10|2=1|3=2000|4=rb2705");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].fields.at(29), std::to_string(fixed));
    EXPECT_EQ(asked[0].records.at(0).at(42), std::to_string(fixed + 1));  // the book around it
    EXPECT_GE(std::stoi(asked[0].fields.at(27)), fixed);

    EXPECT_EQ(sim->FixLimit("rb2705", true), "");
    EXPECT_EQ(FixedQuoteNow(WalkBatch(push->Read().body), "rb2705"), std::to_string(rb.upperLimit));
    EXPECT_EQ(sim->FixLimit("rb2705", false), "");
    EXPECT_EQ(FixedQuoteNow(WalkBatch(push->Read().body), "rb2705"), std::to_string(rb.lowerLimit));
    // The word "model" in place of a price ends the fixing. The quote pushed in return carries the
    // model's latest trade at the clock's present time, so the expected tick is looked up only
    // after the clock was advanced.
    EXPECT_EQ(sim->FixPrice("rb2705", "model"), "");
    const auto ticks = model->Ticks("rb2705", kDay);
    const Tick* last = nullptr;
    for (const Tick& t : ticks)
        if (t.timeMs <= clock->NowMs())
            last = &t;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(FixedQuoteNow(WalkBatch(push->Read().body), "rb2705"), std::to_string(last->price));

    // Decimals: au moves by 0.02.
    const auto au = *model->Day("au2702", kDay);
    char text[32];
    // Prices are whole numbers inside the model and on the wire, in hundredths for au, while
    // FixPrice takes the decimal text. A lower limit of 90000 would give the text "900.04" and
    // come back as 90004, two steps of 0.02 above the limit.
    std::snprintf(text, sizeof text, "%.2f", (au.lowerLimit + 4) / 100.0);
    EXPECT_EQ(sim->FixPrice("au2702", text), "");
    EXPECT_EQ(FixedQuoteNow(WalkBatch(push->Read().body), "au2702"), std::to_string(au.lowerLimit + 4));
}

// Liquidity (48), the five-minute rise (64) and the five days' mean volume (1003) come from the
// model: the day's volume over the open interest, the last price over the model's price five
// minutes ago in percent, and the mean of the five trading days before.
TEST_F(QuoteSimTest, QuotesCarryLiquidityTheFiveMinuteRiseAndTheFiveDayVolume)
{
    auto c = Main();
    // At 10:05 the moment five minutes ago is 10:00, in the same session.
    clock->Set(TimeOf(kDay, 605));
    const auto asked = Data(*c, "1=10|2=1|3=2000|4=rb2705");
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_TRUE(asked[0].ok);
    const auto& fields = asked[0].fields;
    for (const int id : { 48, 64, 1003 })
        ASSERT_EQ(fields.count(id), 1u) << id;

    const Calendar& calendar = model->GetCalendar();
    std::int64_t total = 0;
    int day = kDay;
    for (int i = 0; i < 5; ++i) {
        // Steps back before reading, so today is not part of the mean. The last tick's volume is
        // the running total of its day, so one tick per day is enough.
        day = calendar.PrevTradingDay(day);
        total += model->Ticks("rb2705", day).back().volume;
    }
    EXPECT_DOUBLE_EQ(std::stod(fields.at(1003)), double(total) / 5);
    EXPECT_GT(total, 0);
    // With a volume of 50000 and an open interest of 200000 this is 25 percent.
    EXPECT_NEAR(std::stod(fields.at(48)), std::stod(fields.at(35)) * 100 / std::stod(fields.at(39)), 0.001);
    EXPECT_GT(std::stod(fields.at(48)), 0);

    // The model's price of five minutes ago, and a limit price against it.
    const auto ticks = model->Ticks("rb2705", kDay);
    // Starts from the day's first price, which stays the reference if no trade is as much as five
    // minutes old.
    int before = ticks.front().price;
    for (const Tick& t : ticks)
        if (t.timeMs <= clock->NowMs() - 5 * kMinuteMs)
            before = t.price;
    // In percent with two decimals: an ordinary move of a few ticks is a fraction of one.
    const auto rise = [&](double now) { return std::round((now - before) * 10000.0 / before) / 100; };
    EXPECT_NEAR(std::stod(fields.at(64)), rise(std::stod(fields.at(29))), 0.005);
    const auto rb = *model->Day("rb2705", kDay);
    ASSERT_EQ(sim->FixLimit("rb2705", true), "");
    const auto limited = Data(*c, "1=10|2=1|3=2000|4=rb2705");
    ASSERT_EQ(limited.size(), 1u);
    EXPECT_GE(rise(rb.upperLimit), 3);
    EXPECT_NEAR(std::stod(limited[0].fields.at(64)), rise(rb.upperLimit), 0.005);
    ASSERT_EQ(sim->FixLimit("rb2705", false), "");
    EXPECT_NEAR(std::stod(Data(*c, "1=10|2=1|3=2000|4=rb2705")[0].fields.at(64)), rise(rb.lowerLimit), 0.005);

    // A delta carries the five days' volume no more: it does not change within the day.
    auto push = Push(c->token);
    push->Send(184, "1=1|2=2000|3=rb2705|7=1");
    EXPECT_EQ(WalkBatch(push->Read().body).at(0).fields.count(1003), 1u);
    clock->Advance(60000);
    sim->PumpOnce();
    const auto delta = WalkBatch(push->Read().body);
    ASSERT_EQ(delta.size(), 1u);
    EXPECT_EQ(delta[0].fields.count(1003), 0u);
}

TEST_F(QuoteSimTest, FixedPricesOffTheGridOrLimitsAreRefused)
{
    const auto rb = *model->Day("rb2705", kDay);
    const auto au = *model->Day("au2702", kDay);
    char offGrid[32];
    // The au grid has steps of two hundredths, so three above the limit falls between two valid
    // prices: with a lower limit of 90000 the text would be "900.03".
    std::snprintf(offGrid, sizeof offGrid, "%.2f", (au.lowerLimit + 3) / 100.0);
    const struct {
        const char* code;
        std::string price;
        // Part of the message expected, which also fixes which check speaks up. Text that a number
        // parser may accept, such as "nan" or "1e12", counts as no number, while -3600 is a number
        // on the grid and fails at the limits instead.
        const char* why;
    } cases[] = {
        { "rb2705", "abc", "must be a number" },
        { "rb2705", "", "must be a number" },
        { "rb2705", "1e12", "must be a number" },
        { "rb2705", "nan", "must be a number" },
        { "rb2705", "3600.5", "not on the price grid" },
        { "au2702", offGrid, "not on the price grid" },
        { "rb2705", std::to_string(rb.upperLimit + 1), "outside the day's limits" },
        { "rb2705", std::to_string(rb.lowerLimit - 1), "outside the day's limits" },
        { "rb2705", "-3600", "outside the day's limits" },
        { "xx9999", "3600", "unknown code" },
    };
    for (const auto& k : cases)
        EXPECT_NE(sim->FixPrice(k.code, k.price).find(k.why), std::string::npos) << k.code << " " << k.price;
    EXPECT_NE(sim->FixLimit("xx9999", true).find("unknown code"), std::string::npos);
    auto c = Main();
    // A refused price must leave the quote alone, not just return a message.
    EXPECT_NE(Data(*c, "1=10|2=1|3=2000|4=rb2705")[0].fields.at(29), std::to_string(rb.upperLimit + 1));
}

}  // namespace
}  // namespace sim::quote

namespace sim::quote {
namespace {

// After the close, au2702's whole day, night session first, pages back to serial 0.
TEST_F(QuoteSimTest, AWholeNightAndDayOfTicksPagesBackToTheFirst)
{
    // After the close the server has the whole day, so its tick count and the model's are equal.
    // The assertion on the size makes sure that at least three pages are needed.
    clock->Set(TimeOf(kDay, 15 * 60 + 30));
    auto c = Main();
    const auto ticks = model->Ticks("au2702", kDay);
    ASSERT_GT(ticks.size(), std::size_t(2 * kTickPage));
    EXPECT_EQ(DateOfTime(ticks.front().timeMs), 20261109);  // the night before

    std::vector<std::map<int, std::string>> all;
    long long start = -1;
    int pages = 0;
    for (; pages < 10; ++pages) {
        // Asks for 3000 ticks backward from a serial, with -1 for the newest. Field 59 gives the
        // first serial of the page and the next request ends one below it, so that no tick is
        // missing or sent twice. Serial 0 ends the loop.
        const auto page = Data(*c, "1=12|2=2000|3=au2702|4=" + std::to_string(start) + "|5=3000|6=1");
        ASSERT_EQ(page.size(), 1u);
        ASSERT_EQ(page[0].fields.at(53), std::to_string(ticks.size()));
        ASSERT_LE(page[0].records.size(), std::size_t(kTickPage));
        // Pages arrive newest first but are in time order within, so each goes in front of those
        // collected before and the whole list ends up in the order of the model.
        all.insert(all.begin(), page[0].records.begin(), page[0].records.end());
        const long long first = std::stoll(page[0].fields.at(59));
        if (first == 0)
            break;
        start = first - 1;
    }
    // Leaving the loop skips the last increment, hence the one added. The other side rounds up:
    // 2500 ticks at 1000 a page would make (2500 + 999) / 1000 = 3.
    EXPECT_EQ(pages + 1, int((ticks.size() + kTickPage - 1) / kTickPage));
    ASSERT_EQ(all.size(), ticks.size());
    // Compares a sample spread over the whole series rather than each tick; the last tick is
    // checked on its own below.
    for (std::size_t i = 0; i < ticks.size(); i += 997) {
        EXPECT_EQ(all[i].at(29), std::to_string(ticks[i].price)) << i;
        EXPECT_EQ(all[i].at(22), std::to_string(HhmmssOf(ticks[i].timeMs))) << i;
    }
    EXPECT_EQ(all.back().at(35), std::to_string(double(ticks.back().volume)));

    // The latest part: the newest records only.
    const auto part = Data(*c, "1=12|2=2000|3=au2702|4=-1|5=200|6=1");
    ASSERT_EQ(part[0].records.size(), 200u);
    EXPECT_EQ(part[0].fields.at(59), std::to_string(ticks.size() - 200));
    EXPECT_EQ(part[0].records.back().at(29), std::to_string(ticks.back().price));
}

}  // namespace
}  // namespace sim::quote

namespace sim::quote {
namespace {

TEST_F(QuoteSimTest, PacedPushesAreOneTickChangesRoundTheSubscriptions)
{
    auto c = Main();
    auto push = Push(c->token);
    push->Send(184, "1=3|2=2000|3=rb2705|2=2000|3=au2702|2=2100|3=i2705|7=1");
    std::map<std::string, Walked> last;
    for (const Walked& w : WalkBatch(push->Read().body))
        last[w.fields.at(10)] = w;
    ASSERT_EQ(last.size(), 3u);
    // The smallest price step of each contract in the units of the wire. A paced record must
    // differ from the one before it by exactly this much.
    const std::map<std::string, int> ticks { { "rb2705", 1 }, { "au2702", 2 }, { "i2705", 5 } };
    // Fixes rb2705 at the price it already has. Fixed contracts are passed over by the paced
    // pushes, which is checked after the loop.
    EXPECT_EQ(sim->FixPrice("rb2705", last["rb2705"].fields.at(29)), "");
    ASSERT_EQ(push->Read().type, 184);  // the fixed price, at once

    ASSERT_TRUE(sim->SetPushRate(400));
    std::map<std::string, int> counts;
    for (int packets = 0; packets < 30; ++packets) {
        const Packet p = push->Read();
        ASSERT_EQ(p.type, 184);
        for (const Walked& w : WalkBatch(p.body)) {
            const std::string code = w.fields.at(10);
            // A reference into the map, so the updates at the end of the loop become the reference
            // for the code's next record. Only price and volume are carried over; the bounds in
            // fields 30 and 31 stay those of the first whole quote, as the pushes don't repeat
            // them.
            Walked& before = last[code];
            ++counts[code];
            ASSERT_TRUE(w.fields.count(29) && w.fields.count(35)) << code;
            const int now = std::stoi(w.fields.at(29)), was = std::stoi(before.fields.at(29));
            EXPECT_EQ(std::abs(now - was), ticks.at(code)) << code;
            EXPECT_GT(std::stod(w.fields.at(35)), std::stod(before.fields.at(35))) << code;
            // The direction must agree with the move: "1" for up and "2" for down. It cannot be
            // "0" here, because each record changes the price.
            EXPECT_EQ(w.fields.at(45), now > was ? "1" : "2") << code;
            EXPECT_LE(now, std::stoi(last[code].fields.at(30)));
            EXPECT_GE(now, std::stoi(last[code].fields.at(31)));
            before.fields[29] = w.fields.at(29);
            before.fields[35] = w.fields.at(35);
        }
    }
    // The fixed price keeps; the two others share the records evenly.
    EXPECT_EQ(counts.count("rb2705"), 0u);
    // Records go round the subscriptions in turn, so however the packets are cut, the counts are
    // at most one apart.
    EXPECT_LE(std::abs(counts["au2702"] - counts["i2705"]), 1);
    EXPECT_GT(counts["au2702"], 10);

    // A negative and an enormous rate are refused; 0 is valid and turns the paced pushes off.
    EXPECT_FALSE(sim->SetPushRate(-1));
    EXPECT_FALSE(sim->SetPushRate(1000000000000LL));
    EXPECT_TRUE(sim->SetPushRate(0));
    EXPECT_EQ(push->Ask(1, "").type, 1);  // whatever was on its way is read
    // Reads until nothing comes for 200 ms. If a rate of 0 did not stop the pushes, this loop
    // would not end.
    while (push->Read(200ms).type != -1) {
    }
    EXPECT_TRUE(sim->Log()->WaitFor([](const LoggedRequest& e) { return e.note.find("paced pushes: ") == 0; },
                                    3000ms));
}

}  // namespace
}  // namespace sim::quote

namespace sim::quote {
namespace {

TEST_F(QuoteSimTest, BooksFollowTheGroupsDepthAndQuotesCarryVolSell)
{
    auto c = Main();
    const struct {
        const char* code;
        std::size_t levels;
    } cases[] = { { "cu2702", 10 }, { "rb2705", 5 } };
    // The contract's group sets the depth of the book. At each level the bid in field 40 lies
    // below the last price and the ask in field 42 above it, so the two sides can't cross.
    for (const auto& k : cases) {
        const auto q = Data(*c, std::string("1=10|2=1|3=2000|4=") + k.code);
        ASSERT_EQ(q.size(), 1u) << k.code;
        ASSERT_EQ(q[0].records.size(), k.levels) << k.code;
        const int now = std::stoi(q[0].fields.at(29));
        for (std::size_t i = 0; i < k.levels; ++i) {
            EXPECT_LT(std::stoi(q[0].records[i].at(40)), now) << k.code << i;
            EXPECT_GT(std::stoi(q[0].records[i].at(42)), now) << k.code << i;
            EXPECT_GT(std::stoi(q[0].records[i].at(43)), 0) << k.code << i;
        }
        const double volSell = std::stod(q[0].fields.at(37)), volume = std::stod(q[0].fields.at(35));
        EXPECT_GT(volSell, 0) << k.code;
        EXPECT_LT(volSell, volume) << k.code;
    }
    // Through the day, never above the volume, never falling.
    double before = 0;
    // Field 37 was compared at one moment above; here the model's series is followed through the
    // day, because a running total that fell or overtook the volume would show only between two
    // ticks.
    for (const Tick& t : model->Ticks("cu2702", kDay)) {
        ASSERT_LE(t.buyVolume, t.volume);
        ASSERT_GE(double(t.buyVolume), before);
        before = double(t.buyVolume);
    }
}

}  // namespace
}  // namespace sim::quote

namespace sim::quote {
namespace {

// The information panels' instruments: indices, bonds, options, a spread and a foreign variety.
class QuotePanelsTest : public QuoteSimTest {
protected:
    // Replaces the base fixture's setup without calling it. No folder is made, so the name stays
    // empty and the inherited TearDown removes nothing; file requests have no place in these
    // tests.
    void SetUp() override
    {
        model = std::make_shared<MarketModel>(PanelUniverse(), 7);
        clock = std::make_shared<MarketClock>(ClockMode::Manual, model->GetCalendar(), TimeOf(kDay, 600));
        QuoteSimOptions options;
        options.templatePath = TemplatePath();
        sim = std::make_unique<QuoteSim>(model, clock, options);
        std::string error;
        ASSERT_TRUE(sim->Start(0, 0, &error)) << error;
    }
};

TEST_F(QuotePanelsTest, IndicesQuoteAsLeadingIndicesWithTheirNamesAndMembers)
{
    auto c = Main();
    const auto table = Data(*c, "1=15|4=1000");
    ASSERT_EQ(table.size(), 1u);
    std::map<std::string, std::string> names;
    for (const auto& r : table[0].records)
        names[r.at(10)] = r.at(3);
    EXPECT_EQ(names.size(), 11u);  // nine indices, two bonds
    EXPECT_EQ(names["000001"], "上证指数");
    EXPECT_EQ(names["000300"], "沪深300");
    EXPECT_EQ(names["019547"], "16国债19");

    const auto quotes = Data(*c, "1=10|2=2|3=1000|4=000001|3=1000|4=000300");
    ASSERT_EQ(quotes.size(), 2u);
    for (const Walked& q : quotes) {
        // The request names template 10 as for a contract, but an index is answered with template
        // 16, which has the counts of rising and falling members and no book.
        EXPECT_EQ(q.templateId, 16);
        EXPECT_TRUE(q.ok);
        EXPECT_GT(std::stoi(q.fields.at(29)), 0);
        const int rising = std::stoi(q.fields.at(6001)), falling = std::stoi(q.fields.at(6002));
        EXPECT_GT(rising + falling, 0);
        EXPECT_EQ(rising + falling, q.fields.at(10) == "000300" ? 270 : 900);
        EXPECT_TRUE(q.records.empty());
    }
    // Pushed the same way.
    auto push = Push(c->token);
    push->Send(184, "1=1|2=1000|3=000016|7=1");
    const auto pushed = WalkBatch(push->Read().body);
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].templateId, 16);
    EXPECT_TRUE(pushed[0].fields.count(6001));

    // The group of an index: flag 10, one level.
    const std::string info = std::string(12, '\0') + c->Ask(181, "1=1|4=1").body;
    // Markets have different numbers of groups, so the position must be moved past each one in
    // turn: a market with three groups takes 70 + 3 * 70 = 280 bytes, and the one after it would
    // start at 30 + 280 = 310. The inner loop moves on for groups that don't match too, or all
    // later reads would be off.
    std::size_t at = 30;
    bool seen = false;
    for (int m = 0; m < U16(info, 28); ++m) {
        const int market = U16(info, at), groups = U16(info, at + 58);
        at += 70;
        for (int g = 0; g < groups; ++g, at += 70)
            if (market == 1000 && std::string(info.c_str() + at + 43) == "000001") {
                EXPECT_EQ(std::uint8_t(info[at]), 10);
                EXPECT_EQ(info[at + 69], 1);
                seen = true;
            }
    }
    EXPECT_TRUE(seen);
}

TEST_F(QuotePanelsTest, OptionsAndBondsAnswerTheirBaseData)
{
    auto c = Main();
    // The kind of option and its strike must agree with the code: au2704C600 gives a strike of 600
    // and "0", au2704P620 gives 620 and "1". A future asked for as an option has no such data, and
    // the answer is empty.
    const auto options = Data(*c, "1=5|2=2|3=2000|4=au2704C600|3=2000|4=au2704P620");
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].templateId, 5);
    EXPECT_EQ(options[0].fields.at(3001), "au2704.SHFE");
    EXPECT_EQ(std::stod(options[0].fields.at(3004)), 600);
    EXPECT_EQ(options[0].fields.at(3005), "20270325");
    EXPECT_EQ(options[0].fields.at(3007), "0");
    EXPECT_EQ(std::stod(options[1].fields.at(3004)), 620);
    EXPECT_EQ(options[1].fields.at(3007), "1");
    EXPECT_TRUE(Data(*c, "1=5|2=1|3=2000|4=rb2705").empty());  // no option

    const auto bond = Data(*c, "1=4|2=1|3=1000|4=019547");
    ASSERT_EQ(bond.size(), 1u);
    EXPECT_EQ(bond[0].fields.at(8), "20460915");
    // Compared with a tolerance since 3.27 has no exact binary form.
    EXPECT_NEAR(std::stod(bond[0].fields.at(8008)), 3.27, 1e-9);
    const auto value = Data(*c, "1=19|2=1|3=1000|4=019552");
    ASSERT_EQ(value.size(), 1u);
    EXPECT_NEAR(std::stod(value[0].fields.at(8014)), 102.2, 1e-9);
    // Futures base data stays with the futures.
    EXPECT_TRUE(Data(*c, "1=103|2=1|3=1000|4=000001").empty());
    EXPECT_EQ(Data(*c, "1=103|2=1|3=3000|4=CL2702").at(0).fields.at(2004), "CL");

    const auto spread = Data(*c, "1=10|2=1|3=2000|4=SPrb2705&rb2710");
    ASSERT_EQ(spread.size(), 1u);
    EXPECT_EQ(spread[0].templateId, 10);
    EXPECT_EQ(spread[0].records.size(), 1u);  // a spread shows one level
}

}  // namespace
}  // namespace sim::quote

namespace sim::quote {
namespace {

// The terminal adds each pushed trade to the distribution only while the distribution's up and
// down volumes do not exceed the quote's running volume, so the two must describe the same day.
TEST_F(QuoteSimTest, ThePriceVolumeLevelsSplitTheDaysVolumeUpAndDownByPrice)
{
    auto c = Main();
    const std::int64_t now = clock->NowMs();
    std::map<int, long long> byPrice;
    long long volume = 0;
    for (const Tick& t : model->Ticks("au2702", kDay))
        if (t.timeMs <= now) {
            // Adds up the size of each trade under its price, while the volume is a running total
            // and is simply overwritten. Trades of 3 and 2 at the same price make one level of 5.
            // The series includes the night session, which belongs to the same trading day.
            byPrice[t.price] += t.lastVolume;
            volume = t.volume;
        }
    ASSERT_GT(byPrice.size(), 3u);
    const auto pv = Data(*c, "1=24|2=2000|3=au2702");
    ASSERT_EQ(pv.size(), 1u);
    ASSERT_EQ(pv[0].records.size(), byPrice.size());
    long long upAndDown = 0;
    ASSERT_EQ(pv[0].rawRecords.size(), pv[0].records.size());
    for (std::size_t i = 0; i < pv[0].records.size(); ++i) {
        const auto& raw = pv[0].rawRecords[i];
        // The four volumes travel as 8-byte integers in double elements.
        const auto integer = [&](int id) {
            std::int64_t v = 0;
            std::memcpy(&v, raw.at(id).data(), 8);
            return v;
        };
        const int price = std::stoi(pv[0].records[i].at(29));
        const long long up = integer(66), down = integer(67);
        EXPECT_GE(up, 0);
        EXPECT_GE(down, 0);
        // Up and down together account for the whole volume at a price. The other two fields may
        // cover less of it, so they are only held to a maximum.
        EXPECT_EQ(up + down, byPrice[price]) << price;
        EXPECT_LE(integer(68) + integer(69), byPrice[price]) << price;
        upAndDown += up + down;
    }
    EXPECT_EQ(upAndDown, volume);
    const auto quote = Data(*c, "1=10|2=1|3=2000|4=au2702|6=1|7=29");
    ASSERT_EQ(quote.size(), 1u);
    // The clock has not moved since the distribution was fetched, so the two volumes must be equal
    // and not merely close.
    EXPECT_EQ(quote[0].fields.at(35), std::to_string(double(upAndDown)));
}

// The quote tells the last trade's direction as the tick series does: up, down, or the same
// price (and the day's first trade) as 0.
TEST_F(QuoteSimTest, AQuoteCarriesTheDirectionOfItsLastTrade)
{
    auto c = Main();
    const auto ticks = model->Ticks("au2702", kDay);
    ASSERT_GT(ticks.size(), 60u);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < 60; ++i) {
        // Puts the clock on the trade itself, which makes it the latest one. This needs each of
        // these trades to have a time of its own; of two at the same time, the quote would show
        // the later.
        clock->Set(ticks[i].timeMs);
        const auto quote = Data(*c, "1=10|2=1|3=2000|4=au2702|6=1|7=29");
        ASSERT_EQ(quote.size(), 1u);
        const int before = i == 0 ? ticks[i].price : ticks[i - 1].price;
        // Prices of 90000, 90002, 90002 and 90000 would give "0", "1", "0" and "2". The first
        // trade is compared with itself and so counts as unchanged.
        const char* expected = ticks[i].price > before ? "1" : ticks[i].price < before ? "2" : "0";
        EXPECT_EQ(quote[0].fields.at(45), expected) << i;
        seen.insert(quote[0].fields.at(45));
    }
    // Makes sure that all three directions came up in the sixty trades; otherwise the comparison
    // above could pass without having tried one of them.
    EXPECT_EQ(seen.size(), 3u);
}

// Stepping a manual clock trade by trade gives each trade a push of its own.
TEST_F(QuoteSimTest, TheNextTradeIsTheFirstOfTheDayAfterNow)
{
    const auto ticks = model->Ticks("au2702", kDay);
    ASSERT_GT(ticks.size(), 3u);
    std::string why;
    // Before the day's first trade, at each of the first trades, and between two.
    clock->Set(ticks[0].timeMs - 1);
    // One millisecond before the first trade the answer is the first trade. With the clock exactly
    // on a trade, as in the loop below, it is the one after: a caller that sets the clock to each
    // result moves on each time instead of standing still.
    EXPECT_EQ(sim->NextTradeMs("au2702", why), ticks[0].timeMs) << why;
    for (std::size_t i = 0; i < 3; ++i) {
        clock->Set(ticks[i].timeMs);
        EXPECT_EQ(sim->NextTradeMs("au2702", why), ticks[i + 1].timeMs) << why;
    }
    clock->Set(ticks[1].timeMs + (ticks[2].timeMs - ticks[1].timeMs) / 2);
    EXPECT_EQ(sim->NextTradeMs("au2702", why), ticks[2].timeMs) << why;

    clock->Set(ticks.back().timeMs);
    // Once the last trade of the day is reached there is no value, and the reason is put in the
    // string passed in. It does not go on to the next day's trades. An unknown code fails in the
    // same way with a message of its own.
    EXPECT_FALSE(sim->NextTradeMs("au2702", why));
    EXPECT_NE(why.find("no trade of au2702 left"), std::string::npos) << why;
    EXPECT_FALSE(sim->NextTradeMs("xx9999", why));
    EXPECT_EQ(why, "unknown code xx9999");
}

}  // namespace
}  // namespace sim::quote
