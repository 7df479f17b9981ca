// The cloud thread against the cloud simulator: the transfers of the five methods as the
// server saw them, failures and their codes, answers delivered once each to the centre and to
// the requester's window, the caps and a stop that waits for running transfers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <sstream>
#include <set>

#include "../support/CloudStage.h"
#include "platform/codec.h"
#include "sdk/util/JsonConvert.h"

namespace cloudtest {
namespace {

using Veko::Interface::CloudHttpResultMsg;

class CloudThreadTest : public ::testing::Test {
protected:
    // Declaration order matters here: the simulator is built from stage.install and the service
    // comes from stage.Started(), so stage has to be constructed first.
    CloudStage stage { ::testing::UnitTest::GetInstance()->current_test_info()->name() };
    CloudSimulator simulator { stage.install };
    Handle<Veko::Service::CloudService> service { stage.Started() };

    void TearDown() override
    {
        // Stops the service while the simulator and stage still exist. A test that called OnStop
        // itself sets stopped, so it is not called a second time.
        if (!stopped) service->OnStop();
    }
    bool stopped { false };

    // The simulator's log lines of requests to the path, in order, as JSON.
    std::vector<Json::Value> Logged(const std::string& path)
    {
        std::vector<Json::Value> found;
        std::istringstream in(simulator.LogText());
        for (std::string line; std::getline(in, line);) {
            // An entry whose path is not text is passed over, as is one for another path.
            const Json::Value entry = ParseJsonText(platform::Utf8ToWide(line));
            if (entry[L"path"].isString() && platform::WideToUtf8(entry[L"path"].asString()) == path) found.push_back(entry);
        }
        return found;
    }
    std::string Url(const std::string& path) { return simulator.Base() + path; }
};

TEST_F(CloudThreadTest, EachMethodSendsWhatItShould)
{
    const struct {
        int method;
        const char* verb;
        bool body;
        bool headers;
    } cases[] = {
        { 1, "POST", true, false }, { 2, "GET", false, true }, { 3, "POST", true, true },
        { 4, "PUT", true, true },   { 5, "DELETE", false, true },
    };
    AnswerWindow window;
    for (const auto& c : cases) {
        // Each method gets its own path, /m1 to /m5, so its log entry can be found without relying
        // on the order of arrival. All five get the same body, although only methods 1, 3 and 4
        // should send it.
        auto request = Request(c.method, Url("/m" + std::to_string(c.method)), 100 + c.method, "x=1&y=2", window.Handle());
        // The names are inserted in reverse. The expected list below has a-first in front, because
        // the header lines follow the member order of the JSON object and not the order of
        // insertion.
        request.headers[L"b-second"] = L"2";
        request.headers[L"a-first"] = L"值1";
        service->AddRequest(request);
    }
    // Each answer comes after the server has handled its request, so with five answers in, the log
    // can be read.
    ASSERT_TRUE(window.WaitFor(5));
    for (const auto& c : cases) {
        const auto logged = Logged("/m" + std::to_string(c.method));
        ASSERT_EQ(logged.size(), 1u) << c.method;
        const Json::Value& entry = logged[0];
        EXPECT_EQ(entry[L"method"].asString(), platform::Utf8ToWide(c.verb)) << c.method;
        // The body "x=1&y=2" is 7 bytes long; GET and DELETE must send none of it.
        EXPECT_EQ(entry[L"length"].asInt(), c.body ? 7 : 0) << c.method;
        // Keeps just the two headers set above, since libcurl adds others of its own.
        std::vector<std::wstring> own;
        for (const Json::Value& header : entry[L"headers"])
            if (header[0u].asString() == L"a-first" || header[0u].asString() == L"b-second")
                own.push_back(header[0u].asString() + L":" + header[1u].asString());
        // The simulator logs the bytes of the ANSI code page as they came, one character each.
        std::wstring first = L"a-first:";
        // The cast through uint8_t prevents sign extension where char is signed: byte 0xD6 becomes
        // character 0xD6 and not a huge or negative value.
        for (const char byte : platform::WideToAnsi(L"值1")) first.push_back(wchar_t(std::uint8_t(byte)));
        // Method 1 expects an empty list even though its request carried both headers, because the
        // thread ignores them for that method.
        EXPECT_EQ(own, c.headers ? (std::vector<std::wstring> { first, L"b-second:2" }) : std::vector<std::wstring> {})
            << c.method;
    }
    // A 404 is an HTTP error: the window hears 22, the centre the same record without "Error".
    for (const Json::Value& answer : window.answers)
        EXPECT_EQ(answer[L"Error"].asString(), L"HTTP请求错误（22）");
    ASSERT_TRUE(stage.heard->WaitFor(CloudHttpResultMsg, 5));
    for (const Json::Value& heard : stage.heard->Of(CloudHttpResultMsg)) EXPECT_FALSE(heard.isMember(L"Error"));
}

TEST_F(CloudThreadTest, FailuresReachTheWindowWithTheirCodeAndTheCentreWithoutIt)
{
    AnswerWindow window;
    // Nothing is expected to listen on port 1, so the connection is refused and libcurl ends with
    // 7, could not connect. The message id is also 7, but the two checks below are separate: the
    // number in "Error" is libcurl's code, and ids[0] is the request's id.
    const std::wstring refused = service->AddRequest(Request(2, "https://127.0.0.1:1/none", 7, {}, window.Handle()));
    ASSERT_TRUE(window.WaitFor(1));
    EXPECT_EQ(window.answers[0][L"Error"].asString(), L"HTTP请求错误（7）");
    EXPECT_EQ(window.answers[0][L"Uuid"].asString(), refused);
    EXPECT_EQ(window.ids[0], WPARAM(7));
    ASSERT_TRUE(stage.heard->WaitFor(CloudHttpResultMsg, 1));
    const Json::Value heard = stage.heard->Of(CloudHttpResultMsg)[0];
    EXPECT_EQ(heard[L"MsgContent"].asString(), L"");
    EXPECT_FALSE(heard.isMember(L"Error"));
    EXPECT_EQ(heard[L"HWnd"].asInt(), window.Handle());

    // The codes are libcurl's: 22 for an HTTP status of 400 or more, 60 for a certificate that
    // fails verification, and 23 when the write callback refuses data, which Append does beyond
    // the 16 MiB cap.
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        { "cloud status 500", "HTTP请求错误（22）" },
        { "cloud bad-cert", "HTTP请求错误（60）" },
        { "cloud huge 20", "HTTP请求错误（23）" },
        { "cloud huge 100", "HTTP请求错误（23）" },
    };
    for (const auto& c : cases) {
        ASSERT_EQ(simulator.Say(c.line), std::string("DONE ") + c.line);
        // The window keeps its earlier answers, so each round waits for one more than it had.
        const std::size_t before = window.answers.size();
        service->AddRequest(Request(1, Url("/cert//getCode"), 3, {}, window.Handle()));
        ASSERT_TRUE(window.WaitFor(before + 1)) << c.line;
        EXPECT_EQ(window.answers.back()[L"Error"].asString(), platform::Utf8ToWide(c.error)) << c.line;
        EXPECT_EQ(window.answers.back()[L"MsgContent"].asString(), L"") << c.line;
    }
    // Only the one answer for the oversized body, and the next request is served again.
    service->AddRequest(Request(1, Url("/cert//getCode"), 3, {}, window.Handle()));
    // Six answers in all: the refused connection, the four cases and this last request.
    ASSERT_TRUE(window.WaitFor(6));
    EXPECT_FALSE(window.answers.back().isMember(L"Error"));
    EXPECT_EQ(window.answers.size(), 6u);
}

TEST_F(CloudThreadTest, TenThousandRequestsAreEachAnswered)
{
    std::set<std::wstring> asked;
    // No window is passed, so these answers are counted at the centre alone. The refused port
    // makes each transfer fail quickly and without the simulator.
    for (int i = 0; i < 10000; ++i) asked.insert(service->AddRequest(Request(2, "https://127.0.0.1:1/none", i)));
    ASSERT_TRUE(stage.heard->WaitFor(CloudHttpResultMsg, 10000, 120s));
    std::set<std::wstring> answered;
    for (const Json::Value& heard : stage.heard->Of(CloudHttpResultMsg)) answered.insert(heard[L"Uuid"].asString());
    // Comparing sets shows that no uuid is missing and none is foreign. How often each is answered
    // is checked in EveryRequestIsAnsweredOnceWhateverTheServerDoes.
    EXPECT_EQ(answered, asked);
}

TEST_F(CloudThreadTest, DescriptorsAbove1024DoNotStopTheWait)
{
    std::vector<int> held;
    // A new descriptor takes the lowest free number. With 1100 of them held, sockets opened from
    // here on get numbers above 1024, beyond what select can handle in an fd_set. If the process
    // may not open that many, open returns -1 and the check below ends the test.
    for (int i = 0; i < 1100; ++i) held.push_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    ASSERT_GT(held.back(), 1024);
    // A delayed answer makes the thread really wait on those sockets instead of finding the data
    // ready.
    ASSERT_EQ(simulator.Say("cloud delay 200"), "DONE cloud delay 200");
    AnswerWindow window;
    for (int i = 0; i < 3; ++i) service->AddRequest(Request(1, Url("/cert//getCode"), 3, {}, window.Handle()));
    EXPECT_TRUE(window.WaitFor(3));
    for (const Json::Value& answer : window.answers) EXPECT_FALSE(answer.isMember(L"Error"));
    for (const int fd : held) ::close(fd);
}

TEST_F(CloudThreadTest, ZeroWidthSpacesAreGoneFromTheContent)
{
    ASSERT_EQ(simulator.Say("cloud zwsp"), "DONE cloud zwsp");
    AnswerWindow window;
    service->AddRequest(Request(1, Url("/cert//getCode"), 3, {}, window.Handle()));
    ASSERT_TRUE(window.WaitFor(1));
    const std::wstring content = window.answers[0][L"MsgContent"].asString();
    EXPECT_EQ(content.find(L'\x200B'), std::wstring::npos);
    // The content must still parse after the removal, so nothing but the spaces may have been cut.
    // The first 80 characters are printed only on failure.
    EXPECT_TRUE(ParseJsonText(content)[L"codeImage"].isObject()) << platform::WideToUtf8(content.substr(0, 80));
}

TEST_F(CloudThreadTest, EveryRequestIsAnsweredOnceWhateverTheServerDoes)
{
    ASSERT_EQ(simulator.Say("cloud delay 50"), "DONE cloud delay 50");
    AnswerWindow window;
    std::set<std::wstring> asked;
    for (int i = 0; i < 200; ++i) {
        asked.insert(service->AddRequest(Request(1, Url("/cert//getCode"), i, {}, window.Handle())));
        // The commands change the server's behaviour while earlier requests are still running, so
        // which request meets which behaviour is not fixed. The test therefore counts answers and
        // does not look at their content.
        if (i == 50) simulator.Say("cloud status 503");
        if (i == 100) simulator.Say("cloud garbage");
        if (i == 150) simulator.Say("cloud huge 17");
    }
    ASSERT_TRUE(window.WaitFor(200, 120s));
    ASSERT_TRUE(stage.heard->WaitFor(CloudHttpResultMsg, 200, 30s));
    // Counts both deliveries of a uuid together, one to the window and one to the centre. The
    // right total is 2: a lost delivery gives 1, a doubled one gives 3.
    std::map<std::wstring, int> seen;
    for (const Json::Value& answer : window.answers) ++seen[answer[L"Uuid"].asString()];
    for (const Json::Value& heard : stage.heard->Of(CloudHttpResultMsg)) ++seen[heard[L"Uuid"].asString()];
    EXPECT_EQ(seen.size(), 200u);
    for (const auto& [uuid, count] : seen) {
        EXPECT_EQ(count, 2) << platform::WideToUtf8(uuid);
        EXPECT_TRUE(asked.contains(uuid));
    }
    // WaitFor can return as soon as 200 answers are in. Pumping the rest lets a surplus answer
    // arrive before the size is checked again.
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(window.answers.size(), 200u);
}

TEST_F(CloudThreadTest, StopWaitsForTheRunningTransfers)
{
    ASSERT_EQ(simulator.Say("cloud delay 500"), "DONE cloud delay 500");
    for (int i = 0; i < 20; ++i) service->AddRequest(Request(1, Url("/cert//getCode"), i));
    // The transfers have begun once the server logged them.
    const auto until = std::chrono::steady_clock::now() + 20s;
    // Waits until all 20 are under way, since a stop seen earlier could find requests not yet
    // taken from the queue. The deadline keeps a failing run from hanging.
    while (Logged("/cert//getCode").size() < 20 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(10ms);
    service->OnStop();
    // Tells TearDown that OnStop has already run.
    stopped = true;
    // The thread is gone: whatever reaches the centre was posted before the stop returned.
    EXPECT_TRUE(stage.heard->WaitFor(CloudHttpResultMsg, 20, 10s));
    EXPECT_EQ(stage.heard->Of(CloudHttpResultMsg).size(), 20u);
}

TEST_F(CloudThreadTest, TheLogHoldsNoTokenOfALoginAnswer)
{
    ASSERT_EQ(simulator.Say("cloud user 13800000001:pw-1"), "DONE cloud user 13800000001:pw-1");
    AnswerWindow window;
    service->AddRequest(Request(1, Url("/cert//login"),
                                0, "loginName=13800000001&pwd=pw-1&deviceId=1&orgNumber=VKCLOUD&OS=WINDOWS&version=1.0.0.13",
                                window.Handle()));
    ASSERT_TRUE(window.WaitFor(1));
    // The window's copy of the answer keeps its tokens, which gives the test the exact texts to
    // search the log for.
    const Json::Value user = ParseJsonText(window.answers[0][L"MsgContent"].asString())[L"loginUser"];
    const std::wstring token = user[L"token"].asString(), rtoken = user[L"rtoken"].asString();
    // Guards the searches below: an empty token would be found at position 0 of any log.
    ASSERT_EQ(token.size(), 32u);
    const std::wstring all = stage.log->All();
    // These two finds prove that the answer was logged with its content. Without them, a missing
    // log line would also pass the token checks.
    EXPECT_NE(all.find(L"CloudSvc::ProceedResult：0"), std::wstring::npos);
    EXPECT_NE(all.find(L"loginUser"), std::wstring::npos);
    EXPECT_EQ(all.find(token), std::wstring::npos);
    EXPECT_EQ(all.find(rtoken), std::wstring::npos);
}

}  // namespace
}  // namespace cloudtest
