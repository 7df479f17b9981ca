/*
 * Publishes the progress and the end of re-orders as JSON messages and writes the matching log
 * lines. PostResult and PostChaseEnded read the record through m_list, while NotifyState opens the
 * same memory database, ReorderListName, by itself. PostResult sends its own message first and
 * then passes the outcome on to NotifyState. The log functions at the end fetch the log service
 * anew on each call and do nothing when it is absent.
 */
#include "smartorder/reorder/ReorderNotices.h"

#include "platform/format.h"
#include "sdk/component/DatabaseServiceI.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "smartorder/JsonRead.h"
#include "smartorder/reorder/ReorderItemList.h"

namespace Veko::AutoOrder {

namespace {

constexpr unsigned char LogLevel = 40;
constexpr int PlainTag = 1;

// The handle can be empty, so callers test it before use.
Utility::Handle<Interface::LogServiceI> LogService()
{
    return Kernel::GetNamedService<Interface::LogServiceI, L"Log">();
}

}  // namespace

// Sends the state together with account and volume data from the record. Without the database
// service, the database or the record's unit it returns silently, and neither the message nor the
// log line goes out.
void ReorderNotices::NotifyState(const std::wstring& reorderId, const std::wstring& orderId, std::int32_t state,
                                 std::int32_t subState, std::int32_t errorCode, const std::wstring& errorMsg,
                                 const std::wstring& requestNo, const Json::Value& order)
{
    const auto databases = Kernel::GetNamedService<Interface::DatabaseServiceI, L"Database">();
    const auto db = databases ? databases->OpenMemDB(ReorderListName, Json::Value()) : Utility::Handle<Interface::DatabaseI>();
    const auto unit = db ? db->OpenUnit(reorderId, Json::Value()) : Utility::Handle<Utility::JsonDataUnit>();
    if (!unit) return;
    Json::Value payload(Json::objectValue);
    // Declared outside the block because the log line at the end needs the account after the
    // record is unlocked.
    Json::Value eAccountId;
    {
        // The needed members are copied under the lock, which is released before posting and
        // logging, so that work does not hold up other users of the record.
        const Json::Value* record = unit->Lock();
        payload[L"VAccountInfo"] = At(*record, { L"VAccountInfo" });
        payload[L"SmartOrderId"] = ReadText(At(*record, { L"SmartOrderId" }));
        payload[L"VolumeTotal"] = ReadInt(At(*record, { L"Order", L"Volume" }));
        payload[L"VolumeTraded"] = VolumeTradedOf(*record);
        eAccountId = At(*record, { L"Order", L"EAccountId" });
        unit->Unlock();
    }
    payload[L"ReorderId"] = reorderId;
    // Request number, order id and order are optional: an empty or null one is left out of the
    // message, so receivers must allow for missing members.
    if (!requestNo.empty()) payload[L"RequestNo"] = requestNo;
    if (!orderId.empty()) payload[L"OrderId"] = orderId;
    payload[L"State"] = state;
    payload[L"SubState"] = subState;
    if (!order.isNull()) payload[L"Order"] = order;
    payload[L"ErrorCode"] = errorCode;
    payload[L"ErrorMsg"] = errorMsg;
    // Formatted before the post, since the volumes are read from `payload` and the move gives its
    // content away.
    const std::wstring line = platform::FormatW(L"追单状态通知|%s|%s|%s|%d|%d|%d|%d|%d|%s", reorderId.c_str(),
                                                requestNo.c_str(), orderId.c_str(), state, subState,
                                                payload[L"VolumeTotal"].asInt(), payload[L"VolumeTraded"].asInt(),
                                                errorCode, errorMsg.c_str());
    PostJsonMsgMove(StgyReorderNotifyMsg, std::move(payload));
    LogAccountLine(eAccountId, line, std::wstring());
}

// Reports the outcome of the last attempt twice: as ReorderStateMsg with state 5, then through
// NotifyState with state 4. The two messages number their states differently.
void ReorderNotices::PostResult(const std::wstring& reorderId)
{
    const Json::Value record = m_list.GetRecord(reorderId);
    const Json::Value& last = LastAttemptOf(record);
    const std::wstring orderId = ReadText(At(last, { L"OrderId" }));
    const std::int32_t code = ReadInt(At(last, { L"FinishState" }));
    const std::wstring text = ReadText(At(last, { L"FinishMsg" }));
    Json::Value payload(Json::objectValue);
    payload[L"ReorderId"] = reorderId;
    payload[L"State"] = 5;
    payload[L"VAccountInfo"] = At(record, { L"VAccountInfo" });
    payload[L"SmartOrderId"] = ReadText(At(record, { L"SmartOrderId" }));
    payload[L"OrderId"] = orderId;
    payload[L"VolumeTotal"] = ReadInt(At(record, { L"Order", L"Volume" }));
    payload[L"VolumeTraded"] = VolumeTradedOf(record);
    payload[L"ResultCode"] = code;
    payload[L"ResultMsg"] = text;
    PostJsonMsgMove(ReorderStateMsg, std::move(payload));
    // A code below FirstFailureCode gives sub-state 3; a code equal to it or above gives 4. `code`
    // and `text` are separate copies, so moving the payload did not affect them.
    NotifyState(reorderId, orderId, 4, code < FirstFailureCode ? 3 : 4, code, text, std::wstring(), Json::Value());
}

// Taking the flag comes first, so repeated or simultaneous calls for one re-order post a single
// message. The flag stays set even if a later step fails.
void ReorderNotices::PostChaseEnded(const std::wstring& reorderId)
{
    if (!m_list.TakeReorderDoneMsg(reorderId)) return;
    const Json::Value record = m_list.GetRecord(reorderId);
    Json::Value payload(Json::objectValue);
    payload[L"ReorderId"] = reorderId;
    payload[L"State"] = 6;
    payload[L"VAccountInfo"] = At(record, { L"VAccountInfo" });
    payload[L"SmartOrderId"] = ReadText(At(record, { L"SmartOrderId" }));
    payload[L"OrderId"] = ReadText(At(LastAttemptOf(record), { L"OrderId" }));
    PostJsonMsgMove(ReorderStateMsg, std::move(payload));
    LogText(0, L"追单结束,ID:" + reorderId);
}

// Falls back to the plug-in's own log id when the account manager or the account cannot be found,
// so the line is still written.
std::int32_t GetAccountLogId(const Json::Value& eAccountId)
{
    const auto accounts = Kernel::GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    const auto account = accounts ? accounts->GetEntityAccount(eAccountId) : Utility::Handle<Interface::EntityAccountI>();
    return account ? account->GetLogID() : PlugInLogId;
}

void LogText(int level, const std::wstring& text)
{
    const auto log = LogService();
    if (!log) return;
    // Any level other than 1 or 2 gets the third prefix. The service receives the same LogLevel in
    // all cases, so the prefix alone tells the levels apart.
    const wchar_t* prefix = level == 1 ? L"警告|" : level == 2 ? L"错误|" : L"常规|";
    log->WriteLog(PlugInLogId, LogLevel, PlainTag, PlugInModule, prefix + text, std::wstring());
}

void LogAccountLine(const Json::Value& eAccountId, const std::wstring& text, const std::wstring& extra)
{
    // Checked first to spare the account lookup when there is no log to write to.
    if (!LogService()) return;
    LogTaggedLine(GetAccountLogId(eAccountId), ReorderLogTag, text, extra);
}

void LogTaggedLine(std::int32_t id, int tag, const std::wstring& text, const std::wstring& extra)
{
    if (const auto log = LogService()) log->WriteLog(id, LogLevel, tag, PlugInModule, text, extra);
}

void AddTraceNode(int node)
{
    if (const auto log = LogService()) log->AddOrderTraceNode(11, 0, node);
}

}  // namespace Veko::AutoOrder
