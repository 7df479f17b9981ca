// The news pages' HTTP task against `vksim info` as a program on 127.0.0.1: what each kind of
// request puts on the wire (the simulator's request log holds the bytes), the order of
// answers, time-outs, a closed port, an owner that goes while a request waits, a stop after a
// wait that failed, the guarded delivery through the page window and answers too long to keep.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "news/CURLTask.h"
#include "support/InfoSimulator.h"
#include "support/ZRFuncStage.h"

namespace curltasktest {

using namespace std::chrono_literals;
using zrfunc::CURLRequest;
using zrfunc::CURLTask;
using zrfunctest::InfoSimulator;
using zrfunctest::PumpUntil;
using zrfunctest::RecordingContentWindow;
using zrfunctest::Handle;
namespace hl = platform::headless;

// A window that takes every plain answer of its task as it arrives.
class AnswerWindow : public CWnd {
public:
    // The window holds only a reference, so the task has to outlive every answer it handles. Tests
    // with a local task declare it before the window, so the window is destroyed first.
    explicit AnswerWindow(CURLTask& task) : m_task(task)
    {
        CreateEx(0, AfxDefaultWndClass(), L"answers", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU());
    }
    // Destroying the window here, while the object is still an AnswerWindow, lets messages sent
    // during the destruction reach this class's WindowProc.
    ~AnswerWindow() override { DestroyWindow(); }

    // Filled from WindowProc, so it grows only while the test pumps messages. That is why the
    // tests wait with PumpUntil and need no lock here.
    std::vector<std::unique_ptr<CURLRequest>> answers;
    int foreign { 0 };  // 5435 messages that were not this task's

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != zrfunc::WM_HTTP_ANSWER) return CWnd::WindowProc(message, wParam, lParam);
        // TakeAnswer turns the two message parameters back into an owned record. A null result
        // means the task did not know them, and the message is counted instead of kept.
        if (auto record = m_task.TakeAnswer(wParam, lParam)) answers.push_back(std::move(record));
        else ++foreign;
        return 0;
    }

private:
    CURLTask& m_task;
};

// A task that tells when its worker is done with a description.
class ReturningTask : public CURLTask {
public:
    // The worker ends before the members it reports through go.
    ~ReturningTask() override
    {
        // Both calls are needed in this order before m_lock, m_changed and m_returned go, because
        // the worker touches them in ProcessTask. The qualified call picks the base class's own
        // Stop. Tests whose task must live on make the same pair of calls.
        Stop();
        CVekoTask::Stop();
    }
    void ProcessTask(Json::Value description) override
    {
        // The base call handles the whole description first, so the count rises when the worker
        // has left it, whether an answer came or the wait failed.
        CURLTask::ProcessTask(std::move(description));
        std::lock_guard lock(m_lock);
        ++m_returned;
        m_changed.notify_all();
    }
    // The count runs from the task's start, not from this call: with one description already done,
    // WaitForReturns(1, limit) returns at once. False means the limit ran out.
    bool WaitForReturns(int count, std::chrono::milliseconds limit)
    {
        std::unique_lock lock(m_lock);
        // The predicate is checked under the lock before sleeping and after each wake, so a return
        // reported before the wait is not missed and a spurious wake does not end it.
        return m_changed.wait_for(lock, limit, [&] { return m_returned >= count; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_returned { 0 };
};

// While it lives the process may hold no descriptor more, so that every poll() fails (EINVAL:
// more descriptors asked for than the limit allows) and libcurl's wait with it.
class NoDescriptors {
public:
    NoDescriptors()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_kept);
        rlimit none = m_kept;
        // Only the soft limit drops to 0. The hard limit in `none` stays as read, so the
        // destructor can raise the soft one again without privileges. Descriptors already open
        // stay open.
        none.rlim_cur = 0;
        // Remembers whether the limit really changed, so that the destructor restores only what
        // was set and a test can stop early through Set().
        m_set = ::setrlimit(RLIMIT_NOFILE, &none) == 0;
    }
    ~NoDescriptors()
    {
        if (m_set) ::setrlimit(RLIMIT_NOFILE, &m_kept);
    }
    // A copy would put the limit back at its own end while the first object was still meant to
    // hold it at 0.
    NoDescriptors(const NoDescriptors&) = delete;
    NoDescriptors& operator=(const NoDescriptors&) = delete;
    bool Set() const { return m_set; }

private:
    rlimit m_kept {};
    bool m_set { false };
};

std::string Answer(const CURLRequest& record) { return record.answer; }
Json::Value AnswerJson(const CURLRequest& record)
{
    // The answer is kept as raw UTF-8 bytes, while the JSON reader takes wide text, so the bytes
    // are decoded first.
    return ParseJsonText(platform::Utf8ToWide(record.answer));
}
std::wstring ReqType(const CURLRequest& record) { return record.description[L"ReqType"].asString(); }

// The value of the first header of that name, or "(none)".
std::string HeaderOf(const Json::Value& request, const std::string& name)
{
    for (const auto& [n, v] : InfoSimulator::Headers(request))
        if (n == name) return v;
    return "(none)";
}

// The names of the header lines after curl's own, in the order sent.
std::vector<std::string> HeaderNames(const Json::Value& request)
{
    std::vector<std::string> names;
    for (const auto& [n, v] : InfoSimulator::Headers(request)) names.push_back(n);
    return names;
}

// Checks the two text helpers without a task or simulator. Nine members go in and five lines come
// out, in name order and not in the order set: X-Number is set before X-Flag but follows it. An
// empty name, a colon or line feed in a name and a carriage return in a value each drop their
// member; a tab in a name does not.
TEST(CURLHeadLines, EachMemberIsOneLineAndNoneCanAddAnother)
{
    Json::Value head(Json::objectValue);
    head[L"Token"] = L"a:b";  // a colon in the text is the text's
    head[L""] = L"nameless";
    head[L"X-Number"] = 12;
    head[L"X-Flag"] = true;
    // A null value keeps its line with nothing after the colon, as \"X-Null:\" in the expected
    // list.
    head[L"X-Null"] = Json::Value();
    head[L"X-Tab\t"] = L"1";
    head[L"X-Lf\n"] = L"1";
    head[L"X-Cr"] = L"1\r";
    head[L"X:Y"] = L"1";
    EXPECT_EQ(zrfunc::CURLHeadLines(head), (std::vector<std::wstring> { L"Token:a:b", L"X-Flag:true", L"X-Null:",
                                                                        L"X-Number:12", L"X-Tab\t:1" }));
    // Only an object gives header lines. The string X-A:1 looks like a finished line and still
    // adds none.
    for (const Json::Value& none : { Json::Value(), Json::Value(L"X-A:1"), Json::Value(Json::arrayValue), Json::Value(3) })
        EXPECT_TRUE(zrfunc::CURLHeadLines(none).empty()) << none.toFastString();
    // A JSON string is the body itself, without quotes or escapes around it. Another value is
    // written out as JSON with a closing line feed, so null becomes the five bytes of \"null\\n\".
    EXPECT_EQ(zrfunc::CURLBodyText(Json::Value(L"{\"a\": 1}")), L"{\"a\": 1}");
    EXPECT_EQ(zrfunc::CURLBodyText(Json::Value()), L"null\n");
}

class CURLTaskLive : public zrfunctest::ZRFuncStage {
protected:
    // The folder carries the running test's name, so tests do not share the simulator's files. It
    // is declared before the simulator, which is built from its path and is destroyed first.
    CURLTaskLive()
        : folder(std::string("curltask_") + testing::UnitTest::GetInstance()->current_test_info()->name()),
          simulator(folder.Path())
    {
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // simulator that is not ready.
    void SetUp() override { ASSERT_TRUE(simulator.Ready()) << "vksim info wrote no NewsService.json"; }

    // Starts a task with plain answers to `window`.
    void StartPlain(CURLTask& task, AnswerWindow& window) { ASSERT_TRUE(task.Start(window.GetSafeHwnd())); }

    std::wstring ListUrl() const { return simulator.FunctionUrl(L"getInfoList"); }

    // A list request that differs only in its type. The tests tell requests apart by it in the log
    // and by the row count of the answer: 40 for 024, 20 for 001.
    static Json::Value ListParam(const wchar_t* type)
    {
        Json::Value param(Json::objectValue);
        param[L"brokerId"] = L"0";
        param[L"infoTypeId"] = type;
        param[L"currentPage"] = 1;
        param[L"pageSize"] = 100;
        return param;
    }

    frametest::ScratchFolder folder;
    InfoSimulator simulator;
};

// Each case is queued with its name as ReqType, then request i, answer i and case i are compared.
// The bytes are read from the simulator's log, so the check covers what was really sent and not
// what the task meant to send.
TEST_F(CURLTaskLive, PostBodiesGoAsTheyStandOrAsCompactJsonCountedInUtf8Bytes)
{
    struct Case {
        const char* name;
        Json::Value param;
        std::string body;
    };
    // The members are set as infoTypeId, brokerId, pageSize, but the expected body starts with
    // brokerId, since the JSON object keeps its members sorted by name.
    Json::Value object(Json::objectValue);
    object[L"infoTypeId"] = L"024";
    object[L"brokerId"] = L"中文";
    object[L"pageSize"] = 100;
    const std::vector<Case> cases {
        { "a JSON string is sent unchanged", Json::Value(L"{ \"infoTypeId\" : \"001\" }"), "{ \"infoTypeId\" : \"001\" }" },
        // The compact writer ends its text with a line feed.
        { "an object goes as compact JSON in member order", object,
          "{\"brokerId\":\"\xe4\xb8\xad\xe6\x96\x87\",\"infoTypeId\":\"024\",\"pageSize\":100}\n" },
        { "a two-character text counts six bytes", Json::Value(L"中文"), "\xe4\xb8\xad\xe6\x96\x87" },
    };
    CURLTask task;
    AnswerWindow window(task);
    StartPlain(task, window);
    for (const Case& c : cases) task.Enqueue(Json::Value(), c.param, ListUrl(), platform::Utf8ToWide(c.name));
    ASSERT_TRUE(PumpUntil([&] { return window.answers.size() == cases.size(); }));
    const auto requests = simulator.WaitForRequests(cases.size());
    // Fatal, because the loop below indexes requests by the number of cases.
    ASSERT_EQ(requests.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(requests[i][L"method"].asString(), L"POST");
        EXPECT_EQ(InfoSimulator::LoggedBytes(requests[i][L"text"]), cases[i].body);
        // The length counts bytes after the conversion to UTF-8: the last case has two characters,
        // three bytes each, so the header must say 6. A count of characters would make the server
        // read a cut body.
        EXPECT_EQ(HeaderOf(requests[i], "Content-Length"), std::to_string(cases[i].body.size()));
        EXPECT_EQ(HeaderOf(requests[i], "Content-Type"), "application/json;charset=UTF-8");
        // The blanks around the hyphen belong to the value on the wire, and this line pins them.
        EXPECT_EQ(HeaderOf(requests[i], "Pragma"), "no - cache");
        EXPECT_EQ(ReqType(*window.answers[i]), platform::Utf8ToWide(cases[i].name));
    }
    // Forty rows come back for type 024, so the service could read the object's body, closing line
    // feed included.
    EXPECT_EQ(AnswerJson(*window.answers[1])[L"obj"][L"list"].size(), 40u) << "the object is the service's list request";
    EXPECT_EQ(window.foreign, 0);
}

// The body is the same in all four cases and only the head differs, so a difference in the header
// names comes from the head value alone.
TEST_F(CURLTaskLive, HeadMembersFollowInNameOrderAndNothingElseAddsALine)
{
    Json::Value two(Json::objectValue);
    two[L"X-Zeta"] = L"last";
    two[L"X-Alpha"] = L"first";
    Json::Value bad(Json::objectValue);
    // A name and, on the next line, a value that hold a line break. Sent as they stand, each would
    // put a header line of its own into the request, so both members must be dropped whole.
    bad[L"X-Split\r\nX-Injected"] = L"1";
    bad[L"X-Value"] = L"a\r\nX-Injected: 2";
    bad[L"X:Colon"] = L"3";
    bad[L"X-Kept"] = 7;
    const std::vector<std::pair<Json::Value, std::vector<std::string>>> cases {
        { Json::Value(), {} },
        { two, { "X-Alpha", "X-Zeta" } },
        { Json::Value(L"X-Text:1"), {} },
        { bad, { "X-Kept" } },
    };
    CURLTask task;
    AnswerWindow window(task);
    StartPlain(task, window);
    for (const auto& [head, names] : cases) task.Enqueue(head, ListParam(L"001"), ListUrl(), L"新闻列表");
    ASSERT_TRUE(PumpUntil([&] { return window.answers.size() == cases.size(); }));
    const auto requests = simulator.WaitForRequests(cases.size());
    ASSERT_EQ(requests.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first.toFastString());
        std::vector<std::string> names = HeaderNames(requests[i]);
        // Ours come after Pragma, the last line of every request.
        const auto pragma = std::find(names.begin(), names.end(), "Pragma");
        ASSERT_NE(pragma, names.end());
        EXPECT_EQ(std::vector<std::string>(pragma + 1, names.end()), cases[i].second);
        for (const auto& name : names) EXPECT_EQ(name.find("Injected"), std::string::npos);
    }
    EXPECT_EQ(HeaderOf(requests[1], "X-Alpha"), "first");
    EXPECT_EQ(HeaderOf(requests[3], "X-Kept"), "7");
}

// Three complete descriptions go through the one-argument Enqueue: a GET, an upload and an upload
// whose file does not exist. The two uploads share one set of checks and differ only in the size
// of the file part.
TEST_F(CURLTaskLive, GetWinsOverFormDataAndUploadsCarryModuleIdAndTheFileAsMyConfigZip)
{
    folder.Write("config.bin", std::string(1234, 'z'));
    Json::Value get(Json::objectValue);
    get[L"URL"] = simulator.Address() + L"?token=" + simulator.Token();
    // Both flags are set on purpose. The logged method GET and the JSON content type below show
    // that FormData is then ignored.
    get[L"GET"] = true;
    get[L"FormData"] = true;
    get[L"ReqType"] = L"get";
    Json::Value upload(Json::objectValue);
    upload[L"URL"] = simulator.FunctionUrl(L"upload");
    upload[L"FormData"] = true;
    upload[L"Param"][L"moduleId"] = L"Layout";
    upload[L"Param"][L"file"] = (folder.Path() / "config.bin").wstring();
    upload[L"ReqType"] = L"upload";
    // The copy is independent, so changing the path and ReqType here leaves `upload` as it was.
    Json::Value missing = upload;
    missing[L"Param"][L"file"] = (folder.Path() / "none.bin").wstring();
    missing[L"ReqType"] = L"missing";

    CURLTask task;
    AnswerWindow window(task);
    StartPlain(task, window);
    for (const Json::Value& d : { get, upload, missing }) task.Enqueue(d);
    ASSERT_TRUE(PumpUntil([&] { return window.answers.size() == 3; }));
    const auto requests = simulator.WaitForRequests(3);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0][L"method"].asString(), L"GET");
    EXPECT_EQ(HeaderOf(requests[0], "Content-Type"), "application/json;charset=UTF-8");
    EXPECT_NE(Answer(*window.answers[0]).find("vksim news service"), std::string::npos);

    for (std::size_t i : { 1u, 2u }) {
        SCOPED_TRACE(ReqType(*window.answers[i]));
        EXPECT_EQ(requests[i][L"method"].asString(), L"POST");
        // The boundary text after the prefix is not fixed by the test. rfind with start 0 can
        // match only at the beginning, so 0 means \"starts with\".
        EXPECT_EQ(HeaderOf(requests[i], "Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
        const Json::Value parts = AnswerJson(*window.answers[i])[L"obj"][L"parts"];
        ASSERT_EQ(parts.size(), 2u) << Answer(*window.answers[i]);
        EXPECT_EQ(parts[0u][L"name"].asString(), L"moduleId");
        // \"Layout\" is six bytes long.
        EXPECT_EQ(parts[0u][L"bytes"].asInt(), 6);
        EXPECT_EQ(parts[1u][L"name"].asString(), L"file");
        // The file on disk is config.bin; the name sent does not follow it.
        EXPECT_EQ(parts[1u][L"fileName"].asString(), L"MyConfig.zip");
        // A file that cannot be found does not stop the upload: its part still goes out, with 0
        // bytes instead of 1234, and the request is answered like the other.
        EXPECT_EQ(parts[1u][L"bytes"].asInt(), i == 1 ? 1234 : 0);
    }
}

TEST_F(CURLTaskLive, TwoQueuedRequestsAreSentAndAnsweredInOrder)
{
    CURLTask task;
    AnswerWindow window(task);
    // Both requests are queued before the task has a window or is started, so this also shows that
    // the queue keeps them until Start.
    task.Enqueue(Json::Value(), ListParam(L"001"), ListUrl(), L"first");
    task.Enqueue(Json::Value(), ListParam(L"002"), ListUrl(), L"second");
    StartPlain(task, window);
    ASSERT_TRUE(PumpUntil([&] { return window.answers.size() == 2; }));
    EXPECT_EQ(ReqType(*window.answers[0]), L"first");
    EXPECT_EQ(ReqType(*window.answers[1]), L"second");
    EXPECT_EQ(AnswerJson(*window.answers[0])[L"obj"][L"list"].size(), 20u);
    const auto requests = simulator.WaitForRequests(2);
    ASSERT_EQ(requests.size(), 2u);
    // The quotes are part of the search, so only the JSON text value matches and not the same
    // digits inside something else.
    EXPECT_NE(InfoSimulator::LoggedBytes(requests[0][L"text"]).find("\"001\""), std::string::npos);
    EXPECT_NE(InfoSimulator::LoggedBytes(requests[1][L"text"]).find("\"002\""), std::string::npos);
}

// A port that was just free: nothing listens there.
int ClosedPort()
{
    // The zeroed address leaves the port at 0, so bind() takes a free port of the system's choice
    // and getsockname() tells which one. The socket never listens and is closed before the number
    // is used.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

// Both kinds of failure still deliver one record each, with its ReqType and an empty body, so the
// window learns that its request is over.
TEST_F(CURLTaskLive, AClosedPortAnswersAtOnceAndADelayedAnswerEmptyAfterTheTimeOut)
{
    CURLTask task;
    AnswerWindow window(task);
    StartPlain(task, window);
    const auto start = std::chrono::steady_clock::now();
    task.Enqueue(Json::Value(), ListParam(L"001"), L"http://127.0.0.1:" + std::to_wstring(ClosedPort()) + L"/news", L"closed");
    ASSERT_TRUE(PumpUntil([&] { return window.answers.size() == 1; }));
    // Five seconds is well below the time-out measured further down, so a refused connection must
    // end the request by itself.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(Answer(*window.answers[0]), "");

    // The answer is held for 12 seconds. An end between 9.5 and 12 seconds can therefore only be
    // the task's own time-out.
    ASSERT_TRUE(simulator.Tell("news delay 12000"));
    const auto delayed = std::chrono::steady_clock::now();
    task.Enqueue(Json::Value(), ListParam(L"001"), ListUrl(), L"delayed");
    ASSERT_TRUE(PumpUntil([&] { return window.answers.size() == 2; }, 30s));
    const auto waited = std::chrono::steady_clock::now() - delayed;
    EXPECT_GE(waited, 9500ms);
    EXPECT_LT(waited, 12s) << "the time-out, not the server's answer, ended it";
    EXPECT_EQ(ReqType(*window.answers[1]), L"delayed");
    EXPECT_EQ(Answer(*window.answers[1]), "");
}

TEST_F(CURLTaskLive, AnOwnerGoingDuringAWaitEndsTheWorkerAtOnceAndNothingComesAfter)
{
    // Held by pointer so that the task can be destroyed in the middle of the test while the window
    // stays to notice late messages.
    auto task = std::make_unique<CURLTask>();
    AnswerWindow window(*task);
    StartPlain(*task, window);
    ASSERT_TRUE(simulator.Tell("news delay 12000"));
    task->Enqueue(Json::Value(), ListParam(L"001"), ListUrl(), L"waiting");
    task->Enqueue(Json::Value(), ListParam(L"002"), ListUrl(), L"queued");
    // Once the first request is in the log, the worker is waiting for the held answer, which is
    // the moment the stop has to interrupt.
    ASSERT_EQ(simulator.WaitForRequests(1).size(), 1u);
    const auto start = std::chrono::steady_clock::now();
    task->Stop();
    task.reset();
    // Less than both the time-out and the 12-second delay, so neither of them can have ended the
    // wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    // A posted message would be seen only when pumped, so the checks for silence come after this.
    hl::PumpUntilIdle();
    EXPECT_TRUE(window.answers.empty());
    EXPECT_EQ(window.foreign, 0) << "no answer was posted";
    EXPECT_EQ(simulator.Requests().size(), 1u) << "the queued request was never sent";
}

// Unlike the test before, the task is not destroyed, so its client can still be asked what is in
// flight. That separates clean-up done by the stop from clean-up done by the destructor.
TEST_F(CURLTaskLive, AStopDuringAWaitLeavesNoTransferInFlightWhileTheTaskLivesOn)
{
    CURLTask task;
    AnswerWindow window(task);
    StartPlain(task, window);
    ASSERT_TRUE(simulator.Tell("news delay 12000"));
    task.Enqueue(Json::Value(), ListParam(L"001"), ListUrl(), L"held");
    ASSERT_EQ(simulator.WaitForRequests(1).size(), 1u);
    const auto start = std::chrono::steady_clock::now();
    task.Stop();
    task.CVekoTask::Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(task.Client().InFlightCount(), 0u) << "the held transfer ended with the stop";
    // A description queued after the stop is neither sent nor answered: the log stays at one
    // request.
    task.Enqueue(Json::Value(), ListParam(L"002"), ListUrl(), L"after");
    hl::PumpUntilIdle();
    EXPECT_TRUE(window.answers.empty());
    EXPECT_EQ(window.foreign, 0);
    EXPECT_EQ(simulator.Requests().size(), 1u);
}

TEST_F(CURLTaskLive, AStopAfterAFailedWaitEndsTheTransferItLeftWhileTheTaskLivesOn)
{
    ReturningTask task;
    AnswerWindow window(task);
    // Only the failed wait, not the time-out, can end the held request early.
    task.Client().timeoutMs = 60000;
    StartPlain(task, window);
    ASSERT_TRUE(simulator.Tell("news delay 12000"));
    task.Enqueue(Json::Value(), ListParam(L"001"), ListUrl(), L"held");
    // The request has to be on its way before the limit falls, since opening the connection needs
    // a new descriptor.
    ASSERT_EQ(simulator.WaitForRequests(1).size(), 1u);
    {
        // The limit must hold until the worker has left the description, so the wait for its
        // return is inside this block. The ten seconds end before the 12-second answer could come.
        // Leaving the block restores the limit for the rest of the test.
        const NoDescriptors failing;
        ASSERT_TRUE(failing.Set());
        ASSERT_TRUE(task.WaitForReturns(1, 10s)) << "the wait on the held answer did not fail";
    }
    // The worker waits for work again; the failed wait's transfer stays for a next description.
    ASSERT_EQ(task.Client().InFlightCount(), 1u);
    const auto start = std::chrono::steady_clock::now();
    task.Stop();
    task.CVekoTask::Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(task.Client().InFlightCount(), 0u) << "the left transfer ended with the stop, not with the task";
    hl::PumpUntilIdle();
    EXPECT_TRUE(window.answers.empty());
    EXPECT_EQ(window.foreign, 0);
    EXPECT_EQ(simulator.Requests().size(), 1u);
}

// With a content window as second argument, Start delivers answers to that window as received
// messages, and the record is fetched from the task by a number the message carries.
TEST_F(CURLTaskLive, GuardedAnswersReachTheContentWindowThroughItsPageAndStopWhenItGoes)
{
    Handle<RecordingContentWindow> content(new RecordingContentWindow);
    content->Attach();
    CDlgDesktop& page = MakeDesktop();
    CURLTask task;
    ASSERT_TRUE(task.Start(page.GetSafeHwnd(), Handle<Veko::Interface::ContentWindowI>(content.get())));
    task.Enqueue(Json::Value(), ListParam(L"024"), ListUrl(), L"新闻列表");
    ASSERT_TRUE(PumpUntil([&] { return content->received.size() == 1; }));
    const zrfunctest::ReceivedMsg got = content->received[0];
    EXPECT_EQ(got.message, 11025u);
    ASSERT_EQ(got.words.size(), 3u);
    // The three words are the plain answer's message number, the key that TakeAnswer needs, and 0.
    EXPECT_EQ(got.words[0], 5435);
    EXPECT_EQ(got.words[2], 0);
    const auto record = task.TakeAnswer(got.words[1]);
    ASSERT_TRUE(record);
    EXPECT_EQ(ReqType(*record), L"新闻列表");
    EXPECT_EQ(AnswerJson(*record)[L"obj"][L"list"].size(), 40u);
    EXPECT_FALSE(task.TakeAnswer(got.words[1])) << "a record is taken once";

    // A content window that has gone gets nothing; its record stays with the pool.
    content->Detach();
    task.Enqueue(Json::Value(), ListParam(L"001"), ListUrl(), L"gone");
    ASSERT_EQ(simulator.WaitForRequests(2).size(), 2u);
    task.Enqueue(Json::Value(), ListParam(L"002"), ListUrl(), L"gone too");
    // Requests go out one after another, so the third in the log shows that the worker is done
    // with the second, whose content window had already gone.
    ASSERT_EQ(simulator.WaitForRequests(3).size(), 3u);
    task.Stop();
    task.CVekoTask::Stop();
    hl::PumpUntilIdle();
    EXPECT_EQ(content->received.size(), 1u);
    EXPECT_EQ(task.Client().InFlightCount(), 0u);
}

// Answers one request with `bytes` bytes of body, then closes.
class OneAnswerServer {
public:
    // The socket is bound and listening before the thread starts, so a client may connect as soon
    // as the constructor returns. The thread comes last because it reads m_listener.
    explicit OneAnswerServer(std::size_t bytes)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 1);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this, bytes] { Serve(bytes); });
    }
    ~OneAnswerServer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        // The shutdown before this wakes an accept() that no client ever reached; without it the
        // join could wait for good. The descriptor is closed only after the thread has ended.
        m_thread.join();
        ::close(m_listener);
    }
    int Port() const { return m_port; }

private:
    void Serve(std::size_t bytes)
    {
        const int c = ::accept(m_listener, nullptr, nullptr);
        if (c < 0) return;
        std::string head;
        char ch;
        while (head.find("\r\n\r\n") == std::string::npos && ::recv(c, &ch, 1, 0) == 1) head.push_back(ch);
        // Content-Length announces the full body, so the client knows when the answer is complete.
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bytes) + "\r\n\r\n";
        ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
        const std::string chunk(65536, 'a');
        for (std::size_t sent = 0; sent < bytes;) {
            // The last piece is cut to what is left: 65537 bytes go as one full chunk and one of 1
            // byte. A short send is made up by the next round, as `sent` grows by what was taken.
            const ssize_t n = ::send(c, chunk.data(), std::min(chunk.size(), bytes - sent), MSG_NOSIGNAL);
            // When the client drops an answer that is too long, send() fails and the thread ends.
            // MSG_NOSIGNAL makes that an error return and not a SIGPIPE that would end the test
            // program.
            if (n <= 0) break;
            sent += std::size_t(n);
        }
        ::close(c);
    }

    int m_listener { -1 };
    int m_port { 0 };
    std::thread m_thread;
};

// A GET of the one-answer server.
Json::Value GetOf(int port, const wchar_t* reqType)
{
    Json::Value get(Json::objectValue);
    get[L"URL"] = L"http://127.0.0.1:" + std::to_wstring(port) + L"/";
    get[L"GET"] = true;
    get[L"ReqType"] = reqType;
    return get;
}

// Tests both sides of the limit: a body of exactly AnswerLimit bytes is kept whole, and one byte
// more sets answerTooLong and keeps nothing. The window gets a record in both cases.
TEST_F(CURLTaskLive, AnAnswerOverSixteenMebibytesEndsItsTransferAndArrivesEmpty)
{
    CURLTask task;
    AnswerWindow window(task);
    StartPlain(task, window);
    {
        // Each server lives in its own block, so its thread is joined before the next one starts.
        OneAnswerServer exact(CURLRequest::AnswerLimit);
        task.Enqueue(GetOf(exact.Port(), L"exact"));
        ASSERT_TRUE(PumpUntil([&] { return window.answers.size() == 1; }));
    }
    EXPECT_EQ(window.answers[0]->answer.size(), CURLRequest::AnswerLimit);
    EXPECT_FALSE(window.answers[0]->answerTooLong);
    {
        OneAnswerServer over(CURLRequest::AnswerLimit + 1);
        task.Enqueue(GetOf(over.Port(), L"over"));
        ASSERT_TRUE(PumpUntil([&] { return window.answers.size() == 2; }));
    }
    EXPECT_EQ(ReqType(*window.answers[1]), L"over");
    EXPECT_TRUE(window.answers[1]->answerTooLong);
    EXPECT_EQ(window.answers[1]->answer.size(), 0u);
}

}  // namespace curltasktest
