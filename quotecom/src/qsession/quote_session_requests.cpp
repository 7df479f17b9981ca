// Subscriptions, name tables, dynamic data and history: the requests the quote data services
// send through a quote session.
#include <climits>
#include <cmath>
#include <set>

#include "quotecom/qsession/quote_session.h"
#include "quotecom/qsession/quote_packet_types.h"
#include "quotecom/qsession/session_answers.h"
#include "quotecom/request_bodies.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/core/Lock.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::QuoteCom {

namespace {

using Veko::Utility::LockT;
using Veko::Utility::RecMutex;

constexpr std::int32_t kTemplateCheckNameTable = 15;
constexpr std::int32_t kTemplateNameTableStatus = 23;

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> BaseQuoteData()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

std::vector<QuoteInstrument> Instruments(const Veko::Interface::SessionI::StockList& stocks)
{
    std::vector<QuoteInstrument> instruments;
    instruments.reserve(stocks.size());
    for (const auto& stock : stocks) instruments.push_back({ stock.MarketID, stock.VKCode });
    return instruments;
}

// Field ids that fit a 32-bit signed integer, ascending, without repeats.
std::vector<int> FieldIds(const Json::Value& options)
{
    std::set<int> ids;
    const Json::Value fields = options.isObject() ? options.get(L"Fields", Json::Value()) : Json::Value();
    if (!fields.isArray() && !fields.isObject()) return {};
    for (const Json::Value& field : fields) {
        if (field.isIntegral()) {
            if (field.isInt()) ids.insert(field.asInt());
            continue;
        }
        if (!field.isDouble()) continue;
        const double value = field.asDouble();
        if (value == std::floor(value) && value >= INT_MIN && value <= INT_MAX) ids.insert(static_cast<int>(value));
    }
    return { ids.begin(), ids.end() };
}

Json::Value Outcome(bool result, const std::wstring& taskId = L"")
{
    Json::Value outcome(Json::objectValue);
    if (!taskId.empty()) outcome[L"TaskID"] = taskId;
    outcome[L"Result"] = result;
    return outcome;
}

}  // namespace

bool QuoteSession::SendSubscriptions(const std::vector<std::string>& bodies)
{
    LockT<RecMutex> guard(m_connectionLock);
    const QuoteHandle push = ReadyPush();
    if (!push) {
        SetLastError(ErrBadConnection, L"无效的网络连接");
        return false;
    }
    for (const std::string& body : bodies)
        push->SendPacket(push->NextRequestId(), PacketSubscribe, Bytes(body.begin(), body.end()));
    return true;
}

bool QuoteSession::Subscribe(const StockList& stocks)
{
    return SendSubscriptions(BuildSubscribeBodies(Instruments(stocks)));
}

bool QuoteSession::Unsubscribe(const StockList& stocks)
{
    return SendSubscriptions(BuildUnsubscribeBodies(Instruments(stocks)));
}

bool QuoteSession::UnsubscribeAll()
{
    return SendSubscriptions({ BuildUnsubscribeAllBody() });
}

bool QuoteSession::SendToMain(std::uint8_t packetType, std::int32_t templateId, const std::string& body,
                              const Json::Value& options)
{
    LockT<RecMutex> guard(m_connectionLock);
    const QuoteHandle main = ReadyMain();
    if (main && SendRequest(main->NextRequestId(), packetType, templateId, Bytes(body.begin(), body.end()), options,
                            nullptr, ConnectionHandle(main.get())))
        return true;
    SetLastError(ErrBadConnection, L"无效的网络连接");
    return false;
}

bool QuoteSession::RequestNameTables(const Json::Value& options)
{
    LockT<RecMutex> guard(m_connectionLock);
    const auto data = BaseQuoteData();
    if (!data || !m_main) {
        SetLastError(ErrNoDataService, L"数据管理服务未启动");
        return false;
    }
    int date = 0, time = 0;
    const Json::Value stamp = data->GetMarketInfoResume();
    if (stamp.isObject()) {
        date = JsonGetInt(stamp, L"UpdateDate", 0);
        time = JsonGetInt(stamp, L"UpdateTime", 0);
    }
    const std::string body = BuildNameTablesBody(date, time);
    return SendRequest(m_main->NextRequestId(), PacketMarketInfo, 0, Bytes(body.begin(), body.end()), options, nullptr,
                       ConnectionHandle(m_main.get()));
}

bool QuoteSession::RequestNameTableStatus(const Json::Value& options)
{
    return SendToMain(PacketData, kTemplateNameTableStatus, BuildNameTableStatusBody(), options);
}

bool QuoteSession::CheckNameTable(std::int32_t marketId, const Json::Value& options)
{
    LockT<RecMutex> guard(m_connectionLock);
    const auto data = BaseQuoteData();
    if (!data || !m_main) {
        SetLastError(ErrNoDataService, L"数据管理服务未启动");
        return false;
    }
    if (!HasMarketRight(marketId)) return true;
    const std::uint16_t requestId = m_main->NextRequestId();
    const Json::Value resume = data->GetMarketResume(marketId);
    const bool hasResume = resume.isObject();
    const std::string body =
        BuildNameTableBody(marketId, hasResume, JsonGetInt(resume, L"UpdateDate", 0), JsonGetInt(resume, L"UpdateTime", 0),
                           hasResume ? static_cast<unsigned>(JsonGetInt(resume, L"CheckSum", 0)) : 0u);
    if (const auto market = data->GetMarketData(marketId)) {
        market->InitState = 1;
        data->SetMarketData(*market);
    }
    if (SendRequest(requestId, PacketData, kTemplateCheckNameTable, Bytes(body.begin(), body.end()), options, nullptr,
                    ConnectionHandle(m_main.get())))
        return true;
    SetLastError(ErrBadConnection, L"无效的网络连接");
    return false;
}

bool QuoteSession::StartTask(const std::wstring& kind, const Json::Value& request, std::vector<std::string> bodies,
                             std::wstring* taskId)
{
    const QuoteHandle main = ReadyMain();
    const std::wstring id = m_tasks.CreateTask(kind);
    const auto task = m_tasks.FindTask(id);
    if (!task) return false;
    if (!main) {
        // A task that is never started would keep its callers waiting for an answer.
        m_tasks.StopTask(id);
        SetLastError(ErrBadConnection, L"无效的网络连接");
        return false;
    }
    if (!request.isNull()) task->SetRequest(request);
    std::vector<NetTask::Body> taskBodies;
    for (const std::string& body : bodies) taskBodies.emplace_back(body.begin(), body.end());
    task->AddBodies(std::move(taskBodies));
    task->SetActive(true);
    task->Run(true);
    // The task found everything it would ask for in the cache already.
    if (task->IsFinished()) {
        if (taskId) *taskId = id;
        return true;
    }
    if (!task->SendNext(ConnectionHandle(main.get()))) {
        m_tasks.StopTask(id);
        return false;
    }
    if (taskId) *taskId = id;
    return true;
}

Json::Value QuoteSession::RequestDynData(const StockList& stocks, const Json::Value& options)
{
    LockT<RecMutex> guard(m_connectionLock);
    const std::vector<int> fields = FieldIds(options);
    if (!m_main) {
        SetLastError(ErrBadConnection, L"无效的网络连接");
        return Outcome(false);
    }
    std::wstring taskId;
    if (!StartTask(L"DynDataRequest", Json::Value(), BuildDynDataBodies(Instruments(stocks), fields), &taskId))
        return Outcome(false);
    return Outcome(true, taskId);
}

Json::Value QuoteSession::RequestDynDataJson(const Json::Value& request)
{
    LockT<RecMutex> guard(m_connectionLock);
    if (!m_main) {
        SetLastError(ErrBadConnection, L"无效的网络连接");
        return Outcome(false);
    }
    const std::string body = BuildDynDataBodyFromJson(request);
    if (body.empty()) return Outcome(true);
    std::wstring taskId;
    if (!StartTask(L"DynDataRequest", Json::Value(), { body }, &taskId)) return Outcome(false);
    return Outcome(true, taskId);
}

bool QuoteSession::RequestHistory(const DataKey& key, const Json::Value& options)
{
    if (key.Stock.MarketID < 0) return false;
    LockT<RecMutex> guard(m_connectionLock);
    if (!m_main) {
        SetLastError(ErrBadConnection, L"无效的网络连接");
        return false;
    }
    const HistoryBody history = BuildHistoryBody(HistoryRequest { { key.Stock.MarketID, key.Stock.VKCode }, key.DataType, key.Date },
                                                 options);
    const bool full = JsonGetBool(options, L"FullRequest", false) || JsonGetInt(options, L"Count", 0) == -1;
    if (full) {
        Json::Value pending(Json::objectValue);
        pending[L"DataKey"] = key.ToJson();
        if (m_tasks.IsRequestPending(pending)) return false;
        std::wstring kind;
        if (key.IsTick() || key.IsPartTick())
            kind = L"TickDataRequest";
        else if (key.IsKLine())
            kind = L"KLineDataRequest";
        else
            return false;
        if (!history.body) {
            RecordForged(L"VKCode");
            return false;
        }
        Json::Value request(Json::objectValue);
        request[L"DataKey"] = key.ToJson();
        request[L"Option"] = options;
        // A tick task builds its own body from what the cache lacks.
        if (kind == L"TickDataRequest") return StartTask(kind, request, {}, nullptr);
        return StartTask(kind, request, { *history.body }, nullptr);
    }
    if (!history.body) {
        RecordForged(L"VKCode");
        return false;
    }
    return SendRequest(m_main->NextRequestId(), PacketData, history.templateId,
                       Bytes(history.body->begin(), history.body->end()), options, nullptr,
                       ConnectionHandle(m_main.get()));
}

}  // namespace Veko::QuoteCom
