// A component that plays the main frame of the assembled terminal for the end-to-end test. The
// host runs the frame once its components have started; this frame then reads numbered command
// lines that the test appends to "<VEKO_ASSEMBLED_DIR>/commands.txt" and answers each with one
// line "<number> key=value;key=value..." in "results.txt", asking the running components only:
//
//   login                  runs the quote component's test instruction that connects
//   tables                 asks the active session for the markets and their name tables
//   blocks                 loads the user's market list and builds the blocks (mains=: the main
//                          contracts' block)
//   options                fetches each option market's base data and rebuilds the options
//                          service, as the login's work after the login does (markets=, groups=:
//                          the underlyings with option series)
//   relogin                lets the session connect and log in again after a drop
//   subscribe MARKET CODE  a subscriber wants the instrument's quotes and its daily K-lines
//   state MARKET CODE      what the session, the tables, the time service and the subscriber see
//   option MARKET CODE     what the options service holds of the instrument (option=, subject=,
//                          strike=)
//   push PORT              a push-message session logs in to the push server on the port
//   notice PORT            the notice session fetches from the notice server on the port
//   instruct NAME          the instruction service runs the instruction (known=1 when indexed)
//   search TEXT            the search service's answer to the text: its count and first result
//   windows                the content-window types the content-window service lists (types=,
//                          comma-separated, in its order)
//   strategies             the strategy manager's service (service=) and the instances its store
//                          holds, in its order: count=, name<i>=, id<i>=, shown<i>= (the manager
//                          has it as an instance), running<i>=, keys<i>=, code<i>= (the first
//                          data key's instrument)
//   strategyload NAME CODE a new instance of the catalogue strategy, its data key the day K-line
//                          of the instrument of market 2000: id=
//   strategystart ID       the instance started through the service
//   strategymsg ID         a message for the instance, handed to the strategy platform's message
//                          delegate as a message proxy hands it
//   trade ...              the trade windows and accounts (trade_player.h)
//   cloud start            posts the frame's start (10000565), as the frame does once it stands,
//                          and counts the cloud's messages from then on
//   cloud state            what the cloud service holds (loggedin=, token=, bindings=, bind<ID>=
//                          account:seat) and the messages counted (updated= 58007039, bound=
//                          58007228, pushed= 58007105, tradepushed= 58007118 and the last one's par=)
//   alarm add MARKET CODE DIRECTION PRICE
//                          runs "AddAlert" without its dialog: a price alarm above (1) or below (2)
//   alarm list             the alarm service's current orders (count=, orders= ID:STATUS:VALUE
//                          comma-separated, VALUE the enabled price limit) and the last fired alarm
//                          (58007161: firedid=, firedstatus=, firednote=)
//   alarm switch on|off    turns the alarm manager's switch
//   quit                   the frame ends, and with it the host (also when the test has gone)
//
// When the frame starts it leaves "<VEKO_ASSEMBLED_DIR>/frame.started" and, as the frame does
// when it makes its desktop, posts 10000569; from then on instructions run later come back to
// its thread and run there, as the frame's main window runs them. Before the frame, the probe
// may play the user of the login dialog (login_player.h).
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "login_player.h"
#include "trade_player.h"
#include "platform/codec.h"
#include "platform/winuser.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/AlarmMgrI.h"
#include "sdk/component/AlarmSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/DatabaseServiceI.h"
#include "sdk/component/GuiStrategyProxyI.h"
#include "sdk/component/Component.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/component/NoticeSessionI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/SearchServiceI.h"
#include "sdk/component/ServerManageSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/component/StrategyMgrSvcI.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/MsgHandlerI.h"
#include "sdk/quote/Block.h"
#include "sdk/window/QuoteSubscriber.h"

namespace {

using Veko::DataKey;
using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;
using namespace Veko::Interface;

constexpr std::size_t BarBytes = 96;

std::string Text(const std::wstring& wide) { return platform::WideToUtf8(wide); }

std::string DateText(const VirDate& d) { return std::to_string(d.Year * 10000 + d.Month * 100 + d.Day); }

std::string DateTimeText(const VirDate& d)
{
    return DateText(d) + " " + std::to_string(d.Hour * 10000 + d.Minute * 100 + d.Second);
}

template <class I>
Handle<I> Api(const wchar_t* name)
{
    const auto registry = GetAPIMgr();
    return registry ? Handle<I>::DynamicCast(registry->GetAPI(name, 1)) : Handle<I>();
}

// The window's subscriber: counts the pushes of its instrument and keeps the last one.
class Subscriber final : public Veko::Kernel::QuoteSubscriber {
public:
    void OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value&) override
    {
        if (!push || !push->Quote) return;
        std::lock_guard lock(m_lock);
        if (!m_mine.count(push->Stock)) return;
        ++m_pushes;
        m_now = push->Quote->Now;
        m_volume = push->Quote->Volume;
    }
    void OnRequestData(const DataKey*, const Json::Value&) override { ++m_requestAnswers; }

    void Want(const STKPTR& stock)
    {
        {
            std::lock_guard lock(m_lock);
            m_mine.insert(stock);
        }
        AddStock(stock);
        DataKey bars;
        bars.Stock = stock;
        bars.DataType = L"KLine_Day";
        AddRequest(bars);
    }

    void Report(std::ostringstream& out)
    {
        std::lock_guard lock(m_lock);
        out << ";pushes=" << m_pushes << ";now=" << m_now << ";volume=" << static_cast<long long>(m_volume)
            << ";answers=" << m_requestAnswers.load();
    }

private:
    std::mutex m_lock;
    std::set<STKPTR> m_mine;
    long long m_pushes { 0 };
    int m_now { 0 };
    double m_volume { 0 };
    std::atomic<int> m_requestAnswers { 0 };
};

// The receivers of push messages (58007105 on the normal centre) and of notices (posted to a
// message-only window of the main thread).
class Receivers final : public Veko::Kernel::MsgHandler {
public:
    static constexpr std::uint32_t MsgPushSystemMessage = 58007105;

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&) override
    {
        if (msgId != MsgPushSystemMessage) return;
        std::lock_guard lock(m_lock);
        ++m_pushes;
        m_pushTitle = Text(payload[L"title"].isString() ? payload[L"title"].asString() : std::wstring());
    }
    void OnNotice(const Json::Value& notice)
    {
        std::lock_guard lock(m_lock);
        // A list frame brings an array of notices.
        const Json::Value& one = notice.isArray() && notice.size() > 0 ? notice[0u] : notice;
        ++m_notices;
        m_noticeTitle = Text(one[L"title"].isString() ? one[L"title"].asString() : std::wstring());
    }
    void Report(std::ostringstream& out)
    {
        std::lock_guard lock(m_lock);
        out << ";pushmessages=" << m_pushes << ";pushtitle=" << m_pushTitle << ";notices=" << m_notices
            << ";noticetitle=" << m_noticeTitle;
    }

private:
    std::mutex m_lock;
    int m_pushes { 0 };
    std::string m_pushTitle;
    int m_notices { 0 };
    std::string m_noticeTitle;
};

Receivers* g_receivers = nullptr;

// The cloud's messages, counted.
class CloudReceivers final : public Veko::Kernel::MsgHandler {
public:
    static constexpr std::uint32_t Ids[] = { CloudBindingsUpdatedMsg, CloudAccountBoundMsg, CloudSystemMsg, CloudPushMsg,
                                             MsgAlarmTriggered };

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&) override
    {
        std::lock_guard lock(m_lock);
        ++m_counts[msgId];
        if (msgId == CloudPushMsg && payload.isObject() && payload[L"par"].isString()) m_lastPar = payload[L"par"].asString();
        if (msgId == MsgAlarmTriggered) m_fired = payload;
    }
    // The last fired alarm's number, status and note, the note's line end dropped.
    void ReportFired(std::ostringstream& out)
    {
        std::lock_guard lock(m_lock);
        std::wstring note = m_fired[L"Note"].isString() ? m_fired[L"Note"].asString() : L"";
        while (!note.empty() && note.back() == L'\n') note.pop_back();
        out << ";firedid=" << (m_fired[L"ConditionID"].isInt() ? m_fired[L"ConditionID"].asInt() : -1)
            << ";firedstatus=" << Text(m_fired[L"Status"].isString() ? m_fired[L"Status"].asString() : L"")
            << ";firednote=" << Text(note) << ";fired=" << m_counts[MsgAlarmTriggered];
    }
    void Report(std::ostringstream& out)
    {
        std::lock_guard lock(m_lock);
        out << ";updated=" << m_counts[CloudBindingsUpdatedMsg] << ";bound=" << m_counts[CloudAccountBoundMsg]
            << ";pushed=" << m_counts[CloudSystemMsg] << ";tradepushed=" << m_counts[CloudPushMsg]
            << ";par=" << Text(m_lastPar);
    }

private:
    std::mutex m_lock;
    std::map<std::uint32_t, int> m_counts;
    std::wstring m_lastPar;
    Json::Value m_fired;
};

// An instruction run "later" comes back to the frame's window as this message, as the frame
// posts it to its main window.
constexpr UINT DeferredCallMsg = WM_USER + 0x7F1;

LRESULT NoticeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == DeferredCallMsg) {
        if (const auto instructions = Api<InstructSvcI>(L"Veko.Platform.Service.InstructSvc"))
            instructions->RunDeferredCall(static_cast<std::uint32_t>(wParam));
        return 0;
    }
    if (message != NoticeArrivedMsg) return DefWindowProcW(window, message, wParam, lParam);
    std::unique_ptr<Json::Value> notice(reinterpret_cast<Json::Value*>(wParam));
    if (notice && g_receivers) g_receivers->OnNotice(*notice);
    return 0;
}

class ProbeFrame final : public Veko::Kernel::ServiceInterface, public UIFrameI {
public:
    ProbeFrame() : ServiceInterface(L"Veko.Platform.Service.UIFrame", 1) { m_loginPlayer.Start(); }
    ~ProbeFrame() override { m_loginPlayer.Stop(); }

    void RunMainFrame(const std::map<std::wstring, std::wstring>&) override
    {
        m_loginPlayer.Stop();
        const char* dir = std::getenv("VEKO_ASSEMBLED_DIR");
        if (!dir) return;
        g_receivers = m_receivers.get();
        // Made on this thread before the frame counts as started: deferred calls run here.
        m_deferTo = NoticeWindow();
        std::ofstream(std::string(dir) + "/frame.started") << "1\n";
        PostJsonMsg(10000569, Json::Value());
        // The test that drives this frame; the frame ends when it has gone.
        const char* parentText = std::getenv("VEKO_ASSEMBLED_PARENT");
        const pid_t parent = parentText ? static_cast<pid_t>(std::atoi(parentText)) : 0;
        const std::string commands = std::string(dir) + "/commands.txt";
        const std::string results = std::string(dir) + "/results.txt";
        std::size_t done = 0;
        for (bool running = true; running;) {
            MSG message;
            while (PeekMessageW(&message, HWND(), 0, 0, PM_REMOVE)) DispatchMessageW(&message);
            // A line counts once the test has ended it; the last one may still be half written.
            std::ifstream in(commands, std::ios::binary);
            const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::vector<std::string> lines;
            for (std::size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1)
                lines.push_back(all.substr(at, end - at));
            for (; done < lines.size() && running; ++done) {
                std::istringstream words(lines[done]);
                std::string number, verb;
                words >> number >> verb;
                std::ostringstream answer;
                answer << number << " ok=1";
                running = Run(verb, words, answer);
                std::ofstream(results, std::ios::app) << answer.str() << "\n";
            }
            if (parent > 0 && ::kill(parent, 0) != 0 && errno == ESRCH) running = false;
            if (running) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (m_subscriber) m_subscriber->Unsubscribe();
        m_subscriber = {};
        if (m_notices) m_notices->Stop();
        m_notices = {};
        if (m_push) m_push->Logout(Json::Value());
        m_push = {};
        m_receivers->RemoveAllMsgs();
        m_cloudReceivers->RemoveAllMsgs();
        m_tradePlayer.Stop();
        m_deferTo = HWND();
        if (m_window) DestroyWindow(m_window);
        m_window = {};
        g_receivers = nullptr;
    }
    // Any thread; before the frame runs, or after it ends, the call stays stored, as the frame's do.
    void PostDeferredCall(std::uint32_t id) override
    {
        const HWND window = m_deferTo.load();
        if (IsWindow(window)) PostMessageW(window, DeferredCallMsg, id, 0);
    }

private:
    bool Run(const std::string& verb, std::istringstream& words, std::ostringstream& answer)
    {
        if (verb == "quit") return false;
        if (m_tradePlayer.Run(verb, words, answer)) return true;
        if (verb == "login") {
            const auto instructions = Api<InstructSvcI>(L"Veko.Platform.Service.InstructSvc");
            answer << ";instructions=" << (instructions ? 1 : 0);
            // The server the connect instruction will take.
            if (const auto servers = Api<ServerManageSvcI>(L"Veko.Platform.Service.ServerManageSvc")) {
                Json::Value server;
                answer << ";server=" << servers->GetRTDataServer(L"", server);
                if (server.isObject()) answer << ";port=" << server[L"Port"].asInt();
            }
            if (instructions) {
                // The index of instructions is built on request; the components have all started.
                instructions->ReloadInstructs({});
                instructions->Execute(L"TEST_CON", {}, {});
            }
            // As the login component does, the quote session serves every market by default.
            if (const auto session = QuoteSession()) {
                Json::Value options(Json::objectValue);
                options[L"Default"] = true;
                Api<SessionMgrI>(L"Veko.Platform.Service.QuoteSessionMgr")->SetDefaultSession(session, options);
            }
            return true;
        }
        if (verb == "instruct") {
            std::string name;
            words >> name;
            const std::wstring instruct = platform::Utf8ToWide(name);
            const auto instructions = Api<InstructSvcI>(L"Veko.Platform.Service.InstructSvc");
            answer << ";known=" << (instructions && instructions->HasInstruct(instruct) ? 1 : 0);
            if (instructions) instructions->Execute(instruct, {}, {});
            return true;
        }
        if (verb == "relogin") {
            // As the login component does: a dropped session connects and logs in again.
            const auto session = QuoteSession();
            if (session) session->SetFlag(true);
            answer << ";session=" << (session ? 1 : 0);
            return true;
        }
        if (verb == "push") {
            // A push-message session on the push server's port, as the frame keeps one.
            int port = 0;
            words >> port;
            m_receivers->AddMsg(Receivers::MsgPushSystemMessage);
            const auto sessions = Api<SessionMgrI>(L"Veko.Platform.Service.QuoteSessionMgr");
            Json::Value type(Json::objectValue);
            type[L"SessionType"] = L"MsgSession";
            m_push = sessions ? sessions->CreateSession(type) : Handle<SessionI>();
            if (m_push) {
                Json::Value login(Json::objectValue);
                login[L"Address"] = L"127.0.0.1";
                login[L"Port"] = port;
                login[L"Username"] = L"tester";
                login[L"BrokerID"] = L"0";
                m_push->Login(login);
            }
            answer << ";session=" << (m_push ? 1 : 0);
            return true;
        }
        if (verb == "notice") {
            int port = 0;
            words >> port;
            const auto notices = Api<NoticeSessionI>(L"Veko.Platform.Service.NoticeSession");
            answer << ";session=" << (notices ? 1 : 0);
            if (!notices) return true;
            Json::Value server(Json::objectValue);
            server[L"IP"] = L"127.0.0.1";
            server[L"PORT"] = port;
            server[L"ConnectTimeOut"] = 5;
            server[L"VALID"] = true;
            Json::Value servers(Json::arrayValue);
            servers.append(server);
            notices->Configure(servers);
            notices->SetNotifyTarget(NoticeWindow());
            notices->Start(Json::Value(Json::objectValue));
            Json::Value command(Json::objectValue);
            command[L"CurrentNo"] = 0;
            command[L"ConnectCmd"] = 2;
            notices->SetCommand(command);
            m_notices = notices;
            return true;
        }
        if (verb == "search") {
            std::string text;
            std::getline(words >> std::ws, text);
            Search(platform::Utf8ToWide(text), answer);
            return true;
        }
        if (verb == "windows") {
            const auto windows = Api<ContentWindowSvcI>(L"Veko.Platform.Service.ContentWindowSvc");
            const auto types = windows ? windows->GetWindowTypes() : nullptr;
            std::string listed;
            if (types)
                for (const auto& row : *types) {
                    const auto type = row.find(L"Type");
                    if (type != row.end()) listed += (listed.empty() ? "" : ",") + Text(type->second);
                }
            answer << ";types=" << listed;
            return true;
        }
        if (Strategies(verb, words, answer)) return true;
        if (verb == "tables") {
            Tables(answer);
            return true;
        }
        if (verb == "cloud") {
            std::string what;
            words >> what;
            Cloud(what, answer);
            return true;
        }
        if (verb == "alarm") {
            std::string what;
            words >> what;
            Alarm(what, words, answer);
            return true;
        }
        if (verb == "blocks") {
            // What the login component's post-login work does with the blocks: the user's market
            // list loaded, then the blocks built from the downloaded block files.
            const auto data = Api<BaseQuoteDataSvcI>(L"Veko.Platform.Service.BaseQuoteDataSvc");
            answer << ";loaded=" << (data && data->LoadUserMarket() ? 1 : 0);
            if (data) data->ReloadBlocks();
            const auto mains = data ? data->FindBlock(L"Special_1000") : nullptr;
            answer << ";mains=" << (mains ? int(mains->GetStocks().size()) : -1);
            return true;
        }
        if (verb == "options") {
            // What the login component's post-login work does for the options: each option
            // market's base data fetched, then the options service's data centres rebuilt.
            const auto data = Api<BaseQuoteDataSvcI>(L"Veko.Platform.Service.BaseQuoteDataSvc");
            const auto options = Api<OptionsDataSvcI>(L"Veko.Platform.Service.OptionsDataSvc");
            const auto session = QuoteSession();
            int markets = 0;
            if (data && options && session)
                for (const std::int32_t id : data->GetMarketIDs()) {
                    if (!options->IsOptionMarket(id)) continue;
                    ++markets;
                    Json::Value market(Json::objectValue);
                    market[L"MarketID"] = id;
                    market[L"SerialFlag"] = 1;
                    Json::Value parameters(Json::arrayValue);
                    parameters.append(market);
                    Json::Value sync(Json::objectValue);
                    sync[L"Sync"] = true;
                    session->CallFunction(Json::Value(L"OptionBaseData"), parameters, sync);
                }
            if (options) options->ResetDataCenters();
            answer << ";markets=" << markets
                   << ";groups=" << (options ? options->GetGroupsOfKinds({ 110, 111, 112, 150, 151, 152 }).size() : 0);
            return true;
        }
        int market = 0;
        std::string code;
        words >> market >> code;
        const auto data = Api<BaseQuoteDataSvcI>(L"Veko.Platform.Service.BaseQuoteDataSvc");
        STKPTR stock(market, platform::Utf8ToWide(code));
        if (data) {
            if (const auto found = data->FindStock(market, stock.VKCode, Json::Value())) stock = *found;
        }
        if (verb == "option") {
            // What the options service holds of the instrument.
            const auto options = Api<OptionsDataSvcI>(L"Veko.Platform.Service.OptionsDataSvc");
            const bool option = options && options->IsOption(stock);
            answer << ";option=" << (option ? 1 : 0);
            if (!option) return true;
            const auto subject = options->GetSubjectStock(stock);
            answer << ";subject=" << (subject ? Text(subject->VKCode) : std::string()) << ";strike=" << options->GetStrikePrice(stock);
            return true;
        }
        if (verb == "subscribe") {
            if (!m_subscriber) m_subscriber = Handle<Subscriber>(new Subscriber);
            m_subscriber->Want(stock);
            m_subscriber->Subscribe();
            m_subscriber->Refresh();
            return true;
        }
        if (verb == "state") State(data, stock, answer);
        return true;
    }

    static void Search(const std::wstring& text, std::ostringstream& out)
    {
        const auto search = Api<SearchServiceI>(L"Veko.Platform.Service.Search");
        out << ";service=" << (search ? 1 : 0);
        if (!search) return;
        SearchResults results;
        std::int32_t id = -1;
        search->Search({}, text, id, results, {});
        out << ";results=" << results.size();
        if (results.empty()) return;
        out << ";first=" << Text(results[0].Code) << ";name=" << Text(results[0].Name) << ";market=" << results[0].MarketID
            << ";score=" << results[0].Score << ";kind=" << results[0].Kind;
    }

    static bool Strategies(const std::string& verb, std::istringstream& words, std::ostringstream& out)
    {
        if (verb != "strategies" && verb != "strategyload" && verb != "strategystart" && verb != "strategymsg") return false;
        const auto service = Api<StrategyMgrSvcI>(L"Veko.Platform.Service.StrategyMgrSvr");
        out << ";service=" << (service ? 1 : 0);
        if (!service) return true;
        if (verb == "strategies") {
            const auto databases = Api<DatabaseServiceI>(L"Veko.Platform.Service.Database");
            const auto store = databases ? databases->OpenStorage(L"StrategyMgr") : Handle<DatabaseI>();
            const Json::Value units = store ? store->GetUnits(Json::Value()) : Json::Value();
            int count = 0;
            for (Json::ArrayIndex i = 0; units.isArray() && i < units.size(); ++i) {
                const std::wstring id = units[i].isString() ? units[i].asString() : std::wstring();
                const auto unit = store->OpenUnit(id, Json::Value());
                const Json::Value record = unit ? unit->GetData() : Json::Value();
                if (!record.isObject()) continue;
                Veko::Strategy::GuiStrategyProxyI* instance = service->GetInstance(id);
                const Json::Value keys = record[L"DataKeyList"];
                std::string code;
                if (keys.isArray() && keys.size() > 0) {
                    DataKey key;
                    key.FromJson(keys[0u]);
                    code = Text(key.Stock.VKCode);
                }
                out << ";name" << count << "=" << Text(record[L"StgyName"].isString() ? record[L"StgyName"].asString() : L"")
                    << ";id" << count << "=" << Text(id) << ";shown" << count << "=" << (instance ? 1 : 0) << ";running"
                    << count << "=" << (instance && instance->IsRunning() ? 1 : 0) << ";keys" << count << "="
                    << (keys.isArray() ? keys.size() : 0) << ";code" << count << "=" << code;
                ++count;
            }
            out << ";count=" << count;
            return true;
        }
        std::string first;
        words >> first;
        const std::wstring name = platform::Utf8ToWide(first);
        if (verb == "strategyload") {
            std::string code;
            words >> code;
            const std::wstring id = service->CreateInstance(name, Json::Value());
            if (Veko::Strategy::GuiStrategyProxyI* instance = service->GetInstance(id)) {
                DataKey key;
                key.Stock = STKPTR(2000, platform::Utf8ToWide(code));
                key.DataType = L"KLine_Day";
                instance->SetDataKey(key);
            }
            out << ";id=" << Text(id);
            return true;
        }
        if (verb == "strategystart") {
            service->StartInstance(name, Json::Value());
            Veko::Strategy::GuiStrategyProxyI* instance = service->GetInstance(name);
            out << ";running=" << (instance && instance->IsRunning() ? 1 : 0);
            return true;
        }
        const auto container = GetContainer();
        const auto delegate = container ? Handle<MsgHandlerI>::DynamicCast(container->GetService(L"Veko.StrategyManage.MsgDelegate"))
                                        : Handle<MsgHandlerI>();
        out << ";delegate=" << (delegate ? 1 : 0);
        if (!delegate) return true;
        Json::Value option(Json::objectValue);
        option[L"UserData"][L"StrategyID"] = name;
        delegate->OnVekoNotify(58009999, Json::Value(Json::objectValue), option);
        return true;
    }

    static Handle<SessionI> QuoteSession()
    {
        const auto sessions = Api<SessionMgrI>(L"Veko.Platform.Service.QuoteSessionMgr");
        return sessions ? sessions->FindSessionByType(L"QuoteSession") : Handle<SessionI>();
    }

    // What the login component does once the quote session is active: the market information,
    // then each market's name table, then the markets' status.
    void Tables(std::ostringstream& out)
    {
        const auto session = QuoteSession();
        const auto data = Api<BaseQuoteDataSvcI>(L"Veko.Platform.Service.BaseQuoteDataSvc");
        if (!session || !data || !session->RequestNameTables(Json::Value())) {
            out << ";markets=-1";
            return;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (data->GetMarketCount() == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (const std::int32_t id : data->GetMarketIDs()) session->CheckNameTable(id, Json::Value());
        session->RequestNameTableStatus(Json::Value());
        out << ";markets=" << data->GetMarketCount();
    }

    void State(const Handle<BaseQuoteDataSvcI>& data, const STKPTR& stock, std::ostringstream& out)
    {
        const auto session = QuoteSession();
        out << ";status=" << (session ? session->GetStatus() : -1);
        if (session) {
            const Json::Value info = session->GetSessionInfo();
            if (info.isObject() && info.isMember(L"ErrCode")) out << ";error=" << info[L"ErrCode"].asInt();
        }
        out << ";data=" << (data ? 1 : 0);
        if (data) {
            out << ";markets=" << data->GetMarketCount();
            if (const auto record = data->GetMarketData(stock.MarketID))
                out << ";initstate=" << record->InitState << ";tradedate=" << DateText(record->TradeDate);
            out << ";items=" << data->GetItemCount(stock.MarketID);
            if (const auto item = data->GetItemData(stock)) {
                out << ";item=" << Text(item->VKCode);
                const Veko::MarketGroup group = data->GetGroup(stock.MarketID, item->GroupID);
                out << ";begins=";
                for (std::size_t i = 0; i < group.TradeBegins.size(); ++i) out << (i ? "," : "") << group.TradeBegins[i];
                out << ";ends=";
                for (std::size_t i = 0; i < group.TradeEnds.size(); ++i) out << (i ? "," : "") << group.TradeEnds[i];
            }
            DataKey bars;
            bars.Stock = stock;
            bars.DataType = L"KLine_Day";
            std::int32_t count = 0;
            std::vector<std::uint8_t> buffer(BarBytes * 4000);
            data->GetSeriesData(bars, buffer.data(), static_cast<std::int32_t>(buffer.size()), &count);
            out << ";bars=" << count;
            // The newest bars as "bar<yyyymmdd>=open:high:low:close".
            for (std::int32_t i = std::max(0, count - 3); i < count; ++i) {
                std::int32_t fields[11];
                std::memcpy(fields, buffer.data() + BarBytes * static_cast<std::size_t>(i), sizeof fields);
                out << ";bar" << fields[0] * 10000 + fields[1] * 100 + fields[2] << "=" << fields[7] << ":" << fields[8]
                    << ":" << fields[9] << ":" << fields[10];
            }
        }
        if (const auto time = Api<TimeServiceI>(L"Veko.Platform.Service.TimeSvc")) {
            const VirDate now = time->GetMarketTime(stock);
            const VirDate tradingNow = now.ToTradingDayTime(time->GetFridayExtension(stock), time->CrossesMidnight(stock),
                                                            time->GetMarketEndMinutes(stock));
            out << ";time=" << DateTimeText(now) << ";date=" << DateText(time->GetMarketDate(stock))
                << ";minutes=" << time->GetTradingMinutes(stock) << ";crosses=" << time->CrossesMidnight(stock)
                << ";insession=" << time->IsInSession(stock, VirDate(), false)
                << ";index=" << time->GetMinuteIndex(tradingNow, stock)
                << ";tradingdate=" << DateText(time->GetTradingDate(stock, tradingNow))
                << ";workday=" << time->IsMarketWorkday(stock.MarketID, now)
                << ";friday=" << time->GetFridayExtensionOfMarket(stock.MarketID);
        }
        if (m_subscriber) m_subscriber->Report(out);
        out << ";pushstatus=" << (m_push ? m_push->GetStatus() : -1);
        m_receivers->Report(out);
    }

    void Cloud(const std::string& what, std::ostringstream& out)
    {
        if (what == "start") {
            for (const std::uint32_t id : CloudReceivers::Ids) m_cloudReceivers->AddMsg(id);
            PostJsonMsg(10000565, Json::Value());
            return;
        }
        const auto cloud = Api<CloudServiceI>(L"Veko.Platform.Service.CloudService");
        out << ";service=" << (cloud ? 1 : 0);
        if (!cloud) return;
        const Json::Value user = cloud->GetLoginUser();
        out << ";loggedin=" << (cloud->IsLoggedIn() ? 1 : 0)
            << ";token=" << Text(user[L"token"].isString() ? user[L"token"].asString() : std::wstring());
        const auto bindings = cloud->GetBindings();
        out << ";bindings=" << bindings.size();
        for (const auto& [id, record] : bindings)
            out << ";bind" << Text(id) << "=" << Text(record[L"249"].isString() ? record[L"249"].asString() : L"") << ":"
                << Text(record[L"SeatGroup"].isString() ? record[L"SeatGroup"].asString() : L"");
        m_cloudReceivers->Report(out);
    }

    void Alarm(const std::string& what, std::istringstream& words, std::ostringstream& out)
    {
        if (what == "add") {
            int market = 0, direction = 0;
            std::string code, price;
            words >> market >> code >> direction >> price;
            Json::Value data(Json::objectValue);
            data[L"Stock"] = STKPTR(market, platform::Utf8ToWide(code)).ToJson();
            data[L"LimitDirection"] = direction;
            data[L"Price"] = std::atof(price.c_str());
            data[L"NoConform"] = true;
            std::wstring text = data.toFastString();
            while (!text.empty() && text.back() == L'\n') text.pop_back();
            if (const auto instructions = Api<InstructSvcI>(L"Veko.Platform.Service.InstructSvc"))
                instructions->Execute(L"AddAlert", { { L"Data", text } }, {});
            return;
        }
        if (what == "switch") {
            std::string state;
            words >> state;
            if (const auto alarms = Api<AlarmMgrI>(L"Veko.Platform.Service.AlarmMgr")) alarms->SetAlarmSwitch(state == "on");
            return;
        }
        const auto alarms = Api<AlarmSvcI>(L"Veko.Platform.Service.AlarmSvc");
        const Json::Value orders = alarms ? alarms->GetConditionOrders(Json::Value(), false) : Json::Value();
        out << ";count=" << orders.size() << ";orders=";
        for (unsigned i = 0; i < orders.size(); ++i) {
            const Json::Value& order = orders[i];
            const Json::Value& limits = order[L"ConditionList"][0u];
            double value = 0;
            for (const wchar_t* name : { L"PriceUpLimit", L"PriceDownLimit" })
                if (limits[name][L"Enabled"].isBool() && limits[name][L"Enabled"].asBool()) value = limits[name][L"Value"].asDouble();
            out << (i ? "," : "") << order[L"ConditionID"].asInt() << ":" << Text(order[L"Status"].asString()) << ":" << value;
        }
        m_cloudReceivers->ReportFired(out);
    }

    HWND NoticeWindow()
    {
        if (m_window) return m_window;
        WNDCLASSEXW windowClass {};
        windowClass.lpfnWndProc = NoticeWindowProc;
        windowClass.lpszClassName = L"AssembledProbeNotices";
        RegisterClassExW(&windowClass);
        m_window = CreateWindowExW(0, L"AssembledProbeNotices", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, HMENU(), HINSTANCE(),
                                   nullptr);
        return m_window;
    }

    assembled::LoginPlayer m_loginPlayer;
    assembled::TradePlayer m_tradePlayer;
    Handle<Subscriber> m_subscriber;
    Handle<Receivers> m_receivers { new Receivers };
    Handle<CloudReceivers> m_cloudReceivers { new CloudReceivers };
    Handle<SessionI> m_push;
    Handle<NoticeSessionI> m_notices;
    HWND m_window {};
    std::atomic<HWND> m_deferTo {};
};

class ProbeComponent final : public Veko::Kernel::Component {
public:
    using Component::Component;

    bool Start() override
    {
        if (const auto registry = GetAPIMgr()) {
            m_frame = Handle<ProbeFrame>(new ProbeFrame);
            registry->RegisterAPI(m_frame);
        }
        return true;
    }
    bool Stop() override
    {
        if (const auto registry = GetAPIMgr(); registry && m_frame) registry->UnregisterAPI(m_frame);
        m_frame = {};
        return true;
    }

private:
    Handle<ProbeFrame> m_frame;
};

}  // namespace

VEKO_EXPORT_COMPONENT(ProbeComponent)
