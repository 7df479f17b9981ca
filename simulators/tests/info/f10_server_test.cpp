// The F10 side of the information simulator, in process, read with raw sockets: titles and
// pages of an instrument, refusals, the fault lines and what the request log keeps.
#include <gtest/gtest.h>

#include "info/info_server.h"
#include "info_client.h"
#include "platform/codec.h"

namespace f10servertest {

using namespace sim;
using namespace sim::info;
using namespace sim::info::testing;
using namespace sim::market;

// Gives each test its own server over a fresh model and a hand-driven clock, so faults and
// standing settings cannot leak from one test to the next.
class F10Server : public ::testing::Test {
protected:
    void SetUp() override
    {
        InfoOptions options;
        options.token = "tok-123456";
        options.license = "lic-98765";
        server = std::make_unique<InfoServer>(model, clock, options);
        ASSERT_TRUE(server->Start());
    }

    // Opens a new connection for each query and reads until the server closes it. Pass raw to get
    // the untouched bytes, status line and headers included.
    HttpReply Get(const std::string& query, std::string* raw = nullptr)
    {
        return Exchange(server->Port(), F10Get(query), raw);
    }

    std::shared_ptr<MarketModel> model = std::make_shared<MarketModel>(PanelUniverse(), 7);
    // The clock stands still at minute 605 of the day, which is 10:05. "Today" is therefore fixed,
    // and the history page has a known last day.
    std::shared_ptr<MarketClock> clock =
        std::make_shared<MarketClock>(ClockMode::Manual, model->GetCalendar(), TimeOf(20261110, 605));
    std::unique_ptr<InfoServer> server;
};

// The title index of one contract, reused by many tests so that their answers can be compared byte
// for byte.
const char* const kRebarTitles = "user=u&license=l&type=idx&subtype=0&market=1&code=rb2705";

TEST_F(F10Server, AFuturesContractHasSixTitlesAndAPageNamingItForEach)
{
    const HttpReply titles = Get(kRebarTitles);
    EXPECT_EQ(titles.statusLine, "HTTP/1.0 200 OK");
    // The length counts encoded bytes, not characters; the Chinese titles make the two differ.
    EXPECT_TRUE(titles.HasHeader("Content-Length: " + std::to_string(titles.body.size())));
    EXPECT_TRUE(titles.closed);
    F10Document index;
    ASSERT_TRUE(index.Read(titles.body)) << titles.body;
    const std::vector<std::pair<std::wstring, std::wstring>> expected { { L"1", L"合约简介" }, { L"2", L"交易规则" },
                                                                        { L"3", L"保证金" },   { L"4", L"交割规则" },
                                                                        { L"5", L"品种资讯" }, { L"6", L"历史行情" } };
    EXPECT_EQ(index.titles, expected);

    // Page numbers start at 1 and the expected titles at 0, hence no - 1. Each page has to begin
    // with the contract's name followed by the title that the index gave for that number.
    for (int no = 1; no <= 6; ++no) {
        const HttpReply page = Get("user=u&license=l&type=txt&subtype=0&market=1&code=rb2705&no=" + std::to_string(no));
        ASSERT_EQ(page.status, 200) << no;
        F10Document text;
        ASSERT_TRUE(text.Read(page.body)) << page.body;
        EXPECT_EQ(text.content.rfind(L"螺纹钢2705（rb2705）" + expected[std::size_t(no - 1)].second, 0), 0u) << no;
    }
    // The margin names the variety's rate; the history gives the five days before today, not today.
    F10Document margin, history;
    // The shorter queries leave out user, license and subtype; type, market, code and no are
    // enough to find a page.
    ASSERT_TRUE(margin.Read(Get("type=txt&market=1&code=rb2705&no=3").body));
    EXPECT_NE(margin.content.find(L"保证金"), std::wstring::npos);
    ASSERT_TRUE(history.Read(Get("type=txt&market=1&code=rb2705&no=6").body));
    EXPECT_EQ(history.content.find(L"2026-11-10"), std::wstring::npos);
    EXPECT_NE(history.content.find(L"2026-11-09"), std::wstring::npos);
    // The expected close is taken from the model instead of being written down, so the page is
    // checked against the same data the rest of the simulator uses.
    const auto monday = model->Day("rb2705", 20261109);
    ASSERT_TRUE(monday);
    EXPECT_NE(history.content.find(std::to_wstring(monday->close)), std::wstring::npos);
}

TEST_F(F10Server, AnIndexHasEightTitlesAndTheMapNumbersFuturesAndIndexMarkets)
{
    std::vector<std::pair<int, int>> map;
    // The query's market is this number, not the market id. Numbers do not follow the size of the
    // ids: 1000 comes sixth, after the five from 2000 to 2400.
    for (const F10Market& m : server->F10Markets())
        map.emplace_back(m.marketId, m.number);
    EXPECT_EQ(map, (std::vector<std::pair<int, int>> { { 2000, 1 }, { 2100, 2 }, { 2200, 3 }, { 2300, 4 }, { 2400, 5 },
                                                      { 1000, 6 }, { 3000, 7 } }));
    F10Document index;
    ASSERT_TRUE(index.Read(Get("type=idx&market=6&code=000300").body));
    ASSERT_EQ(index.titles.size(), 8u);
    EXPECT_EQ(index.titles[0].second, L"指数简介");
    EXPECT_EQ(index.titles[7].first, L"8");
    F10Document foreign;
    // Market 7 has six titles like the domestic futures; the eight belong to the index market.
    ASSERT_TRUE(foreign.Read(Get("type=idx&market=7&code=CL2703").body));
    EXPECT_EQ(foreign.titles.size(), 6u);
}

TEST_F(F10Server, TheProxysAbsoluteFormGivesTheSameBytesAndTheLogSaysWhich)
{
    std::string origin, absolute;
    // Both answers are kept raw, so the comparison also covers the status line and the headers.
    Get(kRebarTitles, &origin);
    Exchange(server->Port(),
             "GET http://f10.example/MsgClient//MsgWebClient.aspx?" + std::string(kRebarTitles) +
                 " HTTP/1.0\r\nHost: f10.example\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT "
                 "5.0)\r\nAccept: */*\r\nAccept-Language: zh-cn\r\nProxy-Connection: Keep-Alive\r\n\r\n",
             &absolute);
    EXPECT_EQ(absolute, origin);
    std::vector<std::string> forms;
    for (const LoggedRequest& r : server->Log()->Snapshot())
        if (!r.method.empty())
            forms.push_back(r.form);
    EXPECT_EQ(forms, (std::vector<std::string> { "origin", "absolute" }));
}

TEST_F(F10Server, UnknownMarketsCodesTypesAndPathsAreNotFoundAndNoFileIsOpened)
{
    // Two kinds of failure are told apart: a target that names nothing known is a 404, while a
    // broken percent escape such as %zz cannot be decoded and is a 400. The %00 cases are sent as
    // three plain characters, so the zero byte first appears when the server decodes them.
    const struct {
        const char* target;
        int status;
    } cases[] = {
        { "/MsgClient//MsgWebClient.aspx?type=idx&market=1&code=zz9999", 404 },
        { "/MsgClient//MsgWebClient.aspx?type=idx&market=9&code=rb2705", 404 },
        { "/MsgClient//MsgWebClient.aspx?type=idx&market=2&code=rb2705", 404 },  // DCE's number
        { "/MsgClient//MsgWebClient.aspx?type=idx&market=1&code=..", 404 },
        { "/MsgClient//MsgWebClient.aspx?type=idx&market=1&code=%2Fetc%2Fpasswd", 404 },
        { "/MsgClient//MsgWebClient.aspx?type=idx&market=1&code=rb2705%00", 404 },
        { "/MsgClient//MsgWebClient.aspx?type=pdf&market=1&code=rb2705", 404 },
        { "/MsgClient//MsgWebClient.aspx?type=txt&market=1&code=rb2705&no=7", 404 },
        { "/MsgClient//MsgWebClient.aspx?type=txt&market=1&code=rb2705&no=0", 404 },
        { "/MsgClient//MsgWebClient.aspx?type=txt&market=1&code=rb2705", 404 },
        { "/MsgClient//MsgWebClient.aspx?type=idx&market=x&code=rb2705", 404 },
        { "/", 404 },
        { "/..", 404 },
        { "/MsgClient/../etc/passwd", 404 },
        { "/MsgClient//MsgWebClient.aspx%00?type=idx&market=1&code=rb2705", 404 },
        { "/MsgClient//MsgWebClient.aspx?type=idx&market=1&code=%zz", 400 },
    };
    for (const auto& c : cases) {
        const HttpReply reply = Exchange(server->Port(), "GET " + std::string(c.target) + " HTTP/1.0\r\n\r\n");
        EXPECT_EQ(reply.status, c.status) << c.target;
        EXPECT_TRUE(reply.closed) << c.target;
    }
    // The path and query are valid here, so the 405 is due to the method alone.
    const HttpReply post = Exchange(server->Port(), "POST " + F10Target(kRebarTitles) + " HTTP/1.0\r\n\r\n");
    EXPECT_EQ(post.status, 405);
}

// A request the framing cannot take gets a 400 with the reason, a closed connection and a
// note in the log.
TEST_F(F10Server, OverlongRequestsGetABadRequestAndTheLogSaysWhy)
{
    // Each case breaks a different bound. The third only announces 2000000 bytes and sends none,
    // so the refusal must come from the header; the last announces 2 bytes and sends 6.
    const struct {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        { "request line", "GET /" + std::string(9000, 'a') + " HTTP/1.0\r\n\r\n", "request line over" },
        { "headers", "GET / HTTP/1.0\r\n" + std::string(200, 'X') + ": " + std::string(17000, 'a') + "\r\n\r\n",
          "headers over" },
        { "body", "POST /news HTTP/1.1\r\nContent-Length: 2000000\r\n\r\n", "over the limit" },
        { "longer body", "POST /news HTTP/1.1\r\nContent-Length: 2\r\n\r\nabcdef", "after the announced body" },
    };
    for (const auto& c : cases) {
        const HttpReply reply = Exchange(server->Port(), c.bytes);
        EXPECT_EQ(reply.status, 400) << c.name;
        EXPECT_NE(reply.body.find(c.why), std::string::npos) << c.name << ": " << reply.body;
        EXPECT_TRUE(reply.closed) << c.name;
        // The same words are looked for in the answer and in the log. The wait is needed because
        // the note may be written after the client has seen the close.
        EXPECT_TRUE(server->Log()->WaitFor([&](const LoggedRequest& e) { return e.note.find(c.why) != std::string::npos; },
                                           5s))
            << c.name;
    }
}

// The fault lines, each read on a raw socket.
TEST_F(F10Server, FaultLinesShapeTheNextAnswerOnly)
{
    // Taken before any fault is set, as the reference for the altered answers below.
    const std::string normal = Get(kRebarTitles).body;
    ASSERT_FALSE(normal.empty());

    // Control returns an empty text when it accepts a line and a reason when it refuses. An
    // accepted fault waits for the next answer and is spent on it, so each pair of lines here
    // stands alone.
    ASSERT_EQ(server->Control("f10 no-length"), "");
    HttpReply r = Get(kRebarTitles);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.head.find("Content-Length"), std::string::npos);
    EXPECT_EQ(r.body, normal);
    // Without a length the close is the only mark of the body's end.
    EXPECT_TRUE(r.closed);

    ASSERT_EQ(server->Control("f10 short 10"), "");
    r = Get(kRebarTitles);
    // The header still announces the full length while only 10 bytes follow, as when a transfer
    // breaks off.
    EXPECT_TRUE(r.HasHeader("Content-Length: " + std::to_string(normal.size())));
    EXPECT_EQ(r.body, normal.substr(0, 10));
    EXPECT_TRUE(r.closed);

    ASSERT_EQ(server->Control("f10 length 5"), "");
    r = Get(kRebarTitles);
    // The reverse case: the announced length is wrong. Only the header is checked, and the true
    // length must not appear beside it.
    EXPECT_TRUE(r.HasHeader("Content-Length: 5"));
    EXPECT_EQ(r.head.find("Content-Length: " + std::to_string(normal.size())), std::string::npos);

    ASSERT_EQ(server->Control("f10 status 503"), "");
    r = Get(kRebarTitles);
    EXPECT_EQ(r.statusLine, "HTTP/1.0 503 Service Unavailable");
    EXPECT_EQ(r.body, normal);

    ASSERT_EQ(server->Control("f10 redirect"), "");
    r = Get(kRebarTitles);
    EXPECT_EQ(r.status, 302);
    // The redirect leads back to the same server and target. The fault is spent by then, so a
    // client that follows it gets the normal answer.
    EXPECT_TRUE(r.HasHeader("Location: http://127.0.0.1:" + std::to_string(server->Port()) + F10Target(kRebarTitles)));

    ASSERT_EQ(server->Control("f10 garbage"), "");
    r = Get(kRebarTitles);
    EXPECT_EQ(r.status, 200);
    // The status is still 200, so a reader can notice this fault only by parsing the body.
    EXPECT_FALSE(F10Document().Read(r.body)) << r.body;

    // The faults were used up: the next answer is the normal one again.
    EXPECT_EQ(Get(kRebarTitles).body, normal);
}

TEST_F(F10Server, ASplitAnswerEndsItsFirstSegmentWithTheHead)
{
    ASSERT_EQ(server->Control("f10 split"), "");
    RawClient client(server->Port());
    client.Send(F10Get(kRebarTitles));
    const std::string first = client.ReadSome();
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(first.substr(first.size() - 4), "\r\n\r\n");
    // The first blank line must also be the last thing in the segment; together with the check
    // above this shows that no body byte came along with the head.
    EXPECT_EQ(first.find("\r\n\r\n"), first.size() - 4);
    // Read in a statement of its own, because Closed() must be asked after the stream has been
    // read to its end.
    const std::string rest = client.ReadToClose();
    const HttpReply whole = SplitReply(first + rest, client.Closed());
    EXPECT_TRUE(whole.closed);
    EXPECT_TRUE(whole.HasHeader("Content-Length: " + std::to_string(whole.body.size())));
    F10Document index;
    EXPECT_TRUE(index.Read(whole.body));
    EXPECT_EQ(index.titles.size(), 6u);
}

// A stalled or endless head, or a body held after its first bytes, keeps the connection open
// and sends nothing more, while other connections are served; only the server's end closes it.
TEST_F(F10Server, StallHugeHeaderAndHoldSendNothingMoreUntilTheServerStops)
{
    // Each fault is taken by a separate connection that stays open to the end of the test, so the
    // three can be watched side by side.
    ASSERT_EQ(server->Control("f10 huge-header"), "");
    RawClient huge(server->Port());
    huge.Send(F10Get(kRebarTitles));
    std::string head;
    const auto until = std::chrono::steady_clock::now() + 10s;
    // Stops at 20480 bytes, at a close or after ten seconds. The head has no blank line to wait
    // for, so size is the only goal.
    while (head.size() < 20480 && !huge.Closed() && std::chrono::steady_clock::now() < until)
        head += huge.ReadSome();
    EXPECT_GE(head.size(), 20480u);
    EXPECT_EQ(head.find("\r\n\r\n"), std::string::npos);

    ASSERT_EQ(server->Control("f10 stall"), "");
    RawClient stalled(server->Port());
    stalled.Send(F10Get(kRebarTitles));
    // The stalled connection must have taken the fault before the next request is sent; otherwise
    // that request could be the one to stall.
    ASSERT_TRUE(server->Log()->WaitFor([](const LoggedRequest& e) { return e.note == "f10 stall on this answer"; }, 5s));
    // A later request is answered whole meanwhile.
    EXPECT_EQ(Get(kRebarTitles).status, 200);
    EXPECT_EQ(stalled.ReadSome(500ms), "");
    EXPECT_EQ(huge.ReadSome(500ms), "");
    EXPECT_FALSE(stalled.Closed());
    EXPECT_FALSE(huge.Closed());

    ASSERT_EQ(server->Control("f10 hold 10"), "");
    RawClient held(server->Port());
    held.Send(F10Get(kRebarTitles));
    ASSERT_TRUE(server->Log()->WaitFor([](const LoggedRequest& e) { return e.note == "f10 hold on this answer"; }, 5s));
    std::string start;
    // Waits for the blank line's 4 bytes and the 10 held body bytes, 14 in all. The test for npos
    // comes first, since adding 14 to it would wrap round to a small number.
    while (start.find("\r\n\r\n") == std::string::npos || start.size() < start.find("\r\n\r\n") + 14) {
        const std::string more = held.ReadSome(5s);
        // Nothing within five seconds ends the loop, and the checks below then report what did
        // arrive.
        if (more.empty()) break;
        start += more;
    }
    const std::size_t headEnd = start.find("\r\n\r\n");
    ASSERT_NE(headEnd, std::string::npos) << start;
    EXPECT_EQ(start.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << start;
    EXPECT_NE(start.find("Content-Length: "), std::string::npos);
    EXPECT_EQ(start.substr(headEnd + 4), "<?xml vers");
    EXPECT_EQ(held.ReadSome(500ms), "");
    EXPECT_FALSE(held.Closed());

    // The server is stopped while all three connections are still waiting. The stalled one must
    // then close without a single byte, so stopping does not release the answer it held back.
    server->Stop();
    held.ReadToClose(5s);
    EXPECT_TRUE(held.Closed());
    EXPECT_EQ(stalled.ReadToClose(5s), "");
    EXPECT_TRUE(stalled.Closed());
    huge.ReadToClose(5s);
    EXPECT_TRUE(huge.Closed());
}

TEST_F(F10Server, StandingTitleCountsAndPageSizesHoldUntilReset)
{
    // Unlike the faults, these settings last over any number of answers until they are changed or
    // set to default.
    ASSERT_EQ(server->Control("f10 titles 1000"), "");
    F10Document many;
    ASSERT_TRUE(many.Read(Get(kRebarTitles).body));
    ASSERT_EQ(many.titles.size(), 1000u);
    // The real titles keep their places, the sixth at index 5, and numbered fillers make up the
    // rest. The fillers have pages too, as number 1000 shows.
    EXPECT_EQ(many.titles[5].second, L"历史行情");
    EXPECT_EQ(many.titles[999], (std::pair<std::wstring, std::wstring>(L"1000", L"资料1000")));
    EXPECT_EQ(Get("type=txt&market=1&code=rb2705&no=1000").status, 200);

    ASSERT_EQ(server->Control("f10 page-chars 200000"), "");
    F10Document page;
    ASSERT_TRUE(page.Read(Get("type=txt&market=1&code=rb2705&no=2").body));
    // The size counts wide characters after parsing, not bytes on the wire. The usual heading is
    // part of the 200000 and still comes first.
    EXPECT_EQ(page.content.size(), 200000u);
    EXPECT_EQ(page.content.rfind(L"螺纹钢2705（rb2705）交易规则", 0), 0u);

    // Zero is a real count and gives a well-formed index without titles; only the word default
    // brings the six back.
    ASSERT_EQ(server->Control("f10 titles 0"), "");
    F10Document none;
    ASSERT_TRUE(none.Read(Get(kRebarTitles).body));
    EXPECT_TRUE(none.titles.empty());

    ASSERT_EQ(server->Control("f10 titles default"), "");
    ASSERT_EQ(server->Control("f10 page-chars default"), "");
    F10Document back;
    ASSERT_TRUE(back.Read(Get(kRebarTitles).body));
    EXPECT_EQ(back.titles.size(), 6u);
}

TEST_F(F10Server, ControlLinesOutsideTheirRangesAreRefused)
{
    // The lines cover missing, surplus, non-numeric, negative and too large arguments, unknown
    // words and a foreign subject. Every one must give a reason, since an empty text would mean it
    // was accepted.
    for (const char* line : { "f10 status 99", "f10 status x", "f10 short", "f10 short -1", "f10 split now",
                              "f10 titles 10001", "f10 page-chars many", "f10 hold", "f10 hold -1", "f10 wobble", "news add", "news add 024",
                              "news add 0/24 标题", "news delay 600001", "news many -1", "news status 1000",
                              "news bad-id 3", "quote 1" })
        EXPECT_NE(server->Control(line), "") << line;
    // TakesLine looks at whether a line belongs to this server and needs no instance, so a caller
    // can pick the right server before passing the line to Control.
    EXPECT_TRUE(InfoServer::TakesLine("f10 stall"));
    EXPECT_TRUE(InfoServer::TakesLine("news close"));
    EXPECT_FALSE(InfoServer::TakesLine("price rb2705 3500"));
}

// Neither the licence nor the news token reaches the log, its JSON lines included.
TEST_F(F10Server, TheLogKeepsTheQueryInOrderWithTheLicenceMasked)
{
    // The process id keeps test programs that run at the same time from writing to one file.
    const auto path = std::filesystem::temp_directory_path() / ("vksim-info-log-" + std::to_string(::getpid()) + ".jsonl");
    // Set before the first request, so that both requests reach the file.
    ASSERT_TRUE(server->Log()->SetJsonLines(path.string()));
    Get("user=vksim&license=lic-98765&type=txt&subtype=0&market=1&code=rb2705&no=3");
    Exchange(server->Port(), NewsPost("getInfoList", server->Token(), ListBody("024")));
    std::vector<LoggedRequest> requests;
    for (const LoggedRequest& r : server->Log()->Snapshot())
        if (!r.method.empty())
            requests.push_back(r);
    ASSERT_EQ(requests.size(), 2u);
    // A masked value stays in its place and shows only its length, 9 for this licence, so the
    // order of the query can still be checked.
    const TextPairs expected { { "user", "vksim" }, { "license", MaskedLength(9) }, { "type", "txt" },
                               { "subtype", "0" },  { "market", "1" },               { "code", "rb2705" },
                               { "no", "3" } };
    EXPECT_EQ(requests[0].query, expected);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/MsgClient//MsgWebClient.aspx");
    EXPECT_EQ(requests[0].headers.front(), (std::pair<std::string, std::string>("Accept", "*/*")));
    EXPECT_EQ(PairValue(requests[1].query, "token"), MaskedLength(server->Token().size()));
    // Masking touches the query's token and not the news body, which is logged in full.
    EXPECT_EQ(requests[1].text, ListBody("024"));
    // The file is read while the server still runs, so the lines must have been written out by the
    // time the answers arrived.
    std::ifstream in(path);
    const std::string lines((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(lines.find("\"form\":\"origin\""), std::string::npos);
    EXPECT_EQ(lines.find("lic-98765"), std::string::npos);
    EXPECT_EQ(lines.find(server->Token()), std::string::npos);
    std::filesystem::remove(path);
}

}  // namespace f10servertest
