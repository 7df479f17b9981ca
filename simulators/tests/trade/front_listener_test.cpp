// The trade front in process: its hello, frames, records, answers from the broker, pushes and
// fault lines, spoken to by a client of its own.
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <cmath>
#include <set>

#include "front_fixture.h"
#include "trade/front/front_codec.h"

namespace sim::trade::testing {
namespace {

TEST_F(FrontTest, AHelloIsAnsweredVktsAndBadHellosCloseOnlyTheirConnection)
{
    auto good = Client(1);
    struct Case {
        const char* name;
        std::function<void(FrontClient&)> send;
    };
    const Case cases[] = {
        { "wrong tag", [](FrontClient& c) { c.SendRaw(c.MakeHello(FrontKeys().pub, "VKTT2")); } },
        { "block under another key", [](FrontClient& c) { c.SendRaw(c.MakeHello(OtherKeys().pub)); } },
        { "hello of 100 bytes", [](FrontClient& c) { c.SendRaw(c.MakeHello(FrontKeys().pub).substr(0, 100)); } },
        { "hello of 132 bytes", [](FrontClient& c) { c.SendRaw(c.MakeHello(FrontKeys().pub).substr(0, 132)); } },
        { "text before any hello", [](FrontClient& c) { c.SendRaw("R|x|1|6011|7||demo|demo|"); } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        FrontClient c(Port(1));
        test.send(c);
        EXPECT_TRUE(c.ClosedByPeer());
    }
    // The first client goes on.
    EXPECT_EQ(good->Login()[0][4], "Y");
    EXPECT_NE(log->Snapshot().size(), 0u);
}

TEST_F(FrontTest, FramesOverTheLimitWithOtherFlagsOrThatDoNotInflateCloseTheConnection)
{
    auto good = LoggedIn();
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        { "L of 4089", std::string("\xF9\x0F\x00", 3) + std::string(4096, 'x') },
        { "flag 2", std::string("\x08\x00\x02", 3) + std::string(8, 'x') },
        { "flag 1 over bytes that are no zlib", std::string("\x08\x00\x01", 3) + std::string(8, 'x') },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto c = Client(2);
        c->SendRaw(test.bytes);
        EXPECT_TRUE(c->ClosedByPeer());
    }
    // A heartbeat is skipped and the link goes on.
    good->SendRaw(std::string(3, '\0'));
    const auto answer = good->Ask(6038, { "demo", "", "SHFE" });
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0][5], "SHFE");
}

TEST_F(FrontTest, ATenByteTextZlibCannotShortenTravelsPlainInNineteenBytesAndIsAnswered)
{
    auto c = Client();
    const std::string text = "R||7|6038|";
    ASSERT_EQ(text.size(), 10u);
    const std::string frame = c->Frame(text);
    EXPECT_EQ(frame.size(), 19u);
    EXPECT_EQ(frame[2], '\0');
    c->SendRaw(frame);
    const auto answer = c->Answer(7);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].Kind(), "A");
    EXPECT_EQ(answer[0][1], "6038");
    EXPECT_NE(answer[0][4], "Y");
    EXPECT_EQ(answer[0][6], "请求字段不足");
}

TEST_F(FrontTest, BadRequestsAreRefusedWithAnErrorAndReachNoBook)
{
    auto c = LoggedIn();
    auto other = LoggedIn("other", "pw", 2);
    const int placed =
        other->SendOrder("SHFE", "rb2701", '0', '0', 1, std::stod(PriceOf("rb2701", BookNow("rb2701").lowerLimit)), "9",
                         '2', "other");

    ASSERT_EQ(other->Answer(placed)[0][4], "Y");
    const std::string foreign = Text(Book("other")[L"orders"][0u], step::kOrderNo);
    const std::string ask = PriceOf("rb2701", BookNow("rb2701").ask[0]);
    struct Case {
        const char* name;
        std::string text;  // a whole request record, GBK
    };
    auto order = [&](const std::string& volume, const std::string& price) {
        return "R|m|31|6021|||demo|||1|SHFE|rb2701|0|0|1|" + volume + "|2|" + price + "|0|0||||3||1|1|1|0.00000|0|";
    };
    const Case cases[] = {
        { "too few fields", "R|m|31|6021|||demo||" },
        { "login block beyond the record", "R|m|31|6011|7||demo|demo|x|1|1||400|short" },
        { "volume that is no number", order("one", ask) },
        { "volume 0", order("0", ask) },
        { "volume below 0", order("-2", ask) },
        { "nan price", order("1", "nan") },
        { "inf price", order("1", "inf") },
        { "price that is no number", order("1", "3x") },
        { "cancel of an unknown order", "R|m|31|6022|||demo||0|0|0|0||SHFE|99999|0|0.00000|rb2701|0|0|||" },
        { "cancel of another investor's order",
          "R|m|31|6022|||demo||0|0|0|0||SHFE|" + foreign + "|0|0.00000|rb2701|0|0|||" },
        { "another investor's query", "R|m|31|6012|||other||" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        c->SendText(test.text);
        const auto answer = c->Answer(31);
        ASSERT_FALSE(answer.empty());
        EXPECT_EQ(answer.back().Kind(), "A");
        EXPECT_NE(answer.back()[4], "Y");
        EXPECT_NE(answer.back()[5], "0");
        EXPECT_FALSE(answer.back()[6].empty());
    }
    // A request id that is no number is answered as request 0.
    c->SendText("R|m|x1|6012|||demo||");
    EXPECT_EQ(c->Answer(0)[0][6], "请求号不是数字");
    EXPECT_EQ(Book("demo")[L"orders"].size(), 0u);
    EXPECT_EQ(Text(Book("other")[L"orders"][0u], step::kStatus), "1");

    // Before a login every request fails; unknown commands and record kinds are skipped.
    auto fresh = Client();
    EXPECT_EQ(fresh->Ask(6012, { "demo", "" })[0][6], "请先登录");
    fresh->SendText("R|m|40|9999|||demo||");
    fresh->SendText("X|whatever|");
    const auto next = fresh->Ask(6012, { "demo", "" });
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0][6], "请先登录");
}

TEST_F(FrontTest, ABuyAtTheAskIsAnsweredThenPushedWorkingTradedAndFilledAtTheAsk)
{
    auto c = Client();
    const auto login = c->Login();
    ASSERT_EQ(login.size(), 1u);
    const BookQuote book = BookNow("rb2701");
    const std::string ask = PriceOf("rb2701", book.ask[0]);
    const long long before = Cents(Fund("demo"), step::kFundAvailable);

    // The depth the front answers is the broker's book.
    const auto depth = c->Ask(6017, { "demo", "", "", "rb2701" });
    ASSERT_EQ(depth.size(), 1u);
    EXPECT_EQ(depth[0][7], "rb2701");
    EXPECT_EQ(depth[0][29], ask);

    std::vector<FrontRecord> pushes;
    const int id = c->SendOrder("SHFE", "rb2701", '0', '0', 1, std::stod(ask), "  12");
    const auto answer = c->Answer(id, &pushes);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0][4], "Y");
    EXPECT_EQ(answer[0][6], "SHFE");
    EXPECT_EQ(answer[0][7], "rb2701");
    EXPECT_TRUE(pushes.empty());  // the answer comes before the pushes it caused
    pushes = c->Pushes(3);
    ASSERT_EQ(pushes.size(), 3u);
    const FrontRecord working = pushes[0], traded = pushes[1], fill = pushes[2];
    EXPECT_EQ(working.Kind(), "O");
    EXPECT_EQ(working[10], "1");
    EXPECT_EQ(traded.Kind(), "O");
    EXPECT_EQ(traded[10], "3");
    EXPECT_EQ(traded[13], "1");
    EXPECT_EQ(working.fields.at(22), "  12");  // the order reference keeps its blanks
    EXPECT_EQ(working[25], "1");               // front 1
    EXPECT_EQ(working[26], login[0][9]);        // the login's session
    EXPECT_EQ(fill.Kind(), "T");
    EXPECT_EQ(fill[11], ask);
    EXPECT_EQ(fill[12], "1");
    EXPECT_EQ(fill[2], working[2]);

    // Both wires' queries list the same order, fill, position and fund.
    const Json::Value booked = Book("demo");
    const auto orders = c->Ask(6019, { "demo", "", "", "", "", "", "" });
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0][7], Text(booked[L"orders"][0u], step::kOrderNo));
    EXPECT_EQ(orders[0][8], "3");
    EXPECT_EQ(orders[0].fields.at(20), "  12");
    const auto trades = c->Ask(6013, { "demo", "", "", "", "", "", "" });
    ASSERT_EQ(trades.size(), 1u);
    EXPECT_EQ(trades[0][13], Text(booked[L"trades"][0u], step::kTradeNo));
    EXPECT_EQ(trades[0][12], ask);
    const auto positions = c->Ask(6014, { "demo", "", "", "" });
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0][9], "1");
    EXPECT_EQ(positions[0][19], "1");
    const auto fund = c->Ask(6012, { "demo", "" });
    ASSERT_EQ(fund.size(), 1u);
    const Contract rb = *model->GetUniverse().FindContract("rb2701");
    EXPECT_DOUBLE_EQ(std::stod(fund[0][8]) * 100,
                     double(before - MarginCents(rb, book.ask[0], 1) - CommissionCents(rb, book.ask[0], 1)));
    EXPECT_EQ(fund[0][8], Text(booked[L"fund"], step::kFundAvailable));
}

TEST_F(FrontTest, ARestingOrderIsCancelledByItsReferenceAndPushedCancelled)
{
    auto c = LoggedIn();
    const std::string low = PriceOf("rb2701", BookNow("rb2701").lowerLimit);
    ASSERT_EQ(c->Answer(c->SendOrder("SHFE", "rb2701", '0', '0', 2, std::stod(low), "7"))[0][4], "Y");
    const auto working = c->Pushes(1);
    ASSERT_EQ(working.size(), 1u);
    EXPECT_EQ(working[0][10], "1");
    // What the working order holds is frozen margin and commission, apart.
    const auto fund = c->Ask(6012, { "demo", "" });
    ASSERT_EQ(fund.size(), 1u);
    EXPECT_GT(CentsOf(fund[0][10]), 0);
    EXPECT_GT(CentsOf(fund[0][11]), 0);
    EXPECT_EQ(CentsOf(fund[0][10]) + CentsOf(fund[0][11]), Cents(Fund("demo"), step::kFundFrozen));
    EXPECT_EQ(CentsOf(fund[0][6]) - CentsOf(fund[0][9]) - CentsOf(fund[0][10]) - CentsOf(fund[0][11]),
              CentsOf(fund[0][8]));
    // By front, session and reference, as the library cancels.
    std::vector<FrontRecord> pushes;
    const auto answer = c->Ask(6022, { "demo", "", "", "0", "", "1", working[0][26], "7", "SHFE", "", "0", "0.00000",
                                       "rb2701", "0", "0", "", "" }, &pushes);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0][4], "Y");
    EXPECT_EQ(answer[0][15], working[0][3]);  // the order it found
    pushes = c->Pushes(1);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0][10], "5");
    EXPECT_FALSE(pushes[0][23].empty());  // cancel time
    EXPECT_EQ(Text(Book("demo")[L"orders"][0u], step::kStatus), "5");
    // A second cancel of it fails, and the book stays as it was.
    const auto again = c->Ask(6022, { "demo", "", "", "0", "", "", "", "", "SHFE", working[0][3], "0", "0.00000",
                                      "rb2701", "0", "0", "", "" });
    EXPECT_EQ(again[0][4], "N");
    EXPECT_EQ(again[0][6], "委托已完成，不能撤单");
}

TEST_F(FrontTest, ARefusedOrderIsAnsweredWithItsReasonThenPushedRefusedOnce)
{
    auto c = Client();
    const auto login = c->Login();
    ASSERT_EQ(login.at(0)[4], "Y");
    broker->RejectInserts(1, "资金不足");
    std::vector<FrontRecord> pushes;
    const auto answer = c->Answer(c->SendOrder("SHFE", "rb2701", '0', '0', 1, 3500, "5"), &pushes);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0][4], "N");
    EXPECT_EQ(answer[0][6], "资金不足");
    EXPECT_EQ(answer[0][7], "SHFE");  // the request's fields follow the error
    pushes = c->Pushes(2, std::chrono::milliseconds(300));
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].Kind(), "O");
    EXPECT_EQ(pushes[0][10], "e");
    EXPECT_EQ(pushes[0][17], "资金不足");
    EXPECT_EQ(pushes[0][22], "5");
    EXPECT_EQ(pushes[0][2] + "/" + pushes[0][3], "0/");  // it has no number
    EXPECT_EQ(pushes[0][25], "1");                       // front 1
    EXPECT_EQ(pushes[0][26], login[0][9]);               // the login's session
    EXPECT_EQ(Book("demo")[L"orders"].size(), 0u);
}

TEST_F(FrontTest, PushesReachEveryLinkOfTheInvestorOnEitherFrontAndNoOther)
{
    auto first = LoggedIn("demo", "demo", 1);
    auto second = LoggedIn("demo", "demo", 2);
    auto other = LoggedIn("other", "pw", 2);
    const std::string ask = PriceOf("rb2701", BookNow("rb2701").ask[0]);
    ASSERT_EQ(first->Answer(first->SendOrder("SHFE", "rb2701", '0', '0', 1, std::stod(ask), "1"))[0][4], "Y");
    for (FrontClient* c : { first.get(), second.get() }) {
        const auto pushes = c->Pushes(3);
        ASSERT_EQ(pushes.size(), 3u);
        EXPECT_EQ(pushes[0][10], "1");
        EXPECT_EQ(pushes[1][10], "3");
        EXPECT_EQ(pushes[2].Kind(), "T");
    }
    EXPECT_TRUE(other->Pushes(1, std::chrono::milliseconds(200)).empty());
    // An order of the other wire is pushed here too.
    ASSERT_EQ(Order("demo", "rb2701", '1', '2', 1, "market").code, 0);
    const auto pushes = second->Pushes(3);
    ASSERT_EQ(pushes.size(), 3u);
    EXPECT_EQ(pushes[0][7], "2");  // closes today's
    EXPECT_EQ(pushes[2][6], "1");  // sold
    // A market's session change is pushed to every logged-in link: the noon break closes SHFE.
    broker->MatchNow();
    clock->Set(TimeOf(kDay, 12 * 60));
    broker->MatchNow();
    bool closed = false;
    for (const auto& r : other->Pushes(5, std::chrono::milliseconds(500)))
        closed = closed || (r.Kind() == "S" && r[1] == "SHFE" && r[2] == "4" && r[3] == "12:00:00");
    EXPECT_TRUE(closed);
    // The day's roll is pushed to every logged-in link.
    broker->Roll();
    const auto states = other->Pushes(1);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states[0].Kind(), "S");
}

TEST_F(FrontTest, LoginAnswerCarriesTheDayTheFrontTheSessionAndTheClocks)
{
    auto c = Client(2);
    const auto answer = c->Login();
    ASSERT_EQ(answer.size(), 1u);
    const FrontRecord& r = answer[0];
    EXPECT_EQ(r[1], "6011");
    EXPECT_EQ(r[3], "demo");
    EXPECT_EQ(r[5], "demo");
    EXPECT_EQ(r[6], std::to_string(broker->TradingDay()));
    EXPECT_EQ(r[8], "2");
    EXPECT_FALSE(r[9].empty());
    for (std::size_t clock : { 10, 11, 12, 13, 15 })
        EXPECT_EQ(r[clock], "100000") << clock;
    EXPECT_EQ(r[14], "demo");
    // A second login gets another session; a wrong password is refused with the broker's text.
    EXPECT_NE(Client(2)->Login()[0][9], r[9]);
    const auto refused = Client(1)->Login("demo", "wrong");
    EXPECT_EQ(refused[0][4], "N");
    EXPECT_EQ(refused[0][5], "-3");
    EXPECT_EQ(refused[0][6], "密码错误");
}

TEST_F(FrontTest, PasswordsChangeAndNeverReachTheLog)
{
    auto c = LoggedIn("other", "pw");
    EXPECT_EQ(c->Ask(6023, { "other", "wrongpw", "n3wpass" })[0][4], "N");
    const auto changed = c->Ask(6023, { "other", "pw", "n3wpass" });
    EXPECT_EQ(changed[0][4], "Y");
    EXPECT_EQ(changed[0][5], "");  // the passwords do not travel back
    EXPECT_EQ(c->Ask(6024, { "other", "pw", "fund9pass" })[0][4], "Y");
    EXPECT_EQ(Client()->Login("other", "pw")[0][4], "N");
    EXPECT_EQ(Client()->Login("other", "n3wpass")[0][4], "Y");
    bool masked = false;
    for (const auto& entry : log->Snapshot()) {
        for (const char* secret : { "|pw|", "wrongpw", "n3wpass", "fund9pass" })
            EXPECT_EQ(entry.text.find(secret), std::string::npos) << entry.text;
        masked = masked || (entry.type == 6023 && entry.text.find("|<2 bytes>|<7 bytes>|") != std::string::npos);
    }
    EXPECT_TRUE(masked);
}

TEST_F(FrontTest, RefusedLoginsAndBadHellosHitTheFrontTheyName)
{
    EXPECT_EQ(Control("front refuse-login -3 密码错误 1 1"), "");
    const auto refused = Client(2)->Login();
    EXPECT_EQ(refused[0][4], "Y");  // front 2 is not refused
    const auto first = Client(1)->Login();
    EXPECT_EQ(first[0][4], "N");
    EXPECT_EQ(first[0][5], "-3");
    EXPECT_EQ(first[0][6], "密码错误");
    EXPECT_EQ(first[0].fields[6], Gbk("密码错误"));
    EXPECT_EQ(Client(1)->Login()[0][4], "Y");  // one only

    EXPECT_EQ(Control("front refuse-login -8 禁止 登录 2"), "");
    EXPECT_EQ(Client(2)->Login()[0][6], "禁止 登录");
    EXPECT_EQ(Client(1)->Login()[0][6], "禁止 登录");
    EXPECT_EQ(Client(1)->Login()[0][4], "Y");

    EXPECT_EQ(Control("front bad-hello 2"), "");
    FrontClient one(Port(1)), two(Port(2));
    EXPECT_EQ(one.Hello(FrontKeys().pub).value_or(""), "VKTS");
    const auto bad = two.Hello(FrontKeys().pub);
    ASSERT_TRUE(bad);
    EXPECT_NE(*bad, "VKTS");
    EXPECT_EQ(Client(2)->Login()[0][4], "Y");
}

TEST_F(FrontTest, FaultFramesReachEveryLinkThatSaidItsHello)
{
    auto c = Client(1);
    EXPECT_EQ(Control("front e-frame"), "");
    const auto e = c->ReadPayload();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->substr(0, 1), "E");

    struct Case {
        const char* line;
        std::size_t length;
        bool whole;
    };
    for (const Case& test : { Case { "front big-frame", 4089, false }, Case { "front big-frame 4088", 4088, true },
                              Case { "front big-frame 0", 0, true } }) {
        SCOPED_TRACE(test.line);
        auto link = Client(2);
        EXPECT_EQ(Control(test.line), "");
        std::size_t length = 1;
        int flag = -1;
        const auto payload = link->ReadPayload(std::chrono::seconds(3), &length, &flag);
        EXPECT_EQ(length, test.length);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(payload.has_value(), test.whole);
        if (payload && test.length > 0) {
            EXPECT_EQ(payload->substr(0, 2), "M|");
        }
    }
}

TEST_F(FrontTest, SplitFramesComeInSegmentsAndDelayedAnswersLate)
{
    auto c = LoggedIn();
    EXPECT_EQ(Control("front split 5"), "");
    c->Send(6038, { "demo", "", "" });
    // One answer's frame, read as it arrives: in pieces of at most five bytes, whole at the end.
    std::string frame;
    std::size_t reads = 0, largest = 0;
    while (!FrontClient::WholeFrame(frame)) {
        const std::string some = c->ReadSome();
        ASSERT_FALSE(some.empty());
        frame += some;
        ++reads;
        largest = std::max(largest, some.size());
    }
    EXPECT_GT(reads, 3u);
    EXPECT_LT(largest, frame.size());
    const auto payload = c->Decode(frame);
    ASSERT_TRUE(payload);
    EXPECT_EQ(FrontRecord(payload->substr(0, payload->find('\0')))[5], "SHFE");
    EXPECT_EQ(Control("front split 0"), "");

    EXPECT_EQ(Control("front delay 300"), "");
    const auto start = std::chrono::steady_clock::now();
    const auto fund = c->Ask(6012, { "demo", "" });
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(290));
    EXPECT_EQ(fund.size(), 1u);
    EXPECT_EQ(Control("front delay 0"), "");
}

TEST_F(FrontTest, NoticesFailedActionsAndTransfersArePushedByControlLine)
{
    auto c = LoggedIn();
    auto other = LoggedIn("other", "pw", 2);
    const std::string low = PriceOf("rb2701", BookNow("rb2701").lowerLimit);
    ASSERT_EQ(c->Answer(c->SendOrder("SHFE", "rb2701", '0', '0', 1, std::stod(low), "ref8"))[0][4], "Y");
    ASSERT_EQ(c->Pushes(1).size(), 1u);

    EXPECT_EQ(Control("front push-m demo 明日休市"), "");
    EXPECT_EQ(Control("front push-f ref8 -12 撤单失败"), "");
    EXPECT_EQ(Control("front push-b demo 202001 1500.50"), "");
    const auto pushes = c->Pushes(3);
    ASSERT_EQ(pushes.size(), 3u);
    EXPECT_EQ(pushes[0].Kind(), "M");
    EXPECT_EQ(pushes[0][2], "demo");
    EXPECT_EQ(pushes[0][6], "明日休市");
    EXPECT_EQ(pushes[1].Kind(), "F");
    EXPECT_EQ(pushes[1][5], "rb2701");
    EXPECT_EQ(pushes[1][8], "ref8");
    EXPECT_EQ(pushes[1][16], "-12");
    EXPECT_EQ(pushes[1][17], "撤单失败");
    EXPECT_EQ(pushes[2].Kind(), "B");
    EXPECT_EQ(pushes[2][1], "demo");
    EXPECT_EQ(pushes[2][4], "202001");
    EXPECT_EQ(pushes[2][9], "1500.50");
    EXPECT_TRUE(other->Pushes(1, std::chrono::milliseconds(200)).empty());

    for (const char* bad : { "front", "front nonsense", "front drop 3", "front bad-hello 0", "front refuse-login x y",
                             "front refuse-login -3", "front big-frame 70000", "front e-frame 1", "front split -1",
                             "front delay x", "front push-m nobody hi", "front push-f nosuch 1 x",
                             "front push-b demo x 1", "front push-b demo 202001 nan" })
        EXPECT_NE(Control(bad), "") << bad;
}

TEST_F(FrontTest, DropClosesTheLinksOfOneFrontOrOfOneUser)
{
    auto one = LoggedIn("demo", "demo", 1);
    auto two = LoggedIn("demo", "demo", 2);
    auto other = LoggedIn("other", "pw", 2);
    EXPECT_EQ(Control("front drop 1"), "");
    EXPECT_TRUE(one->ClosedByPeer());
    EXPECT_EQ(two->Ask(6012, { "demo", "" })[0][4], "Y");
    EXPECT_EQ(fronts->Drop("demo"), 1u);
    EXPECT_TRUE(two->ClosedByPeer());
    EXPECT_EQ(other->Ask(6012, { "other", "" })[0][4], "Y");
}

}  // namespace
}  // namespace sim::trade::testing
