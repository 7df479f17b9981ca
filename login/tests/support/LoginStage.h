// The login's test stage: a private installation root, a container with a data tree and a
// string table, a registry, message centres that keep what was posted, and fakes of the
// quote session manager, the server manager, the time service and the logger manager. The
// stage makes its container the test's own while it lives.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../../../quotecom/tests/support/idle_session.h"
#include "../../../quotecom/tests/support/service_stage.h"
#include "../../../quotedata/tests/support/TreeContainer.h"
#include "../../../sdk/tests/component/ComponentFakes.h"
#include "component/LoginLog.h"
#include "service/LoginMessages.h"
#include "controls/ZRCtrlsApp.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/protect.h"
#include "platform/winuser.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/LoggerMgrI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServerManageSvcI.h"
#include "sdk/component/SessionMgrI.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace logintest {

using namespace std::chrono_literals;
using Veko::Utility::Handle;
namespace fs = std::filesystem;

// Polls until done or ten seconds have gone; pumps the calling thread's window messages.
inline bool Eventually(const std::function<bool()>& done)
{
    // The limit runs on the steady clock, so a change of the system time neither shortens nor
    // stretches the wait.
    const auto until = std::chrono::steady_clock::now() + 10s;
    // The condition is asked before the clock is looked at: one that already holds returns at
    // once, and one that comes true during the last sleep still counts as done.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        // A condition may depend on a message that a window of this thread has yet to handle.
        // Without this pump such a condition could not come true, because the thread would only
        // sleep.
        MSG message;
        while (PeekMessageW(&message, HWND(), 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// The data tree of datatest::TreeContainer with a string table.
class StageContainer : public datatest::TreeContainer {
public:
    // Every address read is kept, in order (Reads).
    Json::Value GetJPathValue(const std::wstring& address, const Json::Value& defaultValue) override
    {
        {
            // The lock covers the list alone and is released before the base class does the
            // lookup. The address is kept before the lookup, so a read that ends in the default
            // value is listed as well.
            std::lock_guard guard(m_lock);
            m_reads.push_back(address);
        }
        return TreeContainer::GetJPathValue(address, defaultValue);
    }
    // Both overloads end in the copying one, so ids come from a single counter and the caller's
    // text is not moved from.
    std::int32_t AddString(std::wstring&& text) override { return AddString(static_cast<const std::wstring&>(text)); }
    std::int32_t AddString(const std::wstring& text) override
    {
        std::lock_guard guard(m_lock);
        // Ids start at 1 and are not used again: two adds give 1 and 2, and after 1 is taken the
        // next add gives 3. An id that was already taken therefore cannot hit a newer text.
        m_strings[++m_lastString] = text;
        return m_lastString;
    }
    // Hands the text over once. A second take of the same id gives an empty text, just as an
    // unknown id does.
    std::wstring TakeString(std::int32_t id) override
    {
        std::lock_guard guard(m_lock);
        const auto found = m_strings.find(id);
        if (found == m_strings.end()) return {};
        // Copied out first, since the erase below ends the life of the entry that `found` points
        // to.
        std::wstring text = found->second;
        m_strings.erase(found);
        return text;
    }
    void RemoveString(std::int32_t id) override
    {
        std::lock_guard guard(m_lock);
        m_strings.erase(id);
    }
    // Counts the texts that were added and neither taken nor removed, so a test can tell whether
    // each text handed over was also fetched.
    std::size_t StringCount()
    {
        std::lock_guard guard(m_lock);
        return m_strings.size();
    }
    // The addresses read so far, in order.
    std::vector<std::wstring> Reads()
    {
        std::lock_guard guard(m_lock);
        return m_reads;
    }

private:
    // Guards the reads and the string table alike. It is not recursive, so a method that holds it
    // must not call another one that locks.
    std::mutex m_lock;
    std::vector<std::wstring> m_reads;
    std::map<std::int32_t, std::wstring> m_strings;
    std::int32_t m_lastString { 0 };
};

// One Post or Send as it was made. The sender is a bare pointer that keeps nothing alive, so it is
// fit for comparing with a known handler, not for calling later.
struct Posted {
    std::uint32_t msgId { 0 };
    Json::Value payload;
    Veko::Interface::MsgHandlerI* sender { nullptr };
};

// Keeps the posts, from any thread; registrations as the real centre keeps them.
class PostCentre : public componenttest::RecordingCentreBase<Veko::Interface::MsgCenterI> {
public:
    // The base's bookkeeping runs under the lock that Registrations takes to read `registered`, so
    // handlers may be registered on another thread while the test counts them.
    void Register(std::uint32_t msgId, Handle<Veko::Interface::MsgHandlerI> handler) override
    {
        std::lock_guard guard(m_lock);
        RecordingCentreBase::Register(msgId, std::move(handler));
    }
    void Unregister(std::uint32_t msgId, Handle<Veko::Interface::MsgHandlerI> handler) override
    {
        std::lock_guard guard(m_lock);
        RecordingCentreBase::Unregister(msgId, std::move(handler));
    }
    // A post is stored and goes no further: no registered handler is called. A test that needs a
    // handler to react has to call it itself.
    void Post(std::uint32_t msgId, Json::Value&& payload, Veko::Interface::MsgHandlerI* sender) override
    {
        Keep({ msgId, std::move(payload), sender });
    }
    void Post(std::uint32_t msgId, const Json::Value& payload, Veko::Interface::MsgHandlerI* sender) override
    {
        Keep({ msgId, payload, sender });
    }
    // Kept in the same list as the posts, so Of and WaitFor do not tell a Send from a Post.
    void Send(std::uint32_t msgId, const Json::Value& payload, Veko::Interface::MsgHandlerI* sender) override
    {
        Keep({ msgId, payload, sender });
    }

    // Returns copies, so the caller can walk the result without the lock while further posts
    // arrive.
    std::vector<Posted> Of(std::uint32_t msgId)
    {
        std::lock_guard guard(m_lock);
        std::vector<Posted> found;
        for (const Posted& p : m_posts)
            if (p.msgId == msgId) found.push_back(p);
        return found;
    }
    // Waits until `count` posts of the id have come; what came.
    std::vector<Posted> WaitFor(std::uint32_t msgId, std::size_t count)
    {
        std::unique_lock lock(m_lock);
        // Counts over the whole history, not from the moment of the call: with two posts of the id
        // already kept, a count of 2 returns at once, and waiting for one more takes a count of 3.
        // After ten seconds it gives up and returns what there is, so the caller has to check the
        // size. Unlike Eventually it pumps no window messages.
        m_changed.wait_for(lock, 10s, [&] {
            std::size_t n = 0;
            for (const Posted& p : m_posts) n += p.msgId == msgId ? 1 : 0;
            return n >= count;
        });
        // Of takes the same non-recursive lock, so calling it with the lock still held would block
        // this thread for good.
        lock.unlock();
        return Of(msgId);
    }
    std::size_t Registrations(std::uint32_t msgId)
    {
        std::lock_guard guard(m_lock);
        return registered[msgId].size();
    }

private:
    void Keep(Posted posted)
    {
        // The one place where the list grows. The waiters are woken at each post and count again
        // for themselves, as the post may have another id than theirs.
        std::lock_guard guard(m_lock);
        m_posts.push_back(std::move(posted));
        m_changed.notify_all();
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Posted> m_posts;
};

class HPCentre : public componenttest::RecordingHPMsgCenter {
public:
    std::size_t Registrations(std::uint32_t msgId) { return registered[msgId].size(); }
};

// A session that performs nothing: it records the logins and commands it is given and counts the
// logouts, while its info and close reason are whatever the test sets.
class FakeSession : public quotetest::IdleSession, public Veko::Interface::Do2I {
public:
    explicit FakeSession(std::wstring id) : m_id(std::move(id)) {}

    Json::Value GetSessionInfo() override
    {
        std::lock_guard guard(m_lock);
        return info;
    }
    int GetCloseReason() override { return closeReason.load(); }
    Json::Value GetSessionID() override { return Json::Value(m_id); }
    // Returns true without touching `info`. A test that wants the session to look logged in has to
    // call SetInfo itself.
    bool Login(const Json::Value& settings, const Json::Value&) override
    {
        std::lock_guard guard(m_lock);
        logins.push_back(settings);
        return true;
    }
    void Logout(const Json::Value&) override { ++logouts; }
    Json::Value Do(const Json::Value& input) override
    {
        std::lock_guard guard(m_lock);
        commands.push_back(input);
        return Json::Value(true);
    }
    std::vector<Json::Value> Logins()
    {
        std::lock_guard guard(m_lock);
        return logins;
    }
    void SetInfo(const Json::Value& value)
    {
        std::lock_guard guard(m_lock);
        info = value;
    }

    // Atomic because the test sets the close reason and reads the logout count while the code
    // under test may be using the session on another thread, outside m_lock.
    std::atomic<int> closeReason { 0 };
    std::atomic<int> logouts { 0 };
    std::vector<Json::Value> commands;

private:
    std::mutex m_lock;
    std::wstring m_id;
    Json::Value info { Json::objectValue };
    std::vector<Json::Value> logins;
};

// Keeps the sessions it makes in a list, with the default as a second handle beside it, and writes
// creations and destructions to a journal. Tests may also fill both fields directly, as
// BusinessStage does.
class FakeSessionMgr : public Veko::Kernel::ServiceInterface, public Veko::Interface::SessionMgrI {
public:
    FakeSessionMgr() : ServiceInterface(L"Veko.Platform.Service.QuoteSessionMgr", 1) {}

    void DestroySession(const Json::Value& id) override
    {
        std::lock_guard guard(m_lock);
        journal.push_back(L"DestroySession " + JsonValueText(id));
        // The default is a handle of its own, so it has to be dropped as well, or
        // GetDefaultSession would go on handing out the destroyed session. An id that matches no
        // session changes only the journal.
        std::erase_if(sessions, [&](const Handle<FakeSession>& s) { return s->GetSessionID() == id; });
        if (defaultSession && defaultSession->GetSessionID() == id) defaultSession = {};
    }
    Handle<Veko::Interface::SessionI> CreateSession(const Json::Value& parameters) override
    {
        std::lock_guard guard(m_lock);
        // Written before the refusal below, so a refused attempt shows in the journal too.
        journal.push_back(L"CreateSession " + parameters.toFastString());
        if (refuseCreate) return {};
        // Ids run S1, S2 and so on, and a destroyed session's id is not given out again: create,
        // destroy, create ends with S2. A refused creation uses up no number.
        const Handle<FakeSession> session(new FakeSession(L"S" + std::to_wstring(++m_next)));
        sessions.push_back(session);
        // A new default replaces the earlier one, which stays in the list. Without the "Default"
        // key the current default is left alone.
        if (parameters.get(L"Default", Json::Value(false)).asBool()) defaultSession = session;
        return Handle<Veko::Interface::SessionI>(session.get());
    }
    // Does nothing: the default changes only through CreateSession, DestroySession or the test's
    // own assignment to the field.
    void SetDefaultSession(const Handle<Veko::Interface::SessionI>&, const Json::Value&) override {}
    Handle<Veko::Interface::SessionI> GetDefaultSession() override
    {
        std::lock_guard guard(m_lock);
        return Handle<Veko::Interface::SessionI>(defaultSession.get());
    }
    Handle<Veko::Interface::SessionI> GetSession(const Json::Value& id) override
    {
        std::lock_guard guard(m_lock);
        for (const auto& s : sessions)
            if (s->GetSessionID() == id) return Handle<Veko::Interface::SessionI>(s.get());
        return {};
    }
    Json::Value GetSessionList() override { return {}; }
    Handle<Veko::Interface::SessionI> FindSessionByType(const std::wstring& type) override
    {
        std::lock_guard guard(m_lock);
        // CreateSession does not look at the session type, so whatever was made first and still
        // exists is found as "QuoteSession". Another type finds nothing.
        if (type != L"QuoteSession" || sessions.empty()) return {};
        return Handle<Veko::Interface::SessionI>(sessions.front().get());
    }
    // The first session, made (as the default) when there is none.
    Handle<FakeSession> Session()
    {
        // Both calls lock for themselves, so they have to come before the guard below.
        // `refuseCreate` must be off when the list is empty, because front() needs an element.
        if (!FindSessionByType(L"QuoteSession")) CreateSession(DefaultQuoteSession());
        std::lock_guard guard(m_lock);
        return sessions.front();
    }
    static Json::Value DefaultQuoteSession()
    {
        Json::Value parameters(Json::objectValue);
        parameters[L"Default"] = true;
        parameters[L"SessionType"] = L"QuoteSession";
        return parameters;
    }
    std::vector<std::wstring> Journal()
    {
        std::lock_guard guard(m_lock);
        return journal;
    }

    bool refuseCreate { false };
    std::vector<Handle<FakeSession>> sessions;
    Handle<FakeSession> defaultSession;

private:
    // A string id goes in bare, without JSON quotes, so the journal line reads "DestroySession
    // S1".
    static std::wstring JsonValueText(const Json::Value& value) { return value.isString() ? value.asString() : value.toFastString(); }

    std::mutex m_lock;
    int m_next { 0 };
    std::vector<std::wstring> journal;
};

// The server-change count and the calls the login makes; the next server is `next`.
class FakeServers : public Veko::Kernel::ServiceInterface, public Veko::Interface::ServerManageSvcI {
public:
    FakeServers() : ServiceInterface(L"Veko.Platform.Service.ServerManageSvc", 1) {}

    std::int32_t LoadServerLists() override { return 0; }
    Json::Value GetServerList(std::int32_t) override { return {}; }
    // The lookups that answer -1 leave their output value as the caller passed it.
    std::int32_t GetServerGroup(const std::wstring&, Json::Value&) override { return -1; }
    std::int32_t LoadServerScores() override { return 0; }
    std::int32_t SetServerScore(const std::wstring&, std::int32_t) override { return 0; }
    std::int32_t SaveServerScores() override { return 0; }
    std::int32_t GetRTDataServer(const std::wstring&, Json::Value&) override { return -1; }
    std::int32_t GetNextRTDataServer(const std::wstring& identity, Json::Value& out) override
    {
        Note(L"GetNextRTDataServer " + identity);
        // A null `next` stands for having no further server: the call is still noted, the answer
        // is -1 and `out` stays untouched.
        if (next.isNull()) return -1;
        out = next;
        return 0;
    }
    std::int32_t GetServers(Json::Value&) override { return -1; }
    std::int32_t ResetServerScores() override { return 0; }
    std::int32_t GetCloudServer(const std::wstring&, Json::Value&) override { return -1; }
    bool RunSpeedTest() override { return false; }
    std::int32_t GetCurrentRTDataServer(Json::Value&) override { return -1; }
    std::int32_t ReportServerFailure(const std::wstring& identity, std::int32_t kind) override
    {
        Note(L"ReportServerFailure " + identity + L" " + std::to_wstring(kind));
        return 0;
    }
    std::int32_t SelectServer(const std::wstring& identity) override
    {
        Note(L"SelectServer " + identity);
        return 0;
    }
    Json::Value GetProxySettings() override { return {}; }
    void SetProxySettings(const Json::Value&) override {}
    void SetBackupServerCount(std::int32_t n) override
    {
        Note(L"SetBackupServerCount " + std::to_wstring(n));
        // A value of zero or more is not stored itself but restores the configured count; a
        // negative one is stored as it is. With 5 configured, setting 0 or 3 gives 5, and setting
        // -1 gives -1.
        count = n >= 0 ? configured.load() : n;
    }
    std::int32_t GetBackupServerCount() override { return count; }
    void DecreaseBackupServerCount(std::int32_t n) override
    {
        // Noted before the count changes, so a test on another thread that sees this line in Calls
        // may still read the old count for a moment.
        Note(L"DecreaseBackupServerCount " + std::to_wstring(n));
        // Zero and negative amounts change nothing. The count does not stop at zero: 1 less 2
        // gives -1.
        if (n > 0) count -= n;
    }
    std::vector<std::wstring> Calls()
    {
        std::lock_guard guard(m_lock);
        return calls;
    }

    std::atomic<int> configured { 5 };
    std::atomic<int> count { 5 };
    Json::Value next;

private:
    void Note(std::wstring call)
    {
        std::lock_guard guard(m_lock);
        calls.push_back(std::move(call));
    }
    std::mutex m_lock;
    std::vector<std::wstring> calls;
};

class RecordingLogger : public Veko::Interface::LoggerMgrI {
public:
    int CreateLogger(const Json::Value& configuration) override
    {
        std::lock_guard guard(m_lock);
        configurations.push_back(configuration);
        // Answers with the id asked for in the configuration, 0 when it names none.
        return configuration.get(L"Id", Json::Value(0)).asInt();
    }
    void Write(int id, unsigned char level, int tag, const std::wstring& module, const std::wstring& text,
               const std::wstring& extra) override
    {
        std::lock_guard guard(m_lock);
        // Texts here and BusinessStage::Lines take this layout apart again, so the order and the
        // single blanks must stay. Level 2, tag 5 under id 1000 gives "1000 2 5 <module> <text>";
        // the extra text follows after a blank only when there is one.
        lines.push_back(std::to_wstring(id) + L" " + std::to_wstring(level) + L" " + std::to_wstring(tag) + L" " + module +
                        L" " + text + (extra.empty() ? L"" : L" " + extra));
    }
    void CloseLogger(int) override {}
    unsigned char GetLevel(int) override { return 0; }
    int NewLogId() override { return 0; }

    // The texts of the login's lines.
    std::vector<std::wstring> Texts()
    {
        std::lock_guard guard(m_lock);
        std::vector<std::wstring> texts;
        for (const std::wstring& line : lines) {
            // The blank in front makes the tag match as a whole number, so tag 15 is not taken for
            // 5. Lines of another tag or module are left out.
            const std::wstring marker = std::wstring(L" 5 ") + Veko::Login::LoginModule + L" ";
            const auto at = line.find(marker);
            if (at != std::wstring::npos) texts.push_back(line.substr(at + marker.size()));
        }
        return texts;
    }
    // Compares the whole rest of the line, the extra text included. Texts does the locking, so
    // none is taken here.
    bool Has(const std::wstring& text)
    {
        for (const std::wstring& t : Texts())
            if (t == text) return true;
        return false;
    }

    std::vector<Json::Value> configurations;
    std::vector<std::wstring> lines;

private:
    std::mutex m_lock;
};

// A window of the test thread that keeps the messages posted to it.
class ReportWindow {
public:
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::wstring fileName;  // step 9's name, taken over on arrival (its lParam is then 0)
    };

    ReportWindow()
    {
        WNDCLASSEXW windowClass {};
        windowClass.lpfnWndProc = Proc;
        windowClass.lpszClassName = L"LoginTestReports";
        // The class name is shared by all report windows, so from the second one on the class
        // already exists; the result is not looked at.
        RegisterClassExW(&windowClass);
        // A message-only window: it is not shown, and its messages go to the queue of the thread
        // that makes this object, so Messages has to be called on that thread.
        m_window = CreateWindowExW(0, L"LoginTestReports", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, HMENU(), HINSTANCE(), nullptr);
        // Messages sent while the window was being created found no object in Proc and took the
        // default path. From here on the window holds this object's address, so the object must
        // stay where it was made.
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~ReportWindow() { Destroy(); }
    // May be called early by a test that wants the window gone; the cleared handle makes the
    // destructor's second call do nothing.
    void Destroy()
    {
        if (m_window) {
            Messages();  // what is still queued may own a file name
            DestroyWindow(m_window);
        }
        m_window = HWND();
    }
    HWND Handle() const { return m_window; }
    // What came so far, after pumping the thread's queue.
    std::vector<Message> Messages()
    {
        // Pumps the thread's other windows as well. The list is not emptied, so a later call
        // returns the earlier messages again, followed by the new ones.
        MSG message;
        while (PeekMessageW(&message, HWND(), 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        return m_messages;
    }

private:
    static LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<ReportWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // Keeps the sixteen messages from WM_USER to WM_USER + 15; others, and those that come
        // before the constructor has stored its pointer, only get the default handling.
        if (self && message >= WM_USER && message < WM_USER + 16) {
            Message m { message, wParam, lParam, {} };
            if (message == Veko::Login::WM_LOGIN_PROGRESS && wParam == 9) {
                m.fileName = Veko::Login::TakeProgressFileName(lParam);
                // The name has been taken over from this pointer, and Messages hands out copies,
                // so it is cleared to keep anyone from taking it a second time.
                m.lParam = 0;
            }
            self->m_messages.push_back(std::move(m));
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND m_window {};
    std::vector<Message> m_messages;
};

// A private installation root (program folder "<root>/bin", configuration "<root>/Cfg"), a
// private key for protected texts, and the services a login test may need; each one is
// entered when the test asks for it.
class LoginStage : public ::testing::Test {
protected:
    LoginStage() : m_scope(container.get())
    {
        // Gives the running test, so the stage can only be made as a test's fixture; outside a
        // test there is no info to read.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The suite, the test and the process id together keep test processes that run side by
        // side out of each other's folders.
        root = fs::temp_directory_path() /
               ("login_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
        // The same test may run again in this process, or an earlier run may have ended without
        // its cleanup, so the folder is emptied first.
        fs::remove_all(root);
        fs::create_directories(root / "bin" / "Components");
        fs::create_directories(root / "Cfg");
        fs::create_directories(root / "keys");
        platform::SetProgramFolderForTesting(platform::Utf8ToWide((root / "bin").string()));
        platform::SetProtectionKeyFolder((root / "keys").string());
        // The registry is in the container from the start, but empty: a service the test has not
        // added is not found, which is how its absence is tested.
        container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
        // Handed over by address without ownership, so the destructor has to take it back before
        // `logger` goes.
        Veko::Login::SetLoggerManager(&logger);
    }
    ~LoginStage() override
    {
        // A login dialog hands the control library this stage's container, which goes now.
        SetControlsContainer({});
        // The destructors of derived stages have run by now: BusinessStage has already stopped its
        // component while the logger and the folders were still in place. These settings belong to
        // the process, so leaving them would carry this stage into the next test.
        Veko::Login::SetLoggerManager(nullptr);
        platform::SetProtectionKeyFolder("");
        platform::SetProgramFolderForTesting(L"");
        // With an error code the removal reports a failure instead of throwing, which would end
        // the process from inside a destructor.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    void AddCentres()
    {
        // The centres are entered in the container directly by name, unlike the services of Add,
        // which go through the registry.
        container->RegisterService(NormalMsgCenterName, normal);
        container->RegisterService(HPMsgCenterName, highPerformance);
    }
    template <class T>
    void Add(const Handle<T>& service)
    {
        // The registry gets a handle to the same object the test holds, so what the test changes
        // through its own field afterwards is what the code under test meets.
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(service.get()));
    }
    // Lets a test take a service away again in the middle of a run.
    template <class T>
    void Remove(const Handle<T>& service)
    {
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(service.get()));
    }
    // The session manager goes in without any session; a test that needs one calls Session() on
    // it.
    void AddEverything()
    {
        AddCentres();
        Add(sessions);
        Add(servers);
        Add(timers);
    }
    void WriteCfg(const std::string& name, const std::string& text)
    {
        // The stream is a temporary, so the file is closed and complete when this statement ends.
        // Binary mode writes the text byte for byte, and an existing file is replaced.
        std::ofstream(root / "Cfg" / name, std::ios::binary) << text;
    }
    void SetTree(const std::wstring& address, const Json::Value& value) { container->SetJPathValue(address, value); }

    fs::path root;
    Handle<StageContainer> container { new StageContainer };
    // Built from the container, so it has to be declared after it.
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    Handle<PostCentre> normal { new PostCentre };
    Handle<HPCentre> highPerformance { new HPCentre };
    Handle<FakeSessionMgr> sessions { new FakeSessionMgr };
    Handle<FakeServers> servers { new FakeServers };
    Handle<quotetest::RecordingTimeService> timers { new quotetest::RecordingTimeService };
    RecordingLogger logger;

private:
    // Declared last, so it is made when the container already exists and undone first, while the
    // container is still there.
    componenttest::ContainerGlobalScope m_scope;
};

}  // namespace logintest

#pragma GCC diagnostic pop
