// QuoteSession: the session with one quote server over two connections. The main connection
// ("Port") carries the password login and every request that expects an answer; the push
// connection ("PushPort") the token login, the subscriptions and the pushed quotes. It logs
// in on both, dispatches every received packet to its decoder and request, and offers the
// requests, the data functions and the named session functions of `Do`.
//
// Threads: the interface runs on its callers' threads, `OnConnected` and `OnPacket` on the
// connection threads, the timer handlers on the normal centre's workers. The connection lock
// (recursive) guards both connection handles and is held by every operation that reads or
// replaces them; it comes before the session's state lock wherever both are held. A
// synchronous request keeps the connection lock while it waits, so `OnPacket` never takes it
// (it tells the connections apart by the identities kept in two atomics); only the login
// follow-ups it calls do.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "quotecom/qsession/file_download_queue.h"
#include "quotecom/qsession/quote_decoders.h"
#include "quotecom/quote/quote_connect.h"
#include "quotecom/session/session.h"
#include "quotecom/tasks/net_task.h"
#include "sdk/component/Do2I.h"

namespace Veko::QuoteCom {

// Error codes a quote session records besides those of the base.
enum QuoteSessionError : int {
    ErrConnectTimeout = 2,
    ErrRequestTimeout = 5,
    ErrBadConnection = 7,
    ErrNoDataService = 8,
    ErrUnknownFunction = 9,
    ErrDownloadLost = 10,
    // A text that would forge fields of a request body ("|").
    ErrForgedField = 17,
};

class QuoteSession : public Session, public virtual Veko::Interface::Do2I {
public:
    using QuoteHandle = Veko::Utility::Handle<QuoteConnect>;

    QuoteSession();
    ~QuoteSession() override;

    // Configuration and login.
    bool Login(const Json::Value& settings, const Json::Value& unused = Json::Value()) override;
    void Logout(const Json::Value& options) override;
    void SetHighSpeedMode(bool on) override;
    void Connect() override;
    void CloseConnections(int reason) override;
    bool AreConnectionsUp() override;
    bool AreConnectionsDown() override;
    void OnConnected(const ConnectionHandle& connection) override;
    void OnLoginAccepted(const Json::Value& answer) override;
    void OnConnectTimer() override;
    void OnTickTimer() override;
    void OnPacket(const ConnectionHandle& connection, const std::uint8_t* bytes, std::size_t length) override;
    void SendLogin();
    void SendTokenLogin();
    void StoreLoginAnswer(const Json::Value& answer);
    void Activate();

    // For the login code: a step object posted as 10000886 on the normal centre (a copy is
    // queued); nothing without the centre.
    static void PostLoginStep(const Json::Value& step);
    // A value at a "jpath://" address of the shared data tree; nothing without a container.
    static void SetJPathValue(const std::wstring& address, const Json::Value& value);
    static void SetJPathValue(const std::wstring& address, int value);

    // Requests.
    bool UnsubscribeAll() override;
    bool Subscribe(const StockList& stocks) override;
    bool Unsubscribe(const StockList& stocks) override;
    bool RequestNameTables(const Json::Value& options) override;
    bool RequestNameTableStatus(const Json::Value& options) override;
    bool CheckNameTable(std::int32_t marketId, const Json::Value& options) override;
    Json::Value RequestDynData(const StockList& stocks, const Json::Value& options) override;
    Json::Value RequestDynDataJson(const Json::Value& request) override;
    bool RequestHistory(const DataKey& key, const Json::Value& options) override;

    // Functions.
    bool CallFunction(const Json::Value& function, const Json::Value& parameters, const Json::Value& options) override;
    Json::Value Do(const Json::Value& input) override;
    bool DownloadFile(const std::wstring& fileName, const std::wstring& folder, bool publicFile);

    // For the download worker and the tests.
    QuoteHandle MainConnection();
    QuoteHandle PushConnection();
    NetTaskTable& Tasks() { return m_tasks; }
    FileDownloadQueue& Downloads() { return m_downloads; }
    void SetDecoders(const QuoteAnswerDecoders& decoders) { m_decoders = decoders; }

private:
    enum class Side { Main, Push, Neither };

    Side SideOf(const VekoConnect* connection) const;
    QuoteHandle NewConnection(const char* logTag, const wchar_t* portKey);
    QuoteHandle DetachConnection(QuoteHandle& connection, std::atomic<const VekoConnect*>& identity);
    static void CloseDetached(const QuoteHandle& connection);
    // The connection when it exists and is Ready; empty otherwise.
    QuoteHandle ReadyMain();
    QuoteHandle ReadyPush();
    bool SendSubscriptions(const std::vector<std::string>& bodies);
    bool SendToMain(std::uint8_t packetType, std::int32_t templateId, const std::string& body,
                    const Json::Value& options);
    bool StartTask(const std::wstring& kind, const Json::Value& request, std::vector<std::string> bodies,
                   std::wstring* taskId);
    void RecordForged(const wchar_t* field);
    void DispatchAnswer(const ConnectionHandle& connection, Side side, const std::uint8_t* bytes,
                        std::size_t length, int packetType, int pendingType, std::int32_t requestId);
    Json::Value UploadRemoteLog(const Json::Value& input);
    bool ChangePassword(const Json::Value& input);

    Veko::Utility::RecMutex m_connectionLock;
    QuoteHandle m_push;
    QuoteHandle m_main;
    std::atomic<const VekoConnect*> m_pushIdentity { nullptr };
    std::atomic<const VekoConnect*> m_mainIdentity { nullptr };
    // Set by the first of the two connections that finds both up: both may report ready at
    // once, and a second login would make the server drop the first login's token.
    std::atomic<bool> m_loginSent { false };
    NetTaskTable m_tasks;
    FileDownloadQueue m_downloads;
    QuoteAnswerDecoders m_decoders;
};

}  // namespace Veko::QuoteCom
