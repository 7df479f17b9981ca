// Session: the common base of the quote and push-message sessions. It keeps the session state
// (0-7, with fixed texts) and posts every change as message 40001, holds the session's JSON
// records, runs the tick, connect and reconnect timers of the time service, turns connection
// events into hooks and errors, decides on reconnection after a failure, and sends requests
// through a connection's request table.
//
// Threads: connection events arrive on the socket threads, timer messages on the normal
// centre's workers, the interface on any thread. The state lock guards the five JSON records;
// the timer lock the three timer ids; state, close reason, retry count, retry limit and both
// flags are atomics. Nothing is posted or logged while the state lock is held. The failure
// lock makes each decision after a failed or dropped connection whole: the two connections
// may fail on two socket threads at once, and a decision taken while the other one was still
// up must not land after the decision that saw both down. A connection's report that it is up
// (on the connect thread) is decided under it too, or its "half connected" could land after the
// decision of that same connection's close. It is taken before the subclass's connection lock
// and never while the state lock is held.
//
// Life: the constructor registers for the timer message and starts the tick timer; the owner
// calls Dispose before it lets the session go, which stops the timers and leaves the centre
// (the centre holds the session while it is registered).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quotecom/net/veko_connect.h"
#include "quotecom/session/request_table.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/component/SessionI.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"
#include "sdk/kernel/MsgRecycleI.h"

namespace Veko::QuoteCom {

// Close reasons the reconnection logic tells apart.
enum CloseReason : int {
    CloseByLogout = 1,
    CloseRemainingHalf = 2,
    CloseAfterError = 4,
    CloseByConnectTimer = 5,
    CloseByConnectionCheck = 6,
};

// The state's text; empty outside 0-7.
std::wstring SessionStateText(int state);

class Session : public virtual Veko::Interface::SessionI,
                public virtual ConnectionObserver,
                public virtual Veko::Kernel::MsgHandler,
                public virtual Veko::Interface::MsgRecycleI {
public:
    using ConnectionHandle = Veko::Utility::Handle<VekoConnect>;

    explicit Session(const Json::Value& sessionInfo = Json::Value());
    ~Session() override;

    // Stops the three timers and leaves the message centre.
    void Dispose();

    // Own virtual operations, in slot order.
    virtual void Connect();
    // Records the reason; the subclass closes its connections.
    virtual void CloseConnections(int reason);
    virtual bool AreConnectionsUp();
    virtual bool AreConnectionsDown();
    virtual void OnConnectionCheck();
    virtual void OnConnectTimer();
    virtual void OnTickTimer();
    virtual void OnReconnectTimer();
    virtual void PostNotice(const std::wstring& text);
    virtual void OnError(const Json::Value& error);
    virtual void OnDisconnected(const ConnectionHandle& connection);
    // Nothing without an error object; "ErrMsg" absent gives error 3 with "SocketError".
    virtual void OnConnectFailed(const Json::Value* error);
    virtual void OnLoginAccepted(const Json::Value& answer);
    virtual void OnConnected(const ConnectionHandle& connection);
    void OnPacket(const ConnectionHandle& connection, const std::uint8_t* bytes, std::size_t length) override;
    void OnConnectionEvent(const ConnectionHandle& connection, int event, const Json::Value& details) override;

    // SessionI, the part both sessions share.
    Json::Value GetSessionInfo() override;
    int GetStatus() override { return m_status.load(); }
    int GetCloseReason() override { return m_closeReason.load(); }
    Json::Value GetSessionID() override;
    void SetHighSpeedMode(bool on) override;
    void SetFlag(bool enableRelogin) override { m_relogin = enableRelogin; }
    void SetInfoValue(const std::wstring& key, const Json::Value& value) override;
    // Copies without any "Password": the session reads its own records directly.
    Json::Value GetInfoValue(const std::wstring& selector) override;
    bool Login(const Json::Value& settings, const Json::Value& unused = Json::Value()) override;
    void Logout(const Json::Value& options) override;
    bool UnsubscribeAll() override;
    bool Subscribe(const StockList& stocks) override;
    bool Unsubscribe(const StockList& stocks) override;
    bool RequestNameTables(const Json::Value& options) override;
    bool RequestNameTableStatus(const Json::Value& options) override;
    bool CheckNameTable(std::int32_t marketId, const Json::Value& options) override;
    Json::Value RequestDynData(const StockList& stocks, const Json::Value& options) override;
    Json::Value RequestDynDataJson(const Json::Value& request) override;
    bool RequestHistory(const DataKey& key, const Json::Value& options) override;
    void Reconnect(const Json::Value& options) override;
    bool CallFunction(const Json::Value& function, const Json::Value& parameters, const Json::Value& options) override;

    // The timer message; other messages are ignored.
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    // Frees the records of message 40001.
    void Recycle(std::uint32_t msgId, void* data) override;

    void SetStatus(int state);
    void SetLastError(int code, const std::wstring& text);
    void StartConnectTimer();
    // The connect timer becomes a one-shot timer of the login deadline: a login the server
    // never answers (silent, or trickling bytes) then fails as a timed-out connect does.
    void StartLoginDeadline();
    void StopConnectTimer();
    void StopTickTimer();
    void StopReconnectTimer();
    // A one-shot timer of at least 1 ms; a timer still held is stopped first.
    void ArmReconnectTimer(int ms);
    bool CanRetry();

    // Sends through the connection's request table; "Sync" waits up to "Timeout" ms.
    bool SendRequest(std::int32_t requestId, std::uint8_t packetType, std::int32_t templateId,
                     std::vector<std::uint8_t> body, const Json::Value& options, AnswerHolder* holder,
                     const ConnectionHandle& connection);
    bool WaitRequest(RequestTable& table, std::int32_t requestId, const std::shared_ptr<RequestEvent>& event,
                     std::uint32_t timeoutMs);

    void SetCloseReason(int reason) { m_closeReason = reason; }
    bool Relogin() const { return m_relogin.load(); }
    int RetryCount() const { return m_retryCount.load(); }
    void SetRetryCount(int count) { m_retryCount = count; }
    void SetRetrySettings(int limit, bool noLimit)
    {
        m_retryLimit = limit;
        m_noRetryLimit = noLimit;
    }

protected:
    // "ReconnectInterval" of "Server.ini" [Option], read at each failure.
    virtual int ReconnectInterval();
    std::wstring SessionType();
    void Log(const std::wstring& text);

    Json::Value m_userData;
    Json::Value m_server;
    Veko::Utility::RecMutex m_stateLock;

private:
    void DecideAfterFailure(int reason);
    Json::Value CreateTimer(const Json::Value& options);
    void StopTimer(Json::Value& id);

    Json::Value m_statusInfo;
    Json::Value m_sessionId;
    Json::Value m_sessionInfo;

    Json::Value m_connectTimer;
    Json::Value m_tickTimer;
    Json::Value m_reconnectTimer;
    Veko::Utility::RecMutex m_timerLock;
    Veko::Utility::RecMutex m_failureLock;

    std::atomic<int> m_status { 0 };
    std::atomic<int> m_closeReason { 0 };
    std::atomic<int> m_retryCount { 0 };
    std::atomic<int> m_retryLimit { 0 };
    std::atomic<bool> m_relogin { false };
    std::atomic<bool> m_noRetryLimit { false };
};

}  // namespace Veko::QuoteCom
