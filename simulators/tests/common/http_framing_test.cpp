// Plain HTTP requests as the information simulator frames and reads them.
#include <gtest/gtest.h>

#include "common/framing.h"
#include "common/http_message.h"

namespace sim {
namespace {

struct FrameCase {
    const char* name;
    std::string bytes;
    std::size_t maxBody;
    ReadStatus status;
    std::string why;  // a part of the reason of a refusal
};

TEST(HttpFraming, RequestsAreCutAtTheirAnnouncedBodyAndBoundsRefuseTheRest)
{
    const std::string post = "POST /news?func=getInfoList HTTP/1.1\r\nContent-Length: 6\r\n\r\n";
    const FrameCase cases[] = {
        { "get", "GET / HTTP/1.0\r\nHost: x\r\n\r\n", 1024, ReadStatus::Ok, "" },
        { "post", post + "\xE4\xB8\xAD\xE6\x96\x87", 1024, ReadStatus::Ok, "" },
        { "head still coming", "GET / HTTP/1.0\r\nHost: x\r\n", 1024, ReadStatus::NeedMore, "" },
        { "body still coming", post + "abc", 1024, ReadStatus::NeedMore, "" },
        { "bytes after the body", post + "abcdefg", 1024, ReadStatus::Bad, "after the announced body" },
        { "body over the limit", post, 5, ReadStatus::Bad, "over the limit" },
        { "request line over 8 KiB", "GET /" + std::string(8200, 'a'), 1024, ReadStatus::Bad, "request line" },
        { "head over 16 KiB", "GET / HTTP/1.0\r\nX: " + std::string(16400, 'a'), 1024, ReadStatus::Bad, "headers" },
        { "ended head over 16 KiB", "GET / HTTP/1.0\r\nX: " + std::string(16380, 'a') + "\r\n\r\n", 1024,
          ReadStatus::Bad, "headers" },
        { "length no number", "POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", 1024, ReadStatus::Bad, "no number" },
        { "two lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\ncontent-length: 2\r\n\r\nab", 1024, ReadStatus::Bad,
          "two different" },
        { "chunked", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 1024, ReadStatus::Bad, "Transfer-Encoding" },
        { "no version", "GET /\r\n\r\n", 1024, ReadStatus::Bad, "METHOD TARGET VERSION" },
        { "version 2", "GET / HTTP/2.0\r\n\r\n", 1024, ReadStatus::Bad, "HTTP/2.0" },
        { "folded header", "GET / HTTP/1.0\r\nA: b\r\n c\r\n\r\n", 1024, ReadStatus::Bad, "folded" },
        { "header without colon", "GET / HTTP/1.0\r\nAb\r\n\r\n", 1024, ReadStatus::Bad, "Name: value" },
        { "control byte in the target", "GET /a\x01 HTTP/1.0\r\n\r\n", 1024, ReadStatus::Bad, "percent-encoded" },
        { "no path", "GET news HTTP/1.0\r\n\r\n", 1024, ReadStatus::Bad, "neither a path" },
    };
    for (const FrameCase& c : cases) {
        Frame f;
        const ReadResult r = ReadHttpFrame(c.bytes, c.maxBody, f);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.why;
        EXPECT_NE(r.why.find(c.why), std::string::npos) << c.name << ": " << r.why;
        if (r.status == ReadStatus::Ok) {
            EXPECT_EQ(r.used, c.bytes.size()) << c.name;
            EXPECT_EQ(f.head + "\r\n\r\n" + f.body, c.bytes) << c.name;
        }
    }
}

TEST(HttpFraming, ContinueIsWantedOnlyWhileAnAnnouncedBodyIsDue)
{
    const std::string head = "POST /news HTTP/1.1\r\nContent-Length: 4\r\nExpect: 100-continue\r\n\r\n";
    EXPECT_TRUE(HttpWantsContinue(head));
    EXPECT_TRUE(HttpWantsContinue(head + "ab"));
    EXPECT_FALSE(HttpWantsContinue(head + "abcd"));
    EXPECT_FALSE(HttpWantsContinue(head.substr(0, head.size() - 2)));
    EXPECT_FALSE(HttpWantsContinue("POST /news HTTP/1.1\r\nContent-Length: 4\r\n\r\n"));
    EXPECT_FALSE(HttpWantsContinue("POST /news HTTP/1.1\r\nExpect: 100-continue\r\n\r\n"));
}

TEST(HttpMessage, AbsoluteAndOriginTargetsGiveOnePathAndQuery)
{
    const auto origin = ParseHttpHead("GET /MsgClient//MsgWebClient.aspx?type=idx&code=rb2705 HTTP/1.0\r\nHost: h");
    const auto absolute = ParseHttpHead("GET http://F10.example:8080/MsgClient//MsgWebClient.aspx?type=idx&code=rb2705 "
                                        "HTTP/1.0\r\nProxy-Connection: Keep-Alive");
    ASSERT_TRUE(origin && absolute);
    EXPECT_FALSE(origin->absolute);
    EXPECT_TRUE(absolute->absolute);
    EXPECT_EQ(absolute->host, "F10.example:8080");
    for (const auto* r : { &*origin, &*absolute }) {
        EXPECT_EQ(r->path, "/MsgClient//MsgWebClient.aspx");
        EXPECT_EQ(r->query, "type=idx&code=rb2705");
    }
    EXPECT_EQ(HeaderValue(*absolute, "proxy-connection"), "Keep-Alive");
    EXPECT_FALSE(HeaderValue(*origin, "Content-Length"));
    const auto bare = ParseHttpHead("GET http://host?a=1 HTTP/1.1");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->path, "/");
    EXPECT_EQ(bare->query, "a=1");
    std::string why;
    EXPECT_FALSE(ParseHttpHead("GET http:///x HTTP/1.1", &why));
    EXPECT_NE(why.find("host"), std::string::npos);
}

TEST(HttpMessage, QueryPairsAreDecodedInTheirOrder)
{
    const auto pairs = QueryPairs("user=a%26b&license=&type=idx&code=rb%0D%0A27&x&name=%E8%9E%BA+1&&");
    ASSERT_TRUE(pairs);
    const TextPairs expected { { "user", "a&b" }, { "license", "" }, { "type", "idx" }, { "code", "rb\r\n27" },
                               { "x", "" }, { "name", "螺 1" } };
    EXPECT_EQ(*pairs, expected);
    EXPECT_EQ(PairValue(*pairs, "code"), "rb\r\n27");
    EXPECT_FALSE(PairValue(*pairs, "no"));
    for (const char* bad : { "a=%", "a=%4", "a=%zz", "%g1=1" })
        EXPECT_FALSE(QueryPairs(bad)) << bad;
    EXPECT_EQ(PercentDecode("a+b%2B", false), "a+b+");
}

TEST(HttpMessage, MultipartPartsKeepTheirBytesAndFileNames)
{
    const std::string file("\x00\r\n--x\r\nz", 9);
    const std::string body = "--XyZ\r\nContent-Disposition: form-data; name=\"moduleId\"\r\n\r\nabc\r\n"
                             "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"MyConfig.zip\"\r\n"
                             "Content-Type: application/octet-stream\r\n\r\n" +
                             file + "\r\n--XyZ--\r\n";
    const auto parts = ParseMultipart("multipart/form-data; boundary=XyZ", body);
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 2u);
    EXPECT_EQ((*parts)[0].name, "moduleId");
    EXPECT_EQ((*parts)[0].body, "abc");
    EXPECT_FALSE((*parts)[0].fileName);
    EXPECT_EQ((*parts)[1].name, "file");
    EXPECT_EQ((*parts)[1].fileName, "MyConfig.zip");
    EXPECT_EQ((*parts)[1].contentType, "application/octet-stream");
    EXPECT_EQ((*parts)[1].body, file);

    const struct {
        const char* type;
        std::string body;
        const char* why;
    } bad[] = {
        { "multipart/form-data", body, "boundary" },
        { "application/json", body, "not multipart" },
        { "multipart/form-data; boundary=XyZ", "--XyZ\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nabc", "closing" },
        { "multipart/form-data; boundary=XyZ", "--XyZ\r\nX: y\r\n\r\nabc\r\n--XyZ--", "form-data" },
        { "multipart/form-data; boundary=XyZ", "junk", "begin" },
    };
    for (const auto& b : bad) {
        std::string why;
        EXPECT_FALSE(ParseMultipart(b.type, b.body, &why)) << b.why;
        EXPECT_NE(why.find(b.why), std::string::npos) << why;
    }
}

TEST(HttpMessage, AnswersCarryTheirLengthUnlessToldNot)
{
    EXPECT_EQ(HttpAnswer("HTTP/1.0", 200, { { "Content-Type", "text/xml" } }, "中"),
              "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 3\r\n\r\n中");
    EXPECT_EQ(HttpAnswer("HTTP/1.1", 599, {}, "x", false), "HTTP/1.1 599 Status\r\n\r\nx");
}

}  // namespace
}  // namespace sim
