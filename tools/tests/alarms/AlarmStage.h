// The alarm tests' stage: the tools stage with the alarm manager and the alarm service of this
// library registered, the shared cloud-service double (not answering unless asked), a quote
// table that knows the items the test puts in, a trade log and a system log that keep their
// lines, the database service over the stage's own folder, and a normal centre that keeps its
// posts under a lock (the double posts from its own thread) until the test routes them.
#pragma once

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>

#include "../../../cloud/tests/support/CloudServiceDouble.h"
#include "../../../controls/tests/log_fakes.h"
#include "ToolsStage.h"
#include "component/NullVStockMgr.h"
#include "database/DatabaseService.h"
#include "platform/codec.h"
#include "sdk/component/AlarmSvcI.h"
#include "sdk/component/LogUISvcI.h"
#include "sdk/component/SoundServiceI.h"
#include "sdk/util/JsonConvert.h"
#include "support/base_data_service.h"
#include "tools/alarms/AlarmMgr.h"
#include "tools/alarms/AlarmSvc.h"
#include "tools/alarms/CloudRouting.h"
#include "tools/alarms/ConditionOrderRequests.h"

namespace alarmtest {

using toolstest::Handle;
using Request = Veko::Interface::CloudRequest;

inline Json::Value Json(const std::wstring& text) { return ParseJsonText(text); }

inline Json::Value ArrayOf(std::initializer_list<Json::Value> values)
{
    Json::Value array(Json::arrayValue);
    for (const Json::Value& value : values) array.append(value);
    return array;
}

// Posts kept in order, under a lock; sends as posts.
class KeepingCentre : public Veko::Interface::MsgCenterI {
public:
    struct Kept {
        std::uint32_t id;
        Json::Value payload;
    };
    void Start() override {}
    void Stop() override {}
    void Register(std::uint32_t, Handle<Veko::Interface::MsgHandlerI>) override {}
    void Unregister(std::uint32_t, Handle<Veko::Interface::MsgHandlerI>) override {}
    void Post(std::uint32_t id, Json::Value&& payload, Veko::Interface::MsgHandlerI*) override { Keep(id, std::move(payload)); }
    void Post(std::uint32_t id, const Json::Value& payload, Veko::Interface::MsgHandlerI*) override { Keep(id, payload); }
    void Send(std::uint32_t id, const Json::Value& payload, Veko::Interface::MsgHandlerI*) override { Keep(id, payload); }

    // Every post so far, taken out.
    std::vector<Kept> Take()
    {
        std::lock_guard guard(m_lock);
        std::vector<Kept> taken(std::make_move_iterator(m_posts.begin()), std::make_move_iterator(m_posts.end()));
        m_posts.clear();
        return taken;
    }

private:
    void Keep(std::uint32_t id, Json::Value payload)
    {
        std::lock_guard guard(m_lock);
        m_posts.push_back({ id, std::move(payload) });
    }
    std::mutex m_lock;
    std::deque<Kept> m_posts;
};

// Names the keys it holds virtual.
class VirtualContracts : public sdktest::NullVStockMgr {
public:
    std::vector<Veko::STKPTR> virtuals;
    bool IsVirtualContract(const Veko::STKPTR& key) override
    {
        return std::find(virtuals.begin(), virtuals.end(), key) != virtuals.end();
    }
};

// The items the test puts in; nothing else.
class ItemTable : public quotetest::NullBaseQuoteDataSvc {
public:
    void Put(const Veko::BaseItemData& item)
    {
        std::lock_guard guard(m_lock);
        m_items[{ item.MarketID, item.VKCode }] = item;
    }
    std::shared_ptr<Veko::BaseItemData> GetItemData(const Veko::STKPTR& key) override
    {
        std::lock_guard guard(m_lock);
        for (const auto& [stock, item] : m_items)
            if (stock == key) return std::make_shared<Veko::BaseItemData>(item);
        return {};
    }
    // The quote block an item shows; a zeroed one for the others.
    void PutQuote(const Veko::STKPTR& key, const Veko::DynItemData& quote)
    {
        std::lock_guard guard(m_lock);
        m_quotes[key] = quote;
    }
    std::int32_t CopyQuote(const Veko::STKPTR& key, void* dst, std::uint32_t len) override
    {
        std::lock_guard guard(m_lock);
        const auto found = m_quotes.find(key);
        if (found == m_quotes.end() || len < sizeof(Veko::DynItemData)) return 0;
        std::memcpy(dst, &found->second, sizeof(Veko::DynItemData));
        return static_cast<std::int32_t>(sizeof(Veko::DynItemData));
    }

private:
    std::mutex m_lock;
    std::map<Veko::STKPTR, Veko::BaseItemData> m_items;
    std::map<Veko::STKPTR, Veko::DynItemData> m_quotes;
};

class TradeLog : public Veko::Kernel::ServiceInterface, public Veko::Interface::LogUISvcI {
public:
    TradeLog() : ServiceInterface(L"Veko.Platform.Service.LogUISvc", 1) {}
    void ShowTradeTip(int, const std::wstring&, const Json::Value&, bool) override {}
    void AddLog(int, const std::wstring& text, const std::wstring&) override
    {
        std::lock_guard guard(m_lock);
        if (!text.empty()) m_lines.push_back(text);
    }
    int GetLogCount() override { return std::lock_guard(m_lock), int(m_lines.size()); }
    bool GetLog(int, std::wstring&, std::wstring&) override { return false; }
    std::vector<std::wstring> Lines() { return std::lock_guard(m_lock), m_lines; }

private:
    std::mutex m_lock;
    std::vector<std::wstring> m_lines;
};

// Keeps what it was asked to play. One for the program: the service's getter keeps the first
// one it found.
class RecordingSound : public Veko::Kernel::ServiceInterface, public Veko::Interface::SoundServiceI {
public:
    RecordingSound() : ServiceInterface(L"Veko.Platform.Service.SoundService", 1) {}
    std::vector<Json::Value> played;
    void PlaySound(const Json::Value& request) override { played.push_back(request); }
};
inline Handle<RecordingSound>& Sounds()
{
    static Handle<RecordingSound> sounds(new RecordingSound);
    return sounds;
}

inline Veko::BaseItemData Item(int market, const wchar_t* code, const wchar_t* exchangeCode, const wchar_t* name)
{
    Veko::BaseItemData item;
    item.MarketID = market;
    item.VKCode = code;
    item.BRCode = exchangeCode;
    item.Name = name;
    item.PriceRate = 1000;
    item.Deci = 0;
    return item;
}

// An alarm record with one price limit, as an editor hands it on.
inline Json::Value PriceAlarm(const wchar_t* limit, double value, const wchar_t* sound = L"")
{
    Json::Value condition(Json::objectValue);
    condition[limit][L"Enabled"] = true;
    condition[limit][L"Value"] = value;
    Json::Value alarm(Json::objectValue);
    alarm[L"ConditionList"].append(condition);
    if (*sound) alarm[L"AlertAction"][L"PlaySound"][L"File"] = sound;
    return alarm;
}

// A server entry as the list and single-order answers carry it.
inline Json::Value Entry(int id, const wchar_t* status, const std::wstring& value = L"{}")
{
    Json::Value entry(Json::objectValue);
    entry[L"id"] = id;
    entry[L"status"] = status;
    entry[L"source"] = L"PC";
    entry[L"type"] = L"3";
    entry[L"subType"] = L"a";
    entry[L"createTime"] = Json::Int64(1700000000000LL + id);
    entry[L"updateTime"] = Json::Int64(1700000000000LL + id);
    entry[L"cFlag"] = L"0";
    entry[L"note"] = L"";
    entry[L"conditionValue"] = value;
    return entry;
}

// A list answer of the entries numbered [first, last], with "total" unless it is negative.
inline Json::Value ListAnswer(int first, int last, int total = -1)
{
    Json::Value answer(Json::objectValue);
    answer[L"code"] = L"0";
    answer[L"msg"] = L"";
    answer[L"result"][L"list"] = Json::Value(Json::arrayValue);
    for (int id = first; id <= last; ++id) answer[L"result"][L"list"].append(Entry(id, L"22"));
    if (total >= 0) answer[L"result"][L"total"] = total;
    return answer;
}

// The routed form of an answer: what the cloud service posts for it.
inline Json::Value Answered(int requestId, const Json::Value& answer)
{
    Json::Value payload(Json::objectValue);
    payload[L"Uuid"] = L"u";
    payload[L"MsgId"] = requestId;
    payload[L"MsgContent"] = answer.isString() ? answer.asString() : answer.toFastString();
    payload[L"HWnd"] = 0;
    return payload;
}

// The services a stage leaves out: the cloud and alarm services' getters keep what they found
// first, so a test of their absence needs a stage without them.
struct Without {
    bool cloud { false };
    bool alarmService { false };
};

class AlarmStage : public toolstest::ToolsStage {
protected:
    explicit AlarmStage(Without without = {})
    {
        // Alarm times are local: China's, without daylight saving, whatever the machine's zone.
        ::setenv("TZ", "CST-8", 1);
        ::tzset();
        container->RegisterService(NormalMsgCenterName, keeping);
        cloud->Reset();
        if (!without.cloud) registry->CountingAPIMgr::RegisterAPI(cloud);
        items->Put(Item(2000, L"rb2705", L"RB2705", L"螺纹2705"));
        items->Put(Item(3000, L"cu2702", L"CU2702", L"沪铜2702"));
        database->OnStart();
        registry->CountingAPIMgr::RegisterAPI(database);
        // The manager's store opens its database as it is made.
        alarmMgr = Handle<zrtools::AlarmMgr>(new zrtools::AlarmMgr);
        registry->CountingAPIMgr::RegisterAPI(alarmMgr);
        if (!without.alarmService) registry->CountingAPIMgr::RegisterAPI(alarmSvc);
    }
    ~AlarmStage() override
    {
        cloud->StopAnswering();
        database->OnStop();
    }

    // The posts of that message, taken out with every other post since the last take.
    std::vector<Json::Value> PostsOf(std::uint32_t id)
    {
        std::vector<Json::Value> found;
        for (auto& post : keeping->Take())
            if (post.id == id) found.push_back(std::move(post.payload));
        return found;
    }
    // Routes every answer the double posted, and those they lead to, until none is left.
    std::vector<KeepingCentre::Kept> RouteAnswers(std::size_t answers)
    {
        std::vector<KeepingCentre::Kept> others;
        std::size_t routed = 0;
        while (routed < answers) {
            if (!cloud->WaitAnswered(routed + 1)) break;
            for (auto& post : keeping->Take()) {
                if (post.id == Veko::Interface::CloudHttpResultMsg) {
                    zrtools::RouteCloudMessage(post.id, post.payload, page);
                    ++routed;
                } else {
                    others.push_back(std::move(post));
                }
            }
        }
        return others;
    }
    void Route(std::uint32_t id, const Json::Value& payload) { zrtools::RouteCloudMessage(id, payload, page); }
    // The requests queued since the last look.
    std::vector<Request> TakeRequests()
    {
        auto requests = cloud->Requests();
        cloud->ClearRequests();
        return requests;
    }
    Json::Value Orders(bool deleted = false) { return alarmSvc->GetConditionOrders(Json::Value(), deleted); }
    // The address after the condition-order base and its "//".
    static std::string AfterBase(const Request& request)
    {
        const std::string base = platform::WideToUtf8(cloudtest::CloudServiceDouble::BaseUrl) + "//";
        return request.url.rfind(base, 0) == 0 ? request.url.substr(base.size()) : request.url;
    }
    static Json::Value BodyOf(const Request& request) { return Json(platform::Utf8ToWide(request.body)); }

    Handle<KeepingCentre> keeping { new KeepingCentre };
    Handle<cloudtest::CloudServiceDouble> cloud { new cloudtest::CloudServiceDouble };
    Handle<ItemTable> items { Add<ItemTable>() };
    Handle<TradeLog> tradeLog { Add<TradeLog>() };
    Handle<logtest::RecordingLog> systemLog { Add<logtest::RecordingLog>() };
    Handle<Veko::Platform::DatabaseService> database { new Veko::Platform::DatabaseService(
        [folder = root.Root() / "userdata"] { return folder.wstring(); }) };
    Handle<zrtools::AlarmMgr> alarmMgr;
    Handle<zrtools::AlarmSvc> alarmSvc { new zrtools::AlarmSvc };
    std::atomic<int> page { 0 };
};

}  // namespace alarmtest
