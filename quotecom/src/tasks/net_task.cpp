#include "quotecom/tasks/net_task.h"

#include <algorithm>
#include <cstring>

#include "quotecom/request_bodies.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/core/Lock.h"
#include "sdk/json/reader.h"
#include "sdk/quote/DataKey.h"
#include "sdk/util/ModuleInfo.h"

namespace Veko::QuoteCom {

using Veko::Utility::LockT;
using Veko::Utility::RecMutex;
using Veko::Utility::VirDate;

namespace {

constexpr std::size_t kKLineRecordSize = 96;

VirDate ReadStamp(const std::uint8_t* record)
{
    std::int32_t f[7] {};
    for (int i = 0; i < 7; ++i) {
        const std::uint8_t* p = record + 4 * i;
        f[i] = static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
    }
    VirDate stamp(f[0], f[1], f[2], f[3], f[4], f[5]);
    stamp.Millisecond = f[6];
    return stamp;
}

int PackedDate(const VirDate& d) { return d.Year * 10000 + d.Month * 100 + d.Day; }
int PackedTime(const VirDate& d) { return d.Hour * 10000 + d.Minute * 100 + d.Second; }

bool IsMinutePeriod(const std::wstring& period)
{
    static const wchar_t* const periods[] = { L"KLine_Hour",   L"KLine_5Min",     L"KLine_Min",     L"KLine_Second",
                                              L"KLine_5Second", L"KLine_30Second" };
    return std::any_of(std::begin(periods), std::end(periods), [&](const wchar_t* p) { return period == p; });
}

int NetTaskIntMember(const Json::Value& v, const wchar_t* name)
{
    const Json::Value& m = v.isObject() ? v[name] : Json::Value::null;
    return m.isInt() ? m.asInt() : 0;
}

constexpr std::size_t kTickRecordSize = 64;

// The start position that skips the cached run of ticks, or none when the cache already holds
// what the server has. `positions` is the cached ticks' positions in order, not empty.
std::optional<int> TickStart(const std::vector<std::int32_t>& positions, bool backward, int start, int serverCount)
{
    const int count = static_cast<int>(positions.size());
    if (backward) {
        int n = positions.front();
        for (int i = count - 1; i > 0; --i) {
            const bool continues = positions[i - 1] == positions[i] - 1 || (start >= 0 && positions[i - 1] >= start);
            if (!continues) {
                n = positions[i] - 1;
                break;
            }
        }
        if (n > 0 && count < serverCount) return n;
        return std::nullopt;
    }
    if (positions.front() > 0) return 0;
    int n = positions.back() + 1;
    for (int i = 1; i < count; ++i) {
        if (positions[i] != positions[i - 1] + 1 && positions[i] > start) {
            n = positions[i - 1] + 1;
            break;
        }
    }
    if (count < serverCount && n < serverCount - 1) return n;
    return std::nullopt;
}

int ServerTickCount(Veko::Interface::BaseQuoteDataSvcI& data, const Veko::DataKey& key)
{
    Json::Value info;
    if (!Json::Reader().parse(data.GetSeriesInfo(key), info) || !info.isObject()) return 0;
    const Json::Value& count = info[L"HisTickCount"];
    return count.isInt() ? count.asInt() : 0;
}

}  // namespace

NetTask::NetTask() : m_id(::CreateGuidString()) { }

Json::Value NetTask::GetRequest()
{
    std::lock_guard<std::mutex> guard(m_requestLock);
    return m_request;
}

void NetTask::SetRequest(const Json::Value& request)
{
    std::lock_guard<std::mutex> guard(m_requestLock);
    m_request = request;
}

void NetTask::AddBody(Body body)
{
    LockT<RecMutex> guard(m_queueLock);
    m_pending.push_back(std::move(body));
}

void NetTask::AddBodies(std::vector<Body> bodies)
{
    for (Body& body : bodies) AddBody(std::move(body));
}

std::uint16_t NetTask::GetInFlightId()
{
    LockT<RecMutex> guard(m_queueLock);
    return m_inFlight;
}

std::size_t NetTask::PendingCount()
{
    LockT<RecMutex> guard(m_queueLock);
    return m_pending.size();
}

void NetTask::Finish()
{
    m_active = false;
    OnFinish();
    m_finished = true;
}

bool NetTask::SendNext(const ConnectionHandle& connection)
{
    LockT<RecMutex> guard(m_queueLock);
    if (!connection || m_pending.empty()) return false;
    const std::uint16_t id = connection->NextRequestId();
    if (connection->Requests().Add(id, GetPacketType(), GetTemplateId(), m_pending.front(), false, nullptr, nullptr)) {
        m_pending.pop_front();
        m_inFlight = id;
        return true;
    }
    Finish();
    return false;
}

void NetTask::NoteAnswerArriving(std::uint16_t requestId)
{
    LockT<RecMutex> guard(m_queueLock);
    if (requestId == m_inFlight && m_pending.empty() && !PagesFromAnswers()) m_lastAnswerArrived = true;
}

void NetTask::HandleAnswer(std::uint16_t requestId, bool accepted, const ConnectionHandle& connection)
{
    LockT<RecMutex> guard(m_queueLock);
    if (requestId != m_inFlight || m_finished) return;
    if (!accepted) {
        Finish();
        return;
    }
    // A stopped task sends nothing more.
    if (!m_active) {
        OnCancel();
        m_finished = true;
        return;
    }
    OnAnswer(requestId, accepted);
    if (!m_pending.empty())
        SendNext(connection);
    else
        Finish();
}

void DynDataReqTask::OnFinish()
{
    const auto subscribe = Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
    if (subscribe) subscribe->PushText(GetId(), Json::Value());
}

std::optional<Json::Value> NextKLinePage(const std::wstring& period, const Json::Value& option, const VirDate& first,
                                         const VirDate& last)
{
    Json::Value next = option.isObject() ? option : Json::Value(Json::objectValue);
    const bool forward = NetTaskIntMember(option, L"BeginDate") != 0 && NetTaskIntMember(option, L"EndDate") == 0;
    const bool backward = NetTaskIntMember(option, L"EndDate") != 0 && NetTaskIntMember(option, L"BeginDate") == 0;
    if (period == L"KLine_Day" || IsMinutePeriod(period)) {
        if (!forward && !backward) return std::nullopt;
        const bool minutes = period != L"KLine_Day";
        VirDate stamp = forward ? last : first;
        if (minutes)
            forward ? stamp.NextMinute() : stamp.PrevMinute();
        else
            forward ? stamp.NextDay() : stamp.PrevDay();
        next[forward ? L"BeginDate" : L"EndDate"] = PackedDate(stamp);
        if (minutes) next[forward ? L"BeginTime" : L"EndTime"] = PackedTime(stamp);
    }
    next[L"Count"] = 0;
    return next;
}

void KLineDataReqTask::OnAnswer(std::uint16_t, bool accepted)
{
    if (!accepted) return;
    const auto data = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!data) return;
    const Json::Value request = GetRequest();
    Veko::DataKey key;
    key.FromJson(request[L"DataKey"]);
    std::int32_t count = 0;
    data->GetCachedSeriesData(key, nullptr, 0, &count);
    std::vector<std::uint8_t> records;
    if (count > 0) {
        records.resize(static_cast<std::size_t>(count) * kKLineRecordSize);
        std::int32_t got = 0;
        data->GetCachedSeriesData(key, records.data(), static_cast<std::uint32_t>(records.size()), &got);
        count = std::clamp(got, 0, count);
    }
    // A page that added nothing means the server has no more.
    if (count <= 0 || count <= m_cachedCount) return;
    m_cachedCount = count;
    const VirDate first = ReadStamp(records.data());
    const VirDate last = ReadStamp(records.data() + static_cast<std::size_t>(count - 1) * kKLineRecordSize);
    const auto option = NextKLinePage(key.DataType, request[L"Option"], first, last);
    if (!option) return;
    HistoryRequest history { QuoteInstrument { key.Stock.MarketID, key.Stock.VKCode }, key.DataType, key.Date };
    const HistoryBody body = BuildHistoryBody(history, *option);
    if (body.body && !body.body->empty()) AddBody(Body(body.body->begin(), body.body->end()));
}

void TickDataReqTask::Run(bool go)
{
    if (!go) return;
    const auto data = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!data) return;
    Json::Value request = GetRequest();
    Veko::DataKey key;
    key.FromJson(request[L"DataKey"]);
    Json::Value options = request[L"Option"];

    std::int32_t count = 0;
    data->GetCachedSeriesData(key, nullptr, 0, &count);
    if (count > 0) {
        std::vector<std::uint8_t> records(static_cast<std::size_t>(count) * kTickRecordSize);
        std::int32_t got = 0;
        data->GetCachedSeriesData(key, records.data(), static_cast<std::uint32_t>(records.size()), &got);
        std::vector<std::int32_t> positions(static_cast<std::size_t>(std::clamp(got, 0, count)));
        for (std::size_t i = 0; i < positions.size(); ++i)
            std::memcpy(&positions[i], records.data() + i * kTickRecordSize, sizeof(std::int32_t));
        if (!positions.empty()) {
            const bool backward = NetTaskIntMember(options, L"Direct") != 0;
            const Json::Value& asked = options.isObject() ? options[L"StartPos"] : Json::Value::null;
            const int start = asked.isInt() ? asked.asInt() : (backward ? -1 : 0);
            const std::optional<int> from = TickStart(positions, backward, start, ServerTickCount(*data, key));
            if (!from) {
                Finish();
                return;
            }
            options[L"StartPos"] = *from;
            request[L"Option"] = options;
            SetRequest(request);
        }
    }
    HistoryRequest history { QuoteInstrument { key.Stock.MarketID, key.Stock.VKCode }, key.DataType, key.Date };
    const HistoryBody body = BuildHistoryBody(history, options);
    if (!body.body || body.body->empty()) {
        Finish();
        return;
    }
    AddBody(Body(body.body->begin(), body.body->end()));
}

std::wstring NetTaskTable::CreateTask(const std::wstring& kind)
{
    PurgeFinished();
    TaskHandle task;
    if (kind == L"DynDataRequest")
        task = std::make_shared<DynDataReqTask>();
    else if (kind == L"TickDataRequest")
        task = std::make_shared<TickDataReqTask>();
    else if (kind == L"KLineDataRequest")
        task = std::make_shared<KLineDataReqTask>();
    else
        return {};
    std::lock_guard<std::mutex> guard(m_lock);
    m_tasks.emplace(task->GetId(), task);
    return task->GetId();
}

NetTaskTable::TaskHandle NetTaskTable::FindTask(const std::wstring& taskId)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_tasks.find(taskId);
    return it == m_tasks.end() ? nullptr : it->second;
}

NetTaskTable::TaskHandle NetTaskTable::FindTaskByRequestId(std::uint16_t requestId)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const auto& [id, task] : m_tasks)
        if (task->GetInFlightId() == requestId) return task;
    return nullptr;
}

void NetTaskTable::StopTask(const std::wstring& taskId)
{
    if (const TaskHandle task = FindTask(taskId)) task->SetActive(false);
}

bool NetTaskTable::IsRequestPending(const Json::Value& request)
{
    if (!request.isObject()) return false;
    std::lock_guard<std::mutex> guard(m_lock);
    for (const auto& [id, task] : m_tasks) {
        if (!task->IsActive() || task->IsFinished() || task->LastAnswerArrived()) continue;
        const Json::Value held = task->GetRequest();
        if (!held.isObject()) continue;
        bool all = true;
        for (const auto& name : request.getMemberNames())
            all = all && held.isMember(name) && held[name] == request[name];
        if (all) return true;
    }
    return false;
}

void NetTaskTable::PurgeFinished()
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::erase_if(m_tasks, [](const auto& entry) { return entry.second->IsFinished(); });
}

void NetTaskTable::DeleteAll()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_tasks.clear();
}

std::size_t NetTaskTable::Size()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_tasks.size();
}

}  // namespace Veko::QuoteCom
