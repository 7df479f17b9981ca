// The information simulator's web pages, in process over a scratch folder: files with their
// types and lengths, refusals of paths that leave the folder, attachments, the diagnosis pages,
// the fault lines and the installation's Tools.json.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "info/info_files.h"
#include "info/info_server.h"
#include "info_client.h"

namespace webpagestest {

using namespace sim;
using namespace sim::info;
using namespace sim::info::testing;
using namespace sim::market;

// Serves a scratch folder through an InfoServer in the test process. SetUp writes the pages and
// starts the server, Ask sends one raw request, and Noted waits for a text in the request log.
// Only the "web" folder is given to the server; secret.txt lies beside it, so its content in an
// answer means that a path got out.
class WebPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = std::filesystem::temp_directory_path() / ("veko_web_pages_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "web" / "download");
        std::filesystem::create_directories(m_root / "web" / "news");
        Write("web/index.html", "<h1>首页</h1>");
        Write("web/news/index.html", "<h1>新闻</h1>");
        Write("web/logo.svg", "<svg/>");
        Write("web/download/big.bin", std::string(kBigBytes, 'x'));
        Write("secret.txt", "outside");
        // The link's own path lies inside the web folder and only its target is outside, so a
        // check of the path's text alone would let it through.
        std::filesystem::create_symlink(m_root / "secret.txt", m_root / "web" / "link.txt");
        InfoOptions options;
        options.webRoot = (m_root / "web").string();
        server = std::make_unique<InfoServer>(model, clock, options);
        ASSERT_TRUE(server->Start());
    }
    void TearDown() override
    {
        // The server stops before its files go. The error_code form of remove_all doesn't throw,
        // so a leftover file can't fail the test.
        server.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    void Write(const std::string& relative, const std::string& bytes)
    {
        // The stream is a temporary and closes at once, so the file is complete when the first
        // request comes. Its folder must exist already, as a stream creates none.
        std::ofstream(m_root / relative, std::ios::binary) << bytes;
    }
    HttpReply Ask(const std::string& method, const std::string& target)
    {
        // The target goes out as it is written, without any encoding, so tests can send malformed
        // escapes and ".." themselves.
        return Exchange(server->Port(), method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    }
    bool Noted(const std::string& text)
    {
        return server->Log()->WaitFor([&](const LoggedRequest& r) { return r.note.find(text) != std::string::npos; },
                                      std::chrono::seconds(10));
    }

    static constexpr std::size_t kBigBytes = 200000;
    std::filesystem::path m_root;
    std::shared_ptr<MarketModel> model = std::make_shared<MarketModel>(PanelUniverse(), 7);
    std::shared_ptr<MarketClock> clock =
        std::make_shared<MarketClock>(ClockMode::Manual, model->GetCalendar(), TimeOf(20261110, 605));
    std::unique_ptr<InfoServer> server;
};

TEST_F(WebPages, FilesComeWithTheirTypeAndLengthAndAFolderGivesItsIndex)
{
    struct Case {
        const char* method;
        const char* target;
        const char* type;
        std::string body;
    };
    // "%6C" is the letter l, so the last target names logo.svg once decoded, and its query plays
    // no part in finding the file.
    const Case cases[] = {
        { "GET", "/web/index.html", "text/html; charset=utf-8", "<h1>首页</h1>" },
        { "GET", "/web/", "text/html; charset=utf-8", "<h1>首页</h1>" },
        { "GET", "/web/news/", "text/html; charset=utf-8", "<h1>新闻</h1>" },
        { "GET", "/web/%6Cogo.svg?x=1", "image/svg+xml", "<svg/>" },
    };
    for (const Case& c : cases) {
        const HttpReply reply = Ask(c.method, c.target);
        EXPECT_EQ(reply.status, 200) << c.target;
        EXPECT_TRUE(reply.HasHeader(std::string("Content-Type: ") + c.type)) << c.target << reply.head;
        // Lengths count bytes: the first page has 4 + 6 + 5 = 15, as its two Chinese characters
        // take 3 each.
        EXPECT_TRUE(reply.HasHeader("Content-Length: " + std::to_string(c.body.size()))) << c.target;
        EXPECT_EQ(reply.body, c.body) << c.target;
        EXPECT_TRUE(reply.closed);
    }
    const HttpReply head = Ask("HEAD", "/web/index.html");
    EXPECT_EQ(head.status, 200);
    // HEAD gives the length a GET would have, though no body follows.
    EXPECT_TRUE(head.HasHeader("Content-Length: " + std::to_string(std::string("<h1>首页</h1>").size())));
    EXPECT_EQ(head.body, "");
    EXPECT_EQ(Ask("POST", "/web/index.html").status, 405);
}

TEST_F(WebPages, NoPathLeavesTheFolder)
{
    // "%2e%2e" decodes to ".." and "%5C" to a backslash, so paths have to be judged after
    // decoding. "%zz" is no valid escape and "%00" is a zero byte. A folder without its closing
    // slash is not found either.
    for (const char* target : { "/web/../secret.txt", "/web/%2e%2e/secret.txt", "/web/news/../../secret.txt",
                                "/web/link.txt", "/web/missing.html", "/web/news", "/web/%zz", "/web/a%00b",
                                "/web/..%5Csecret.txt" }) {
        const HttpReply reply = Ask("GET", target);
        EXPECT_EQ(reply.status, 404) << target;
        EXPECT_EQ(reply.body.find("outside"), std::string::npos) << target;
    }
    const std::string longPath = "/web/" + std::string(100 * 1024, 'a');
    // 5 + 102400 characters. How the server refuses such a line is left open; it just must not
    // succeed.
    EXPECT_NE(Ask("GET", longPath).status, 200);
}

TEST_F(WebPages, DownloadsAreAttachmentsUnderTheirOwnOrTheAskedName)
{
    struct Case {
        const char* target;
        const char* disposition;
    };
    // The asked name is decoded but not reduced to its last part, so "../../x" stays. An empty
    // name is used as it is and doesn't fall back to the file's own. Quotes and line ends are
    // dropped: a"\r\nX-Evil: 1 becomes aX-Evil: 1, which keeps the name from closing its quotes or
    // starting a header of its own.
    const Case cases[] = {
        { "/web/download/big.bin", "attachment; filename=\"big.bin\"" },
        { "/web/download/big.bin?name=..%2F..%2Fx", "attachment; filename=\"../../x\"" },
        { "/web/download/big.bin?name=", "attachment; filename=\"\"" },
        { "/web/download/big.bin?name=a%22%0D%0AX-Evil%3A%201", "attachment; filename=\"aX-Evil: 1\"" },
    };
    for (const Case& c : cases) {
        const HttpReply reply = Ask("GET", c.target);
        EXPECT_EQ(reply.status, 200) << c.target;
        EXPECT_TRUE(reply.HasHeader(std::string("Content-Disposition: ") + c.disposition)) << c.target << reply.head;
        EXPECT_EQ(reply.body.size(), kBigBytes);
    }
    EXPECT_FALSE(Ask("GET", "/web/index.html").HasHeader("Content-Disposition: attachment; filename=\"index.html\""));
}

TEST_F(WebPages, AnyVarietyHasADiagnosisPageHeadedByIt)
{
    const HttpReply rb = Ask("GET", "/web/diagnose/rb/");
    EXPECT_EQ(rb.status, 200);
    EXPECT_NE(rb.body.find("<h1>rb</h1>"), std::string::npos) << rb.body;
    // The name is decoded to <b> first and then escaped for HTML, so it shows as text and not as
    // markup.
    EXPECT_NE(Ask("GET", "/web/diagnose/%3Cb%3E/").body.find("<h1>&lt;b&gt;</h1>"), std::string::npos);
    EXPECT_EQ(Ask("GET", "/web/diagnose//").status, 404);
    EXPECT_EQ(Ask("GET", "/web/diagnose/au").status, 404);
}

TEST_F(WebPages, TheFaultLinesActOnTheNextAnswerOrWhileTheyStand)
{
    EXPECT_EQ(server->Control("web status 500"), "");
    EXPECT_EQ(Ask("GET", "/web/index.html").status, 500);
    EXPECT_EQ(Ask("GET", "/web/index.html").status, 200) << "once";
    // A malformed line returns a reason and changes nothing, or the stalled transfer below would
    // not start from a plain state.
    for (const char* bad : { "web status 5", "web rate x", "web stall now", "web fly" })
        EXPECT_NE(server->Control(bad), "") << bad;
    // TakesLine only tells whether a line belongs to this server. It is static, so no rate is set
    // here.
    EXPECT_TRUE(InfoServer::TakesLine("web rate 5"));

    // A stalled body waits for "go", whatever the rate; a peer gone midway is noted.
    ASSERT_EQ(server->Control("web stall"), "");
    {
        // The client lives only in this block. Its end closes the connection in the middle of the
        // body, which is what the note below reports.
        RawClient client(server->Port());
        client.Send("GET /web/download/big.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        const std::string head = client.ReadSome();
        EXPECT_NE(head.find("200 OK"), std::string::npos);
        // The position of the empty line plus its 4 characters is the head's full length, so
        // equality means that nothing follows it.
        EXPECT_EQ(head.size(), head.find("\r\n\r\n") + 4) << "nothing of the body while stalled";
        // At 400000 bytes a second the 200000 bytes take about half a second, long enough for the
        // client to leave before the end.
        ASSERT_EQ(server->Control("web rate 400000"), "");
        ASSERT_EQ(server->Control("web go"), "");
        EXPECT_FALSE(client.ReadBytes(1000).empty());
    }
    EXPECT_TRUE(Noted("web body: ")) << "the transfer ends with its peer";

    // The rate still stands for this new request, unlike a status, which one answer uses up. Half
    // a second is expected, and the limit of 300 ms leaves room for a first burst.
    const auto start = std::chrono::steady_clock::now();
    const HttpReply whole = Ask("GET", "/web/download/big.bin");
    EXPECT_EQ(whole.body.size(), kBigBytes);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300)) << "at most the rate";
}

TEST(WebInstallFiles, ToolsJsonPointsTheNewsPageHereAndKeepsTheRest)
{
    auto model = std::make_shared<MarketModel>(PanelUniverse(), 7);
    auto clock = std::make_shared<MarketClock>(ClockMode::Manual, model->GetCalendar(), TimeOf(20261110, 605));
    InfoServer server(model, clock);
    ASSERT_TRUE(server.Start());
    const std::string page = "http://127.0.0.1:" + std::to_string(server.Port()) + "/web/news/";
    Json::Value written;
    // The old file starts with a UTF-8 byte order mark, which must not stop it from being read.
    // The news address is replaced and the other member is kept.
    ASSERT_TRUE(ParseUtf8Json(ToolsJson(server, "\xEF\xBB\xBF{\"BizInfoOrigins\": [\"http://a\"], \"NewsPageURL\": \"x\"}"), written));
    EXPECT_EQ(ToUtf8(written[L"NewsPageURL"].asString()), page);
    EXPECT_EQ(written[L"BizInfoOrigins"].size(), 1u);
    ASSERT_TRUE(ParseUtf8Json(ToolsJson(server, "[1, 2"), written));
    // Text that can't be parsed is given up as a whole, and the result holds the news address
    // alone.
    EXPECT_EQ(written.getMemberNames().size(), 1u);
}

}  // namespace webpagestest
