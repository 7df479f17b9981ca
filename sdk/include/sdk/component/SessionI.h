// A quote or push-message session, as the session manager "Veko.Platform.Service.QuoteSessionMgr"
// hands it out. Sessions report failures in their results and in the status information
// ("ErrCode", "ErrMsg" of GetSessionInfo); none raises to the caller. Any thread may call any
// operation.
//
// The slot order is shared by every library: never reorder. Other components know some slots
// under other names; they are the same slots:
//   GetDisconnectReason -> GetCloseReason
//   GetSessionKind      -> GetCloseReason (1 CloseByLogout, 4 CloseAfterError)
//   GetConfig           -> GetSessionID
//   SetEnableRelogin    -> SetFlag
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/core/Shared.h"
#include "sdk/json/value.h"
#include "sdk/quote/DataKey.h"
#include "sdk/quote/STKPTR.h"

namespace Veko::Interface {

// High-performance message of every state change; its data is a SessionStatusRecord.
inline constexpr std::uint32_t MsgSessionStatus = 40001;
// Normal-centre messages of a session.
inline constexpr std::uint32_t MsgSessionNotice = 10000106;  // the notice text
inline constexpr std::uint32_t MsgSessionError = 10000107;   // {"ErrorCode", "ErrorDescription"}
// The answer to a request that reports back by message: {"ReqType", "ErrorCode", "ErrorDescription"}.
inline constexpr std::uint32_t MsgQuoteRequestResult = 10000886;

// The data of MsgSessionStatus, freed by the posting session's recycler.
struct SessionStatusRecord {
    Json::Value sessionId;
    std::wstring sessionType;
    std::int32_t oldState { 0 };
    std::int32_t newState { 0 };
};

class SessionI : public virtual Utility::Shared {
public:
    using StockList = std::vector<STKPTR>;

    // The status information: "StatusCode", "StatusDesc", "ErrCode", "ErrMsg".
    virtual Json::Value GetSessionInfo() = 0;
    // 0 "已断线" to 7 "重连中"; only 5 "活动" is ready for requests.
    virtual int GetStatus() = 0;
    virtual int GetCloseReason() = 0;
    // The session's UUID text.
    virtual Json::Value GetSessionID() = 0;
    virtual void SetHighSpeedMode(bool on) = 0;
    // Relogin after a lost connection.
    virtual void SetFlag(bool enableRelogin) = 0;
    virtual void SetInfoValue(const std::wstring& key, const Json::Value& value) = 0;
    // "Server", "UserData" or "SessionInfo" (exact case); null for anything else.
    virtual Json::Value GetInfoValue(const std::wstring& selector) = 0;
    // The second argument is kept for callers that pass one; sessions ignore it.
    virtual bool Login(const Json::Value& settings, const Json::Value& unused = Json::Value()) = 0;
    virtual void Logout(const Json::Value& options) = 0;
    virtual bool UnsubscribeAll() = 0;
    virtual bool Subscribe(const StockList& stocks) = 0;
    virtual bool Unsubscribe(const StockList& stocks) = 0;
    virtual bool RequestNameTables(const Json::Value& options) = 0;
    virtual bool RequestNameTableStatus(const Json::Value& options) = 0;
    virtual bool CheckNameTable(std::int32_t marketId, const Json::Value& options) = 0;
    // {"Result", "TaskID"}.
    virtual Json::Value RequestDynData(const StockList& stocks, const Json::Value& options) = 0;
    virtual Json::Value RequestDynDataJson(const Json::Value& request) = 0;
    // Options: "Count", "BeginDate", "BeginTime", "EndDate", "EndTime", "Direct", "StartPos",
    // "FullRequest", "Offset"; null asks for the key's default history.
    virtual bool RequestHistory(const DataKey& key, const Json::Value& options) = 0;
    // Optional new "RetryConnectTimes", "RetryConnectNoLimit", "EnableRelogin".
    virtual void Reconnect(const Json::Value& options) = 0;
    // A named data function of the session: the name as a JSON text, its parameters, and the
    // request options ("Sync", "Timeout").
    virtual bool CallFunction(const Json::Value& function, const Json::Value& parameters,
                              const Json::Value& options) = 0;
    virtual Json::Value Reserved21() { return Json::Value(); }
};

}  // namespace Veko::Interface
