// The client's frame handling, fed bytes directly: no worker, no socket.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

#include "../support/service_stage.h"
#include "notice_support.h"
#include "platform/headless.h"
#include "platform/ini.h"
#include "platform/winuser.h"
#include "quotecom/notice/notice_frames.h"
#include "quotecom/notice/notice_push_socket.h"
#include "sdk/json/reader.h"

namespace {

using namespace Veko::QuoteCom;
using namespace noticetest;
using quotetest::FolderUsers;
using quotetest::ScratchFolder;
using quotetest::ServiceStage;
using Veko::Utility::Handle;

std::string Frame(std::uint8_t type, const std::string& body, std::uint8_t flag = 0)
{
    std::string h;
    const auto length = static_cast<std::uint32_t>(body.size());
    for (int i = 0; i < 4; ++i) h.push_back(static_cast<char>(length >> (8 * i) & 0xFF));
    h.push_back(static_cast<char>(type));
    h.push_back(static_cast<char>(flag));
    return h + body;
}

std::string Text(const std::string& json)
{
    return json + std::string(1, '\0');
}

std::string ListBody(std::uint32_t count, const std::string& json)
{
    std::string body(16, '\0');
    for (int i = 0; i < 4; ++i) body[static_cast<std::size_t>(i)] = static_cast<char>(count >> (8 * i) & 0xFF);
    return body + Text(json);
}

std::string Deflate(const std::string& bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
             static_cast<uLong>(bytes.size()));
    out.resize(size);
    return out;
}

Json::Value Utf8Json(const std::string& text)
{
    Json::Value v;
    Json::Reader().parseUtf8(text, v);
    return v;
}

const std::string kLoginOk = Frame(10, Text("{\"Success\":true}"));

std::vector<Json::Value> g_arrived;

LRESULT NoticeWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != Veko::Interface::NoticeArrivedMsg) return DefWindowProcW(hwnd, message, wParam, lParam);
    // The receiver owns the value.
    std::unique_ptr<Json::Value> value(reinterpret_cast<Json::Value*>(wParam));
    EXPECT_EQ(lParam, 0);
    g_arrived.push_back(*value);
    return 0;
}

HWND MakeNoticeWindow()
{
    static const bool registered = [] {
        WNDCLASSEXW wc;
        wc.lpfnWndProc = &NoticeWindowProc;
        wc.lpszClassName = L"NoticeClientTestWindow";
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    return CreateWindowExW(0, L"NoticeClientTestWindow", L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
}

class NoticeClient : public ::testing::Test {
protected:
    NoticeClient() { stage.Add(Handle<FolderUsers>(new FolderUsers(folder.Path()))); }

    std::filesystem::path NoticeFile() const
    {
        return std::filesystem::path(folder.Path()) / "Notice" / "notice.ini";
    }
    void WriteStoredId(const std::string& id)
    {
        std::filesystem::create_directories(NoticeFile().parent_path());
        std::ofstream(NoticeFile()) << "[Notice]\r\nLastMsgID=" << id << "\r\n";
    }
    std::string PendingQuery()
    {
        const std::string pending = client.PendingForTesting();
        return pending.size() > 6 ? pending.substr(6) : std::string();
    }

    ScratchFolder folder;
    ServiceStage stage;
    Surroundings around;
    NoticePushSocket client { around.Hooks() };
};

TEST_F(NoticeClient, LoginAnswerQueuesTheQueryFromTheStoredId)
{
    struct Case {
        const char* name;
        const char* stored;  // null: no file
        std::string query;
        int method;
    };
    const Case cases[] = {
        { "no file", nullptr, Text("{\"Method\":2}"), 2 },
        { "empty id", "", Text("{\"Method\":2}"), 2 },
        { "stored id", "n5", Text("{\"Method\":3, \"LastMsgId\":\"n5\"}"), 3 },
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(NoticeFile().parent_path());
        if (c.stored) WriteStoredId(c.stored);
        NoticePushSocket fresh(around.Hooks());
        fresh.SetNotifyWindow(HWND(7u));
        fresh.FeedForTesting(kLoginOk);
        EXPECT_TRUE(fresh.LoggedIn()) << c.name;
        EXPECT_FALSE(fresh.Answered()) << c.name;
        const std::string pending = fresh.PendingForTesting();
        EXPECT_EQ(pending, BuildNoticeFrame(NoticeQuery, NoticeBodyText(c.query))) << c.name;
        EXPECT_EQ(fresh.Method(), c.method) << c.name;
    }
    // The answer's text is GBK: a Success written with other kinds is no success.
    const std::string refusals[] = { "{\"Success\":false}", "{\"Success\":0}", "{}", "[true]", "not json", "" };
    for (const auto& text : refusals) {
        NoticePushSocket fresh(around.Hooks());
        fresh.FeedForTesting(Frame(10, Text(text)));
        EXPECT_FALSE(fresh.LoggedIn()) << text;
        EXPECT_EQ(fresh.PendingForTesting(), "") << text;
    }
}

TEST_F(NoticeClient, RefusedLoginResetsAndDropsTheRestOfTheBuffer)
{
    client.SetNotifyWindow(HWND(7u));
    client.FeedForTesting(Frame(10, Text("{\"Success\":false}")) + Frame(12, Text("{\"id\":\"n1\"}")));
    EXPECT_FALSE(client.LoggedIn());
    EXPECT_EQ(around.PostCount(), 0u);
    // Nothing of the dropped buffer is left to complete a later frame.
    client.FeedForTesting(Frame(12, Text("{\"id\":\"n2\"}")));
    ASSERT_EQ(around.PostCount(), 1u);
    EXPECT_EQ(around.Posts()[0].value[L"id"], Json::Value(L"n2"));
}

TEST_F(NoticeClient, QueryAnswerSetsTheLastIdAndStartsHeartbeats)
{
    client.FeedForTesting(kLoginOk + Frame(11, Text("{\"LatestMsgId\":\"n9\"}")));
    EXPECT_TRUE(client.Answered());
    EXPECT_EQ(client.LastNoticeId(), "n9");
    EXPECT_EQ(client.Method(), 3);

    // A 10 KB id is not kept; a number is kept as its text; a missing one reads as empty.
    struct Case {
        std::string body;
        std::string id;
    };
    const Case cases[] = {
        { "{\"LatestMsgId\":\"" + std::string(10240, 'x') + "\"}", "n9" },
        { "{\"LatestMsgId\":\"" + std::string(kNoticeIdLimit, 'k') + "\"}", std::string(kNoticeIdLimit, 'k') },
        { "{\"LatestMsgId\":42}", "42" },
        { "{\"LatestMsgId\":[1]}", "42" },
        { "{}", "" },
    };
    for (const auto& c : cases) {
        client.FeedForTesting(Frame(11, Text(c.body)));
        EXPECT_EQ(client.LastNoticeId(), c.id) << c.body.substr(0, 40);
    }
    // GBK: the answer's text goes through the ANSI code page.
    client.FeedForTesting(Frame(11, Text("{\"LatestMsgId\":\"\xD6\xD0\"}")));
    EXPECT_EQ(client.LastNoticeId(), "\xD6\xD0");
}

TEST_F(NoticeClient, NoticesArePostedAsNewValuesAndMoveTheLastId)
{
    client.SetNotifyWindow(HWND(7u));
    client.FeedForTesting(Frame(12, Text("{\"id\":\"n5\",\"title\":\"\xE9\x80\x9A\xE7\x9F\xA5\"}")));
    ASSERT_EQ(around.PostCount(), 1u);
    const Posted first = around.Posts()[0];
    EXPECT_EQ(first.window, 7u);
    EXPECT_EQ(first.message, 9913u);
    EXPECT_EQ(first.lParam, 0);
    EXPECT_EQ(first.value[L"title"], Json::Value(L"\u901A\u77E5"));
    EXPECT_EQ(client.LastNoticeId(), "n5");

    // A notice without an id is still posted; the id stays.
    client.FeedForTesting(Frame(12, Text("{\"title\":\"t\"}")));
    EXPECT_EQ(around.PostCount(), 2u);
    EXPECT_EQ(client.LastNoticeId(), "n5");
    // Compressed, it arrives the same.
    client.FeedForTesting(Frame(12, Deflate(Text("{\"id\":\"n6\"}")), 1));
    EXPECT_EQ(around.PostCount(), 3u);
    EXPECT_EQ(client.LastNoticeId(), "n6");
}

TEST_F(NoticeClient, ListFramesPostTheWholeArrayAndTakeTheIdOfTheCountedLast)
{
    client.SetNotifyWindow(HWND(9u));
    const std::string two = "[{\"id\":\"a1\"},{\"id\":\"a2\"}]";
    struct Case {
        const char* name;
        std::uint8_t type;
        std::uint32_t count;
        std::string json;
        std::string id;  // expected last id afterwards
    };
    const Case cases[] = {
        { "type 14", 14, 2, two, "a2" },
        { "type 31 like 14", 31, 1, two, "a1" },
        { "type 30", 30, 2, "[{\"id\":\"b2\"}]", "a1" },  // count beyond the array: no id
        { "type 34", 34, 1, "[{\"id\":\"c1\"}]", "c1" },
        { "count 0", 32, 0, "[{\"id\":\"d1\"}]", "c1" },
        { "counted element without id", 33, 1, "[{\"x\":1}]", "c1" },
        { "counted element not an object", 14, 1, "[5]", "c1" },
        { "count 2^32-1", 14, 0xFFFFFFFFu, two, "c1" },
    };
    std::size_t posts = 0;
    for (const auto& c : cases) {
        client.FeedForTesting(Frame(c.type, ListBody(c.count, c.json)));
        ++posts;
        ASSERT_EQ(around.PostCount(), posts) << c.name;
        EXPECT_EQ(around.Posts().back().value, Utf8Json(c.json)) << c.name;
        EXPECT_EQ(client.LastNoticeId(), c.id) << c.name;
    }
}

TEST_F(NoticeClient, UnreadableOrUnknownFramesPostNothingAndTheNextFrameStillCounts)
{
    client.SetNotifyWindow(HWND(7u));
    const std::string bad[] = {
        Frame(13, Text("{\"id\":\"x13\"}")),                       // unknown type
        Frame(12, Text("[{\"id\":\"arr\"}]")),                      // a single notice that is no object
        Frame(12, Text("not json")),                               //
        Frame(12, std::string(5000, '[')),                         // nesting past the reader's limit, no NUL
        Frame(14, std::string("\x01\x00\x00\x00[]", 6)),           // list shorter than its head
        Frame(14, ListBody(1, "{\"id\":\"obj\"}")),                // list that is no array
        Frame(12, "garbage that is no zlib", 1),                   // failed inflate
        Frame(12, Deflate(std::string(std::size_t(1) << 20, ' ')), 1),  // inflates past 64 KiB
        Frame(12, ""),                                             // empty body
    };
    for (const auto& frame : bad) client.FeedForTesting(frame);
    EXPECT_EQ(around.PostCount(), 0u);
    EXPECT_EQ(client.LastNoticeId(), "");
    client.FeedForTesting(Frame(12, Text("{\"id\":\"ok\"}")));
    EXPECT_EQ(around.PostCount(), 1u);
    EXPECT_EQ(client.LastNoticeId(), "ok");
}

TEST_F(NoticeClient, FramesInOneReceiveOrSplitOverSeveralAreHandledInOrder)
{
    client.SetNotifyWindow(HWND(7u));
    const std::string a = Frame(12, Text("{\"id\":\"1\"}"));
    const std::string b = Frame(13, "skipped");
    const std::string c = Frame(12, Text("{\"id\":\"2\"}"));
    const std::string all = a + b + c;
    client.FeedForTesting(all.substr(0, a.size() + 3));
    EXPECT_EQ(around.PostCount(), 1u);
    client.FeedForTesting(all.substr(a.size() + 3, b.size() + 4));
    EXPECT_EQ(around.PostCount(), 1u);
    client.FeedForTesting(all.substr(a.size() + b.size() + 7));
    ASSERT_EQ(around.PostCount(), 2u);
    EXPECT_EQ(around.Posts()[1].value[L"id"], Json::Value(L"2"));

    client.FeedForTesting(c + a);
    ASSERT_EQ(around.PostCount(), 4u);
    EXPECT_EQ(around.Posts()[2].value[L"id"], Json::Value(L"2"));
    EXPECT_EQ(around.Posts()[3].value[L"id"], Json::Value(L"1"));
    EXPECT_EQ(client.LastNoticeId(), "1");
}

TEST_F(NoticeClient, WithoutAWindowOrWithARefusedPostNothingIsKeptButTheIdMoves)
{
    client.FeedForTesting(Frame(12, Text("{\"id\":\"w1\"}")));
    EXPECT_EQ(around.PostCount(), 0u);
    EXPECT_EQ(client.LastNoticeId(), "w1");
    client.SetNotifyWindow(HWND(3u));
    around.refusePosts = true;
    client.FeedForTesting(Frame(14, ListBody(1, "[{\"id\":\"w2\"}]")));
    EXPECT_EQ(around.PostCount(), 0u);
    EXPECT_EQ(client.LastNoticeId(), "w2");
}

TEST_F(NoticeClient, WithoutAHookNoticesReachTheWindowThroughItsQueue)
{
    Veko::QuoteCom::NoticeHooks hooks;
    hooks.clock = [] { return std::int64_t { 5 }; };
    NoticePushSocket plain(hooks);
    const HWND window = MakeNoticeWindow();
    ASSERT_TRUE(IsWindow(window));
    plain.SetNotifyWindow(window);
    g_arrived.clear();
    std::thread worker([&] {
        plain.FeedForTesting(Frame(12, Text("{\"id\":\"q1\"}")) + Frame(31, ListBody(1, "[{\"id\":\"q2\"}]")));
    });
    worker.join();
    platform::headless::PumpUntilIdle();
    ASSERT_EQ(g_arrived.size(), 2u);
    EXPECT_EQ(g_arrived[0][L"id"], Json::Value(L"q1"));
    EXPECT_EQ(g_arrived[1][0u][L"id"], Json::Value(L"q2"));

    // A window that is gone refuses the post; the value is freed by the client.
    DestroyWindow(window);
    plain.FeedForTesting(Frame(12, Text("{\"id\":\"q3\"}")));
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(g_arrived.size(), 2u);
    EXPECT_EQ(plain.LastNoticeId(), "q3");
}

TEST_F(NoticeClient, StopKeepsOnlyAnIdThatWasReadOrReceived)
{
    // Never logged in and nothing received: the stored id is not overwritten.
    WriteStoredId("kept");
    client.StopWorker();
    wchar_t text[64] {};
    GetPrivateProfileStringW(L"Notice", L"LastMsgID", L"", text, 64, NoticeFile().wstring().c_str());
    EXPECT_EQ(std::wstring(text), L"kept");

    client.FeedForTesting(Frame(12, Text("{\"id\":\"n7\"}")));
    std::filesystem::remove_all(NoticeFile().parent_path());
    client.StopWorker();
    GetPrivateProfileStringW(L"Notice", L"LastMsgID", L"", text, 64, NoticeFile().wstring().c_str());
    EXPECT_EQ(std::wstring(text), L"n7");
}

TEST_F(NoticeClient, RandomFramesNeverBreakTheClient)
{
    client.SetNotifyWindow(HWND(7u));
    std::mt19937 random(35);
    const std::uint8_t types[] = { 0, 10, 11, 12, 13, 14, 30, 31, 32, 33, 34, 255 };
    const std::string pieces[] = { "{\"id\":\"", "\"}", "[", "]", "{", "}", ",", "\"Success\":true", "\"LatestMsgId\":",
                                   std::string(1, '\0'), "\xFF\xFE", "1", "null" };
    for (int round = 0; round < 4000; ++round) {
        std::string body;
        if (random() % 3 == 0) body.assign(random() % 24, static_cast<char>(random()));
        for (int n = random() % 12; n > 0; --n) body += pieces[random() % std::size(pieces)];
        const std::uint8_t type = types[random() % std::size(types)];
        const std::uint8_t flag = random() % 5 == 0 ? 1 : 0;
        std::string frame = Frame(type, flag ? Deflate(body) : body, flag);
        // Now and then a header announcing far more than arrives.
        if (random() % 50 == 0) frame[3] = static_cast<char>(0x80 | random());
        client.FeedForTesting(frame.substr(0, random() % 7 == 0 ? random() % (frame.size() + 1) : frame.size()));
        EXPECT_LE(client.LastNoticeId().size(), kNoticeIdLimit);
    }
}

}  // namespace
