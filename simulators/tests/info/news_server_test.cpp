// The news side of the information simulator, in process: lists timed by the market clock,
// articles, added items, the token, refused requests, the fault lines, and libcurl (the
// terminal's transport) as the client.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <set>

#include "info/info_server.h"
#include "info_client.h"
#include "platform/clock.h"

namespace newsservertest {

using namespace sim;
using namespace sim::info;
using namespace sim::info::testing;
using namespace sim::market;

// Runs an InfoServer inside the test process, with a fixed token and a clock that moves only when
// a test advances it, so the lists can be predicted. Requests still travel over a real socket:
// List and Detail build a body, Post adds function and token, and the answer comes back parsed.
// Faults and added items go in through Control, which returns an empty string when it accepts a
// line.
class NewsServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        InfoOptions options;
        options.token = "tok-123456";
        server = std::make_unique<InfoServer>(model, clock, options);
        // A fatal failure in SetUp keeps the test body from running, so no test talks to a server
        // that didn't start.
        ASSERT_TRUE(server->Start());
    }

    HttpReply Post(const std::string& func, const std::string& body, const std::string& token = "tok-123456")
    {
        return Exchange(server->Port(), NewsPost(func, token, body));
    }
    // The checks here don't stop the test, so a bad answer is reported and the caller's own checks
    // still run on whatever was parsed.
    Json::Value List(const std::string& type)
    {
        const HttpReply reply = Post("getInfoList", ListBody(type));
        EXPECT_EQ(reply.status, 200);
        EXPECT_TRUE(reply.HasHeader("Content-Type: application/json;charset=UTF-8"));
        return JsonOf(reply.body);
    }
    // The id goes between the quotes unescaped, so it must not hold a quote or a backslash. It is
    // sent as a string; the numeric form is tried separately.
    Json::Value Detail(const std::wstring& id)
    {
        return JsonOf(Post("getInfoDetail", "{\"brokerId\":\"0\",\"infoId\":\"" + ToUtf8(id) + "\"}").body);
    }

    // 605 minutes after midnight is 10:05, and 20000 ms more make it 10:05:20. The time is
    // deliberately no multiple of three minutes, so a list that rounds wrongly shows.
    const std::int64_t start = TimeOf(20261110, 605) + 20000;
    std::shared_ptr<MarketModel> model = std::make_shared<MarketModel>(DefaultUniverse(), 7);
    // Members are built in the order they are declared: the clock needs start and the model's
    // calendar, so it has to stay below both. The server comes last and is destroyed first.
    std::shared_ptr<MarketClock> clock = std::make_shared<MarketClock>(ClockMode::Manual, model->GetCalendar(), start);
    std::unique_ptr<InfoServer> server;
};

TEST_F(NewsServer, TheFlashListHoldsFortyItemsAtOrBeforeTheClockNewestFirst)
{
    const Json::Value answer = List("024");
    EXPECT_EQ(answer[L"code"].asInt(), 0);
    const Json::Value& list = answer[L"obj"][L"list"];
    ASSERT_EQ(list.size(), 40u);
    std::set<std::wstring> ids;
    // One millisecond past the clock, so the first item may lie exactly at start. From then on
    // each time must be strictly earlier than the one before, which also rules out two items of
    // the same moment.
    std::int64_t previous = start + 1;
    for (const Json::Value& item : list) {
        const std::wstring id = item[L"infoId"].asString();
        EXPECT_FALSE(id.empty());
        EXPECT_EQ(id.find_first_not_of(L"0123456789"), std::wstring::npos) << id;
        ids.insert(id);
        EXPECT_FALSE(item[L"infoTitle"].asString().empty());
        const std::int64_t at = TimeOfText(ToUtf8(item[L"createTime"].asString()));
        EXPECT_LE(at, start);
        EXPECT_LT(at, previous);
        previous = at;
    }
    // The set drops duplicates, so 40 entries mean 40 different ids.
    EXPECT_EQ(ids.size(), 40u);
    // Items fall on three-minute marks: 10:05:20 is minute 605 of the day, and the last multiple
    // of 3 up to it is 603, or 10:03.
    EXPECT_EQ(ToUtf8(list[0u][L"createTime"].asString()), "2026-11-10 10:03:00");

    // The same clock gives the same list; three minutes on, one new item comes first.
    EXPECT_EQ(List("024")[L"obj"][L"list"], list);
    // The clock now stands at 10:08:20, past the 10:06 mark and short of 10:09, so exactly one
    // item joins and the former first one moves to index 1.
    clock->Advance(3 * kMinuteMs);
    const Json::Value later = List("024")[L"obj"][L"list"];
    EXPECT_EQ(later[1u], list[0u]);
    EXPECT_EQ(ids.count(later[0u][L"infoId"].asString()), 0u);

    for (const char* type : { "001", "002" }) {
        const Json::Value other = List(type)[L"obj"][L"list"];
        EXPECT_EQ(other.size(), 20u) << type;
        // No id is shared between kinds, so an id alone is enough to ask for an article.
        for (const Json::Value& item : other)
            EXPECT_EQ(ids.count(item[L"infoId"].asString()), 0u) << type;
    }
    const Json::Value unknown = List("999");
    EXPECT_EQ(unknown[L"code"].asInt(), 0);
    // An unknown kind is no error but an empty list. The array check is needed because a null
    // value also has size 0.
    EXPECT_TRUE(unknown[L"obj"][L"list"].isArray());
    EXPECT_EQ(unknown[L"obj"][L"list"].size(), 0u);
}

TEST_F(NewsServer, AnAddedItemComesFirstAndItsArticleNamesItsTitle)
{
    ASSERT_EQ(server->Control("news add 024 铜价上涨"), "");
    const Json::Value list = List("024")[L"obj"][L"list"];
    // The added item comes on top of the forty made ones and pushes none out.
    ASSERT_EQ(list.size(), 41u);
    EXPECT_EQ(list[0u][L"infoTitle"].asString(), L"铜价上涨");
    // The added item carries the clock's own time, not a three-minute mark. The text has whole
    // seconds, so both sides are brought to seconds.
    EXPECT_EQ(TimeOfText(ToUtf8(list[0u][L"createTime"].asString())) / 1000, start / 1000);

    const Json::Value detail = Detail(list[0u][L"infoId"].asString());
    EXPECT_EQ(detail[L"code"].asInt(), 0);
    const Json::Value& obj = detail[L"obj"];
    EXPECT_EQ(obj[L"infoTitle"].asString(), L"铜价上涨");
    EXPECT_NE(obj[L"content"].asString().find(L"铜价上涨"), std::wstring::npos);
    EXPECT_FALSE(obj[L"disclaimer"].asString().empty());
    EXPECT_EQ(obj[L"createTime"], list[0u][L"createTime"]);

    // A made item's article, asked with its id as a number too.
    const Json::Value made = Detail(list[1u][L"infoId"].asString());
    EXPECT_EQ(made[L"obj"][L"infoTitle"], list[1u][L"infoTitle"]);
    // Here the id stands in the JSON without quotes. Clients may send either form and must get the
    // same article.
    const Json::Value byNumber =
        JsonOf(Post("getInfoDetail", "{\"brokerId\":\"0\",\"infoId\":" + ToUtf8(list[1u][L"infoId"].asString()) + "}").body);
    EXPECT_EQ(byNumber[L"obj"][L"infoTitle"], list[1u][L"infoTitle"]);

    // Other kinds do not show it; unknown and future ids are not found.
    for (const Json::Value& item : List("001")[L"obj"][L"list"])
        EXPECT_NE(item[L"infoTitle"].asString(), L"铜价上涨");
    // Covers a number that is too small, letters, nothing at all, a slot far in the future and a
    // number that doesn't fit 32 bits.
    for (const std::wstring id : { L"1", L"abc", L"", L"1999999999", L"99999999999999" }) {
        const Json::Value missing = Detail(id);
        EXPECT_EQ(missing[L"code"].asInt(), 404) << ToUtf8(id);
        EXPECT_FALSE(missing.isMember(L"obj"));
    }
    // A made flash item's id is 1000000000 plus its slot, the count of whole three-minute steps.
    // Counted from midnight for short, minute 605 gives slot 201, so the next is 202, which begins
    // at 10:06. The clock hasn't reached it, so its article must not be found yet.
    const std::int64_t nextSlot = start / (3 * kMinuteMs) + 1;
    EXPECT_EQ(Detail(std::to_wstring(1000000000 + nextSlot))[L"code"].asInt(), 404);
}

TEST_F(NewsServer, AWrongTokenIsRefusedWithoutObj)
{
    // The refusal is in the JSON code, while the HTTP status stays 200. "upload" gets 401 although
    // its body is no multipart, so the token is checked before the body's form.
    for (const char* func : { "getInfoList", "getInfoDetail", "upload" }) {
        const HttpReply reply = Post(func, ListBody("024"), "wrong");
        EXPECT_EQ(reply.status, 200) << func;
        const Json::Value answer = JsonOf(reply.body);
        EXPECT_EQ(answer[L"code"].asInt(), 401) << func;
        EXPECT_EQ(answer[L"msg"].asString(), L"无效的令牌");
        EXPECT_FALSE(answer.isMember(L"obj"));
    }
    // A plain GET, which a browser would send, needs the token as well.
    EXPECT_EQ(JsonOf(Exchange(server->Port(), "GET /news?token=wrong HTTP/1.1\r\n\r\n").body)[L"code"].asInt(), 401);
    const HttpReply text = Exchange(server->Port(), "GET /news?token=tok-123456 HTTP/1.1\r\n\r\n");
    EXPECT_EQ(text.status, 200);
    EXPECT_NE(text.body.find("vksim news service"), std::string::npos);
}

TEST_F(NewsServer, RequestsOutsideTheServicesShapeAreRefusedWithTheReason)
{
    const std::string list = ListBody("024");
    // The head is left open, without the closing empty line, so that each case can add its own
    // headers.
    const std::string head = "POST /news?func=getInfoList&token=tok-123456 HTTP/1.1\r\n";
    // An empty "why" is found in every body, so those cases check the status alone. In "characters
    // for bytes" the body has 10 characters but 14 bytes; a Content-Length of 10 ends it inside
    // the second Chinese character, and the cut text is no JSON. "no function" has no Content-Type
    // either and still gets 404, so the function is looked at first.
    const struct {
        const char* name;
        std::string request;
        int status;
        const char* why;
    } cases[] = {
        { "form type", NewsPost("getInfoList", "tok-123456", list, "application/x-www-form-urlencoded"), 400,
          "Content-Type must be" },
        { "no type", head + "Content-Length: " + std::to_string(list.size()) + "\r\n\r\n" + list, 400, "Content-Type" },
        { "no length", head + "Content-Type: application/json;charset=UTF-8\r\n\r\n", 400, "Content-Length" },
        { "characters for bytes", head + "Content-Type: application/json;charset=UTF-8\r\nContent-Length: 10\r\n\r\n" +
              "{\"a\":\"中文\"}", 400, "" },
        { "not JSON", NewsPost("getInfoList", "tok-123456", "infoTypeId=024"), 400, "not JSON" },
        { "not an object", NewsPost("getInfoList", "tok-123456", "[1,2]"), 400, "no JSON object" },
        { "not UTF-8", NewsPost("getInfoList", "tok-123456", "{\"a\":\"\xB9\xFA\"}"), 400, "not JSON" },
        { "unknown function", NewsPost("getInfoType", "tok-123456", list), 404, "unknown function" },
        { "no function", "POST /news?token=tok-123456 HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}", 404, "unknown function" },
        { "upload not multipart", NewsPost("upload", "tok-123456", list), 400, "multipart" },
        { "put", "PUT /news?func=getInfoList&token=tok-123456 HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}", 405, "" },
    };
    for (const auto& c : cases) {
        const HttpReply reply = Exchange(server->Port(), c.request);
        EXPECT_EQ(reply.status, c.status) << c.name << ": " << reply.body;
        EXPECT_NE(reply.body.find(c.why), std::string::npos) << c.name << ": " << reply.body;
        EXPECT_TRUE(reply.closed) << c.name;
    }
    // The log gives the status together with the reason. The wait allows for an entry that is
    // written after the client already has its answer.
    EXPECT_TRUE(server->Log()->WaitFor([](const LoggedRequest& e) { return e.note == "400: the body is no JSON object"; }, 5s));
}

TEST_F(NewsServer, FaultLinesShapeTheNextNewsAnswer)
{
    ASSERT_EQ(server->Control("news status 503"), "");
    HttpReply r = Post("getInfoList", ListBody("024"));
    EXPECT_EQ(r.statusLine, "HTTP/1.1 503 Service Unavailable");
    // Only the status changes; the body is still the full list, so a client that ignores the
    // status would see good data.
    EXPECT_EQ(JsonOf(r.body)[L"obj"][L"list"].size(), 40u);

    ASSERT_EQ(server->Control("news garbage"), "");
    r = Post("getInfoList", ListBody("024"));
    EXPECT_EQ(r.status, 200);
    Json::Value ignored;
    EXPECT_FALSE(ParseUtf8Json(r.body, ignored));

    ASSERT_EQ(server->Control("news empty"), "");
    // The fault applies to the next news answer whatever its function, here an article instead of
    // a list.
    r = Post("getInfoDetail", "{\"infoId\":\"1\"}");
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.HasHeader("Content-Length: 0"));
    EXPECT_EQ(r.body, "");

    ASSERT_EQ(server->Control("news close"), "");
    std::string raw;
    r = Exchange(server->Port(), NewsPost("getInfoList", "tok-123456", ListBody("024")), &raw);
    // Not a single byte arrives, not even a status line, before the connection closes.
    EXPECT_EQ(raw, "");
    EXPECT_TRUE(r.closed);

    ASSERT_EQ(server->Control("news many 5000"), "");
    EXPECT_EQ(List("024")[L"obj"][L"list"].size(), 5000u);
    ASSERT_EQ(server->Control("news bad-id"), "");
    // Only the first item gets an id that isn't all digits. The second stays valid, so a client
    // can be seen to drop one item and keep the rest.
    const Json::Value list = List("002")[L"obj"][L"list"];
    EXPECT_NE(list[0u][L"infoId"].asString().find_first_not_of(L"0123456789"), std::wstring::npos);
    EXPECT_EQ(list[1u][L"infoId"].asString().find_first_not_of(L"0123456789"), std::wstring::npos);

    // Used up: the next list is the plain one.
    EXPECT_EQ(List("024")[L"obj"][L"list"].size(), 40u);
}

TEST_F(NewsServer, ADelayedAnswerComesNoSoonerThanAskedAndOthersGoOn)
{
    ASSERT_EQ(server->Control("news delay 400"), "");
    RawClient late(server->Port());
    // Taken before sending, so the measured time can't come out shorter than the server's delay.
    const std::uint64_t sent = platform::NowMs();
    late.Send(NewsPost("getInfoList", "tok-123456", ListBody("024")));
    // The delay goes to whichever news request is handled next. Without this wait the list asked
    // below could overtake the first request and take the delay itself.
    ASSERT_TRUE(server->Log()->WaitFor([](const LoggedRequest& e) { return e.note == "news delay on this answer"; }, 5s));
    // Answered while the first request is still held back, so a delay doesn't block other
    // connections.
    EXPECT_EQ(List("001")[L"obj"][L"list"].size(), 20u);
    const std::string bytes = late.ReadToClose();
    const HttpReply reply = SplitReply(bytes, late.Closed());
    EXPECT_GE(platform::NowMs() - sent, 400u);
    EXPECT_EQ(JsonOf(reply.body)[L"obj"][L"list"].size(), 40u);
    EXPECT_TRUE(reply.closed);
}

// Bodies with a 100-continue wait get the interim answer before they are sent.
TEST_F(NewsServer, AContinueIsAnsweredBeforeTheBody)
{
    const std::string body = ListBody("024");
    RawClient client(server->Port());
    client.Send("POST /news?func=getInfoList&token=tok-123456 HTTP/1.1\r\nContent-Type: "
                "application/json;charset=UTF-8\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\nExpect: 100-continue\r\n\r\n");
    // The body hasn't been sent yet, so a server that waited for it would leave both sides
    // waiting. The interim answer must also come alone, without any part of the final one.
    EXPECT_EQ(client.ReadSome(), "HTTP/1.1 100 Continue\r\n\r\n");
    client.Send(body);
    const std::string bytes = client.ReadToClose();
    const HttpReply reply = SplitReply(bytes, client.Closed());
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(JsonOf(reply.body)[L"obj"][L"list"].size(), 40u);
}

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* to)
{
    static_cast<std::string*>(to)->append(data, size * count);
    // libcurl takes any other count than it passed in as a write error and ends the transfer.
    return size * count;
}

// One transfer with the terminal's options; the answer's bytes.
std::string Perform(CURL* curl, const std::string& url, curl_slist* headers)
{
    std::string answer;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    // A check that doesn't return, so the two releases below run after a failed transfer as well.
    EXPECT_EQ(curl_easy_perform(curl), CURLE_OK) << url;
    // Perform takes over both the header list and the handle, so the caller must not use either
    // again. libcurl doesn't copy the list, which is why it is freed only after the transfer.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return answer;
}

// libcurl as the terminal uses it: a JSON POST whose Content-Length counts UTF-8 bytes, and a
// multipart upload large enough for curl to wait for "100 Continue".
TEST_F(NewsServer, LibcurlsPostsAndUploadsAreAnswered)
{
    const std::string base = "http://127.0.0.1:" + std::to_string(server->Port()) + "/news";
    CURL* curl = curl_easy_init();
    ASSERT_TRUE(curl);
    const std::string body = "{\"brokerId\":\"中文\",\"infoId\":\"1\"}";
    // The body has 30 characters but 34 bytes, as each of the two Chinese ones takes 3 bytes.
    // size() counts bytes, which is what the header needs.
    const std::string length = "Content-Length:" + std::to_string(body.size());
    curl_slist* headers = curl_slist_append(nullptr, length.c_str());
    headers = curl_slist_append(headers, "Content-Type: application/json;charset=UTF-8");
    headers = curl_slist_append(headers, "Pragma: no - cache");
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps only the pointer, so body has to live until Perform returns.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    std::string answer = Perform(curl, base + "?func=getInfoDetail&token=tok-123456", headers);
    // The code 404 comes from looking up the id, so token, header and body were all accepted
    // before it.
    EXPECT_EQ(JsonOf(answer)[L"code"].asInt(), 404) << answer;

    const auto file = std::filesystem::temp_directory_path() / ("vksim-upload-" + std::to_string(::getpid()) + ".zip");
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // libcurl opens the file.
    std::ofstream(file, std::ios::binary) << std::string(300000, 'z');
    curl = curl_easy_init();
    curl_mime* form = curl_mime_init(curl);
    curl_mimepart* part = curl_mime_addpart(form);
    curl_mime_name(part, "moduleId");
    curl_mime_data(part, "quote", CURL_ZERO_TERMINATED);
    part = curl_mime_addpart(form);
    curl_mime_name(part, "file");
    curl_mime_filedata(part, file.c_str());
    // curl_mime_filedata sets the file's own name on the part, so the name to be sent has to be
    // set after it.
    curl_mime_filename(part, "MyConfig.zip");
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, form);
    // The header names no boundary; libcurl adds the one it uses for the form.
    answer = Perform(curl, base + "?func=upload&token=tok-123456", curl_slist_append(nullptr, "Content-Type: multipart/form-data"));
    // The form has to outlive the transfer, which reads from it.
    curl_mime_free(form);
    const Json::Value parts = JsonOf(answer)[L"obj"][L"parts"];
    ASSERT_EQ(parts.size(), 2u) << answer;
    EXPECT_EQ(parts[0u][L"name"].asString(), L"moduleId");
    EXPECT_EQ(parts[0u][L"bytes"].asInt(), 5);
    EXPECT_EQ(parts[1u][L"name"].asString(), L"file");
    EXPECT_EQ(parts[1u][L"fileName"].asString(), L"MyConfig.zip");
    EXPECT_EQ(parts[1u][L"bytes"].asInt(), 300000);
    std::filesystem::remove(file);

    // The log holds the parts' lengths, not their bytes, and the Expect wait was answered.
    bool logged = false;
    for (const LoggedRequest& r : server->Log()->Snapshot())
        if (PairValue(r.query, "func") == "upload") {
            logged = true;
            EXPECT_EQ(r.text, "moduleId " + MaskedLength(5) + "; file \"MyConfig.zip\" " + MaskedLength(300000));
            // The whole body also holds the boundaries, the part headers and the small part, so it
            // is longer than the file.
            EXPECT_GT(r.bodyLength, 300000u);
        }
    // Without this the loop would pass when no upload was logged at all.
    EXPECT_TRUE(logged);
}

}  // namespace newsservertest
