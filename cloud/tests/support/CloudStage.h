// The cloud tests' stage: a running fake container (a fresh generation, so that no getter keeps
// an earlier stage's services) with a log that keeps every system-log line, a user manager over
// a scratch folder, a seat configuration that tests fill, the kernel's normal centre with a
// listener of the cloud answers, and the installation root "<scratch>/install" as the program's
// ("bin/", "Cfg/"). Also a window that keeps the answers posted to it, and the cloud simulator
// started per fixture with its files in that installation.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../../../controls/tests/log_fakes.h"
#include "../../../sdk/tests/component/ComponentFakes.h"
#include "../../../simulators/tests/push/spawned_vksim.h"
#include "kernel/MsgCenter.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/paths.h"
#include "platform/protect.h"
#include "platform/winuser.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/SeatCfgSvcI.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/kernel/ContainerAccess.h"
#include "service/CloudService.h"
#include "thread/CloudResult.h"
#include "veko_scratch_folder.h"

namespace cloudtest {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Veko::Utility::Handle;

// One call of WriteToSystemLog. SystemLog fills it by position, and three of the fields are
// strings, so a changed field order would still compile and silently swap them.
struct SystemLine {
    int id { 0 };
    std::wstring text;
    std::wstring detail;
    std::wstring module;
};

// The control tests' log, keeping the system-log lines too (from any thread).
class SystemLog : public logtest::RecordingLog {
public:
    std::vector<SystemLine> Lines()
    {
        std::lock_guard guard(m_lock);
        return m_lines;
    }
    // Every text of every line, for a search.
    std::wstring All()
    {
        // A line break after each text and detail keeps a search from matching across the end of
        // one and the start of the next. The id and module are left out; look in Lines for those.
        std::wstring all;
        for (const SystemLine& line : Lines()) all += line.text + L"\n" + line.detail + L"\n";
        return all;
    }
    void WriteToSystemLog(int id, const std::wstring& text, const std::wstring& detail, const std::wstring& module) override
    {
        std::lock_guard guard(m_lock);
        m_lines.push_back({ id, text, detail, module });
    }

private:
    std::mutex m_lock;
    std::vector<SystemLine> m_lines;
};

// Answers every path question with the one folder given at construction, whatever user or account
// is asked about. The path never changes afterwards, so it needs no lock.
class UserFolders : public Veko::Kernel::ServiceInterface, public Veko::Interface::UserMgrSvcI {
public:
    explicit UserFolders(std::wstring path) : ServiceInterface(L"Veko.Platform.Service.UserMgrSvc", 1), m_path(std::move(path)) {}

    std::wstring GetSysUserPath() override { return m_path; }
    std::wstring GetUserDataPathFor(const Json::Value&, const Json::Value&) override { return m_path; }
    std::wstring GetUserDataPath() override { return m_path; }
    std::wstring GetTradeUserPath(const Json::Value&) override { return m_path; }
    bool IsUserSet(const Json::Value&) override { return false; }
    Json::Value GetUserInfo(const Json::Value&) override
    {
        Json::Value info(Json::objectValue);
        info[L"Type"] = L"UserInfo";
        return info;
    }
    // Ignored: the path getters go on giving the constructor's folder.
    void SetUserDataPath(const std::wstring&) override {}

private:
    std::wstring m_path;
};

// Seat groups as the cloud simulator writes them: "SeatGroups" of Cfg/SeatCfg.json.
class SeatGroups : public Veko::Kernel::ServiceInterface, public Veko::Interface::SeatCfgSvcI {
public:
    SeatGroups() : ServiceInterface(L"Veko.Platform.Service.SeatCfgSvc", 1) {}

    // Replaces the whole list rather than adding to it; a later Set drops the groups of an earlier
    // one.
    void Set(std::vector<Json::Value> groups)
    {
        std::lock_guard guard(m_lock);
        m_groups = std::move(groups);
    }
    void GetSeatConfigs(std::vector<Json::Value>& out) override
    {
        std::lock_guard guard(m_lock);
        out = m_groups;
    }
    void GetSeatGroupConfig(Json::Value& out, const std::wstring& seatGroup) override
    {
        // Find gives an empty object for an unknown seat group, so out then becomes null instead
        // of keeping what the caller had in it. The same happens for a group without "CloudCfg".
        out = Find([&](const Json::Value& g) { return g[L"SeatGroup"].asString() == seatGroup; })[L"CloudCfg"];
    }
    void GetSeatGroupName(std::wstring& out, const std::wstring& seatGroup) override
    {
        const Json::Value group = Find([&](const Json::Value& g) { return g[L"SeatGroup"].asString() == seatGroup; });
        // A missing name, or one that is not a string, comes out as an empty string, as an unknown
        // group does.
        out = group[L"SeatGroupName"].isString() ? group[L"SeatGroupName"].asString() : std::wstring();
    }
    void GetCloudBrokerIDOfAccount(std::wstring& out, const std::wstring& account) override
    {
        std::lock_guard guard(m_lock);
        const auto found = accounts.find(account);
        out = found == accounts.end() ? std::wstring() : found->second;
    }
    void GetCloudConfigOfBroker(Json::Value& out, const std::wstring& id) override
    {
        out = Find([&](const Json::Value& g) {
            // The object check comes first, so that a group whose "CloudCfg" is missing or of
            // another type is passed over before its "CloudBrokerID" is looked up. The first group
            // with the ID wins.
            return g[L"CloudCfg"].isObject() && g[L"CloudCfg"][L"CloudBrokerID"].asString() == id;
        })[L"CloudCfg"];
    }

    // Read under the lock by GetCloudBrokerIDOfAccount, but filled directly by tests; fill it
    // before other threads can ask.
    std::map<std::wstring, std::wstring> accounts;  // account -> CloudBrokerID

private:
    // The first matching group, copied out under the lock, or an empty object, which callers can
    // index without a check. The match function runs with the lock held, so it must not call this
    // class's locking methods.
    Json::Value Find(const std::function<bool(const Json::Value&)>& match)
    {
        std::lock_guard guard(m_lock);
        for (const Json::Value& g : m_groups)
            if (match(g)) return g;
        return Json::Value(Json::objectValue);
    }

    std::mutex m_lock;
    std::vector<Json::Value> m_groups;
};

// What the normal centre delivered of the cloud's answers and logouts.
class HeardAnswers : public Veko::Interface::MsgHandlerI {
public:
    void OnHPMsg(std::uint32_t, void*, const Json::Value&) override {}
    void OnVekoNotify(std::uint32_t id, const Json::Value& payload, const Json::Value&) override
    {
        {
            std::lock_guard guard(m_lock);
            m_heard.push_back({ id, payload });
        }
        // Notified after the lock is released, so a woken WaitFor does not run straight into a
        // mutex still held here.
        m_changed.notify_all();
    }
    std::vector<Json::Value> Of(std::uint32_t id)
    {
        std::lock_guard guard(m_lock);
        std::vector<Json::Value> found;
        for (const auto& [heardId, payload] : m_heard)
            if (heardId == id) found.push_back(payload);
        return found;
    }
    // Counts everything heard of this id since the listener was made, not since the call. An
    // answer that came earlier therefore counts at once, and to wait for a second one the test
    // passes 2, not 1. False means the time ran out.
    bool WaitFor(std::uint32_t id, std::size_t count, std::chrono::milliseconds wait = 60s)
    {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, wait, [&] {
            std::size_t n = 0;
            for (const auto& heard : m_heard) n += heard.first == id;
            return n >= count;
        });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::pair<std::uint32_t, Json::Value>> m_heard;
};

// A window of the test's thread that keeps the answer records posted to it (and deletes them).
class AnswerWindow {
public:
    AnswerWindow()
    {
        // The window class is registered once for the process, on the first window made: a second
        // registration under the same name would fail.
        static const bool registered = [] {
            WNDCLASSEXW wc {};
            wc.lpfnWndProc = Proc;
            wc.lpszClassName = L"CloudTestAnswers";
            return RegisterClassExW(&wc) != 0;
        }();
        (void)registered;
        m_hwnd = CreateWindowExW(0, L"CloudTestAnswers", L"answers", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), nullptr,
                                 nullptr);
        // Listed only once m_hwnd is set, since Proc finds the object by comparing handles.
        // Messages sent during creation find no entry and get the default handling.
        Windows().push_back(this);
    }
    ~AnswerWindow()
    {
        // Taken off the list before the window goes, so the messages DestroyWindow sends no longer
        // reach this object.
        std::erase(Windows(), this);
        DestroyWindow(m_hwnd);
    }
    // The window as the plain int that a request carries in its hwnd field; pass it as the last
    // argument of Request below.
    int Handle() const { return int(static_cast<std::uint32_t>(m_hwnd)); }
    // Pumps this thread's messages until `count` answers came or the time is up.
    bool WaitFor(std::size_t count, std::chrono::milliseconds wait = 60s)
    {
        const auto until = std::chrono::steady_clock::now() + wait;
        while (answers.size() < count && std::chrono::steady_clock::now() < until) {
            platform::headless::PumpUntilIdle();
            std::this_thread::sleep_for(5ms);
        }
        return answers.size() >= count;
    }

    // answers and ids grow together in Proc: ids[i] is the wParam that came with answers[i]. Proc
    // runs on the window's own thread, so reading them there needs no lock.
    std::vector<Json::Value> answers;
    std::vector<WPARAM> ids;
    int progress { 0 };

private:
    // The list through which the one static Proc finds its object. It is shared by all windows and
    // has no lock, so windows are to be made, pumped and destroyed on one thread.
    static std::vector<AnswerWindow*>& Windows()
    {
        static std::vector<AnswerWindow*> windows;
        return windows;
    }
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        for (AnswerWindow* w : Windows()) {
            if (w->m_hwnd != hwnd) continue;
            if (message == zrcloud::WM_CLOUD_HTTP_RESULT) {
                // Takes over the record in lParam: the poster must have made it with new and must
                // not touch it again. It is copied into answers and deleted at the end of this
                // block.
                std::unique_ptr<Json::Value> record(reinterpret_cast<Json::Value*>(lParam));
                w->answers.push_back(*record);
                w->ids.push_back(wParam);
                return 0;
            }
            if (message == zrcloud::WM_CLOUD_HTTP_PROGRESS) {
                ++w->progress;
                return 0;
            }
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    HWND m_hwnd {};
};

class CloudStage : public componenttest::ServiceRegistryStage {
public:
    // Builds the folders first, then points the program and key folders into them, then registers
    // the services, so that nothing registered here meets a path that does not exist yet. The
    // members depend on their declaration order: root comes from scratch, install from root, and
    // users from root.
    explicit CloudStage(const std::string& name)
        : scratch(fs::temp_directory_path(), "zrcloud-" + name), root(scratch.Path())
    {
        // A fresh generation: no getter hands out an earlier stage's service.
        Veko::Kernel::g_containerGeneration.fetch_add(1);
        container->running = true;
        fs::create_directories(install / "bin");
        fs::create_directories(install / "Cfg");
        fs::create_directories(root / "keys");
        fs::create_directories(root / "user");
        // The program folder is "bin", which makes its parent, install, the installation root
        // where "Cfg" lies.
        platform::SetProgramFolderForTesting(platform::Utf8ToWide((install / "bin").string()));
        platform::SetProtectionKeyFolder((root / "keys").string());
        Add(log);
        Add(users);
        Add(seats);
        container->RegisterService(NormalMsgCenterName, centre);
        centre->Start();
        // Registered before the constructor returns, so answers to a test's own requests cannot
        // slip past. heard gets these two ids only; waiting there for another one would run out of
        // time.
        for (const std::uint32_t id : { Veko::Interface::CloudHttpResultMsg, Veko::Interface::CloudLoggedOutMsg })
            centre->Register(id, heard);
    }
    ~CloudStage()
    {
        // The centre is stopped first, while the container still counts as running and the folders
        // still point into scratch. The members go after this body in reverse order, so scratch
        // outlives the services declared below it.
        centre->Stop();
        container->running = false;
        platform::SetProtectionKeyFolder("");
        platform::SetProgramFolderForTesting(L"");
    }

    fs::path UserFolder() const { return root / "user" / "ZRCloud"; }
    // The service leaves the registry, and the getters forget it.
    template <class T>
    void Drop(const Handle<T>& service)
    {
        // Removed before the generation moves on. The other way round, a getter asking in between
        // could find the service still registered and keep it under the new generation.
        Remove(service);
        Veko::Kernel::g_containerGeneration.fetch_add(1);
    }
    // The service made and started here; stopped by the test or the stage.
    Handle<Veko::Service::CloudService> Started(zrcloud::MessageStore::Clock clock = {})
    {
        service = Handle<Veko::Service::CloudService>(new Veko::Service::CloudService(std::move(clock)));
        Add(service);
        // Started only after it is registered, so a look-up of the cloud service made during its
        // own start can find it. The handle is also kept in the stage's service member, where a
        // second call replaces it.
        service->OnStart();
        return service;
    }

    // Declared first because root is taken from it, and so destroyed last.
    vekotest::ScratchFolder scratch;
    fs::path root;
    fs::path install { root / "install" };
    Handle<SystemLog> log { new SystemLog };
    Handle<UserFolders> users { new UserFolders(platform::Utf8ToWide((root / "user").string())) };
    Handle<SeatGroups> seats { new SeatGroups };
    Handle<Veko::Kernel::MsgCenter> centre { new Veko::Kernel::MsgCenter(
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }) };
    Handle<HeardAnswers> heard { new HeardAnswers };
    Handle<Veko::Service::CloudService> service;
};

// `vksim cloud` for one fixture, its files in the stage's installation.
class CloudSimulator {
public:
    // Starts the simulator with both ports given as 0 and learns the real ones from its output.
    // Extra arguments go after the standard ones. The files go into install, so make the simulator
    // after the stage: it is then destroyed, and its process stopped, before the stage's folder
    // goes.
    explicit CloudSimulator(const fs::path& install, std::vector<std::string> extra = {})
    {
        std::vector<std::string> args { "cloud", "--port", "0", "--port-file", (install / "cloud.port").string(),
                                        "--msg-port", "0", "--msg-port-file", (install / "msg.port").string(),
                                        "--install-root", install.string(), "--force", "--log-json",
                                        (install / "cloud.jsonl").string() };
        args.insert(args.end(), extra.begin(), extra.end());
        process = std::make_unique<simtest::SpawnedVksim>(args);
        // One line for each port, in either order. The space ending each prefix tells "cloud" from
        // "cloudmsg", and the prefixes are 12 and 15 characters long: "READY cloud 4711" leaves
        // "4711" after substr(12). A line that matches neither is skipped and its port stays 0.
        // Each read may wait 20 seconds.
        for (int i = 0; i < 2; ++i) {
            const std::string line = process->ReadLine(20s);
            if (line.rfind("READY cloud ", 0) == 0) port = std::uint16_t(std::stoi(line.substr(12)));
            if (line.rfind("READY cloudmsg ", 0) == 0) msgPort = std::uint16_t(std::stoi(line.substr(15)));
        }
        logFile = install / "cloud.jsonl";
    }
    ~CloudSimulator()
    {
        // Asks the process to end by itself, then gives it up to 10 seconds, before the process
        // member is destroyed.
        process->Write("stop\n");
        process->Wait(10s);
    }
    // A control line; its answer line (after what it printed, in `printed`).
    std::string Say(const std::string& line, std::string* printed = nullptr)
    {
        process->Write(line + "\n");
        std::string answer = process->ReadLine(20s);
        // Expects at most one printed line before the verdict. If the simulator prints "abc" and
        // then "DONE", printed becomes "abc" and "DONE" is returned; if "DONE " or "ERROR " comes
        // first, printed is left as it was. The second line is returned without a check of its
        // start, so a command printing more would leave its verdict to be read by the next Say.
        if (answer.rfind("DONE ", 0) != 0 && answer.rfind("ERROR ", 0) != 0) {
            if (printed) *printed = answer;
            answer = process->ReadLine(20s);
        }
        return answer;
    }
    // Meaningful only once the constructor has read the port; before a READY line it would name
    // port 0.
    std::string Base() const { return "https://127.0.0.1:" + std::to_string(port); }
    // The request log as written so far.
    std::string LogText() const
    {
        // Opened anew for each call, so later calls see what was written since. A file that cannot
        // be opened gives an empty string. The simulator may still be writing, so the last line
        // can be incomplete.
        std::ifstream in(logFile, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::unique_ptr<simtest::SpawnedVksim> process;
    std::uint16_t port { 0 };
    std::uint16_t msgPort { 0 };
    fs::path logFile;
};

// Fills in what the caller chooses and leaves the remaining fields, uuid among them, at the
// defaults of CloudRequest.
inline Veko::Interface::CloudRequest Request(int method, const std::string& url, int msgId, const std::string& body = {},
                                             int hwnd = 0)
{
    Veko::Interface::CloudRequest request;
    request.method = method;
    request.url = url;
    request.msgId = msgId;
    request.body = body;
    request.hwnd = hwnd;
    return request;
}

}  // namespace cloudtest
