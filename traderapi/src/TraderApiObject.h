// The API object behind CThostFtdcTraderApi: the registered fronts and the host's
// registrations, the connection thread and the local task thread, and the queue of local
// tasks that the second answers.
//
// Threads and locks:
// - Host threads call the published methods. RegisterSpi, the fronts, the topics and the relay
//   fields are meant to be set before Init; the fronts are guarded by m_frontLock all the same,
//   since Init may rewrite them, and the callback object is an atomic pointer.
// - The connection thread (SocketThread) and the local task thread (LocalTaskThread) call the
//   host's callbacks; neither holds a lock of this object while it does.
// - m_taskLock guards the task queue; m_taskEvent wakes the local task thread and is set
//   under m_taskLock (lock order: m_taskLock, then the event's own).
// - m_loginLock guards the pending login and the texts of the last login answer: both are
//   copied in and out whole.
// - m_threadLock guards the thread slots; m_stopLock pairs with m_stopFlag for waits.
// - m_sendLock keeps each frame whole on the wire: host threads (SendRequest) and the heartbeat
//   of the connection thread write under it. It also guards the link key and the frame encoder,
//   and the connection thread takes the socket back under it before closing it, so that no
//   sender writes to a number the system may have handed to another socket.
// - The tick source, the start front's draw and the payload sink are set before Init.
// Lifetime: the host holds one reference and each running thread one. Release gives up on a
// thread that has not ended within its wait and leaves it running; whoever drops the last
// reference frees the object.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "AnswerFields.h"
#include "FrontAddress.h"
#include "FrontFrames.h"
#include "RequestRecords.h"
#include "LocalTask.h"
#include "TaskEvent.h"
#include "ThostFtdcTraderApi.h"

namespace Veko::TraderApi {

inline constexpr char kApiVersion[] = "v6.6.2_P11_SM_20230713 14:52:04";
inline constexpr std::chrono::milliseconds kReleaseWait { 10000 };
inline constexpr int kRelayInfoLimit = 273;

inline constexpr std::chrono::milliseconds kHeartbeatInterval { 45000 };

// Disconnection reasons given to OnFrontDisconnected.
inline constexpr int kReasonReadFailed = 4097;
inline constexpr int kReasonHeartbeatFailed = 4098;
inline constexpr int kReasonBadFrame = 8195;

// Where the connection thread hands decoded payloads: by default the object's own ProcessData
// and ProcessNotify. Called on the connection thread only.
class PayloadSink {
public:
    // An answer payload ("A" or "P" records); 0 gives up the front in use.
    virtual int OnAnswer(const char* payload, bool lastFront) = 0;
    // One push record ("B", "F", "M", "O", "S" or "T").
    virtual void OnPush(const char* record) = 0;

protected:
    ~PayloadSink() = default;
};

// A monotonic clock in milliseconds.
using TickSource = std::function<std::uint64_t()>;
// The start front among `count` usable fronts.
using StartFrontDraw = std::function<int(int count)>;

// The texts of the last successful login answer.
struct LoginTexts {
    char TradingDay[16] {};
    char UserID[16] {};
    char InvestorName[16] {};
    char InvestorID[16] {};
};

class TraderApiObject : public CThostFtdcTraderApi {
public:
    TraderApiObject();
    TraderApiObject(const TraderApiObject&) = delete;
    TraderApiObject& operator=(const TraderApiObject&) = delete;

    const char* GetSMCertAddr() override;
    void Release() override;
    void Init() override;
    int Join() override;
    const char* GetTradingDay() override;
    void RegisterFront(char* pszFrontAddress) override;
    void RegisterNameServer(char* pszNsAddress) override;
    void RegisterFensUserInfo(CThostFtdcFensUserInfoField* pFensUserInfo) override;
    void RegisterSpi(CThostFtdcTraderSpi* pSpi) override;
    void SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) override;
    void SubscribePublicTopic(THOST_TE_RESUME_TYPE nResumeType) override;
    int ReqAuthenticate(CThostFtdcReqAuthenticateField *pReqAuthenticate, int nRequestID) override;
    int RegisterUserSystemInfo(CThostFtdcUserSystemInfoField *pUserSystemInfo) override;
    int SubmitUserSystemInfo(CThostFtdcUserSystemInfoField *pUserSystemInfo) override;
    int ReqUserLogin(CThostFtdcReqUserLoginField *pReqUserLogin, int nRequestID) override;
    int ReqUserLogout(CThostFtdcUserLogoutField *pUserLogout, int nRequestID) override;
    int ReqUserPasswordUpdate(CThostFtdcUserPasswordUpdateField *pUserPasswordUpdate, int nRequestID) override;
    int ReqTradingAccountPasswordUpdate(CThostFtdcTradingAccountPasswordUpdateField *pTradingAccountPasswordUpdate, int nRequestID) override;
    int ReqUserAuthMethod(CThostFtdcReqUserAuthMethodField *pReqUserAuthMethod, int nRequestID) override;
    int ReqGenUserCaptcha(CThostFtdcReqGenUserCaptchaField *pReqGenUserCaptcha, int nRequestID) override;
    int ReqGenUserText(CThostFtdcReqGenUserTextField *pReqGenUserText, int nRequestID) override;
    int ReqUserLoginWithCaptcha(CThostFtdcReqUserLoginWithCaptchaField *pReqUserLoginWithCaptcha, int nRequestID) override;
    int ReqUserLoginWithText(CThostFtdcReqUserLoginWithTextField *pReqUserLoginWithText, int nRequestID) override;
    int ReqUserLoginWithOTP(CThostFtdcReqUserLoginWithOTPField *pReqUserLoginWithOTP, int nRequestID) override;
    int ReqOrderInsert(CThostFtdcInputOrderField *pInputOrder, int nRequestID) override;
    int ReqParkedOrderInsert(CThostFtdcParkedOrderField *pParkedOrder, int nRequestID) override;
    int ReqParkedOrderAction(CThostFtdcParkedOrderActionField *pParkedOrderAction, int nRequestID) override;
    int ReqOrderAction(CThostFtdcInputOrderActionField *pInputOrderAction, int nRequestID) override;
    int ReqQryMaxOrderVolume(CThostFtdcQryMaxOrderVolumeField *pQryMaxOrderVolume, int nRequestID) override;
    int ReqSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField *pSettlementInfoConfirm, int nRequestID) override;
    int ReqRemoveParkedOrder(CThostFtdcRemoveParkedOrderField *pRemoveParkedOrder, int nRequestID) override;
    int ReqRemoveParkedOrderAction(CThostFtdcRemoveParkedOrderActionField *pRemoveParkedOrderAction, int nRequestID) override;
    int ReqExecOrderInsert(CThostFtdcInputExecOrderField *pInputExecOrder, int nRequestID) override;
    int ReqExecOrderAction(CThostFtdcInputExecOrderActionField *pInputExecOrderAction, int nRequestID) override;
    int ReqForQuoteInsert(CThostFtdcInputForQuoteField *pInputForQuote, int nRequestID) override;
    int ReqQuoteInsert(CThostFtdcInputQuoteField *pInputQuote, int nRequestID) override;
    int ReqQuoteAction(CThostFtdcInputQuoteActionField *pInputQuoteAction, int nRequestID) override;
    int ReqBatchOrderAction(CThostFtdcInputBatchOrderActionField *pInputBatchOrderAction, int nRequestID) override;
    int ReqOptionSelfCloseInsert(CThostFtdcInputOptionSelfCloseField *pInputOptionSelfClose, int nRequestID) override;
    int ReqOptionSelfCloseAction(CThostFtdcInputOptionSelfCloseActionField *pInputOptionSelfCloseAction, int nRequestID) override;
    int ReqCombActionInsert(CThostFtdcInputCombActionField *pInputCombAction, int nRequestID) override;
    int ReqQryOrder(CThostFtdcQryOrderField *pQryOrder, int nRequestID) override;
    int ReqQryTrade(CThostFtdcQryTradeField *pQryTrade, int nRequestID) override;
    int ReqQryInvestorPosition(CThostFtdcQryInvestorPositionField *pQryInvestorPosition, int nRequestID) override;
    int ReqQryTradingAccount(CThostFtdcQryTradingAccountField *pQryTradingAccount, int nRequestID) override;
    int ReqQryInvestor(CThostFtdcQryInvestorField *pQryInvestor, int nRequestID) override;
    int ReqQryTradingCode(CThostFtdcQryTradingCodeField *pQryTradingCode, int nRequestID) override;
    int ReqQryInstrumentMarginRate(CThostFtdcQryInstrumentMarginRateField *pQryInstrumentMarginRate, int nRequestID) override;
    int ReqQryInstrumentCommissionRate(CThostFtdcQryInstrumentCommissionRateField *pQryInstrumentCommissionRate, int nRequestID) override;
    int ReqQryExchange(CThostFtdcQryExchangeField *pQryExchange, int nRequestID) override;
    int ReqQryProduct(CThostFtdcQryProductField *pQryProduct, int nRequestID) override;
    int ReqQryInstrument(CThostFtdcQryInstrumentField *pQryInstrument, int nRequestID) override;
    int ReqQryDepthMarketData(CThostFtdcQryDepthMarketDataField *pQryDepthMarketData, int nRequestID) override;
    int ReqQrySettlementInfo(CThostFtdcQrySettlementInfoField *pQrySettlementInfo, int nRequestID) override;
    int ReqQryTransferBank(CThostFtdcQryTransferBankField *pQryTransferBank, int nRequestID) override;
    int ReqQryInvestorPositionDetail(CThostFtdcQryInvestorPositionDetailField *pQryInvestorPositionDetail, int nRequestID) override;
    int ReqQryNotice(CThostFtdcQryNoticeField *pQryNotice, int nRequestID) override;
    int ReqQrySettlementInfoConfirm(CThostFtdcQrySettlementInfoConfirmField *pQrySettlementInfoConfirm, int nRequestID) override;
    int ReqQryInvestorPositionCombineDetail(CThostFtdcQryInvestorPositionCombineDetailField *pQryInvestorPositionCombineDetail, int nRequestID) override;
    int ReqQryCFMMCTradingAccountKey(CThostFtdcQryCFMMCTradingAccountKeyField *pQryCFMMCTradingAccountKey, int nRequestID) override;
    int ReqQryEWarrantOffset(CThostFtdcQryEWarrantOffsetField *pQryEWarrantOffset, int nRequestID) override;
    int ReqQryInvestorProductGroupMargin(CThostFtdcQryInvestorProductGroupMarginField *pQryInvestorProductGroupMargin, int nRequestID) override;
    int ReqQryExchangeMarginRate(CThostFtdcQryExchangeMarginRateField *pQryExchangeMarginRate, int nRequestID) override;
    int ReqQryExchangeMarginRateAdjust(CThostFtdcQryExchangeMarginRateAdjustField *pQryExchangeMarginRateAdjust, int nRequestID) override;
    int ReqQryExchangeRate(CThostFtdcQryExchangeRateField *pQryExchangeRate, int nRequestID) override;
    int ReqQrySecAgentACIDMap(CThostFtdcQrySecAgentACIDMapField *pQrySecAgentACIDMap, int nRequestID) override;
    int ReqQryProductExchRate(CThostFtdcQryProductExchRateField *pQryProductExchRate, int nRequestID) override;
    int ReqQryProductGroup(CThostFtdcQryProductGroupField *pQryProductGroup, int nRequestID) override;
    int ReqQryMMInstrumentCommissionRate(CThostFtdcQryMMInstrumentCommissionRateField *pQryMMInstrumentCommissionRate, int nRequestID) override;
    int ReqQryMMOptionInstrCommRate(CThostFtdcQryMMOptionInstrCommRateField *pQryMMOptionInstrCommRate, int nRequestID) override;
    int ReqQryInstrumentOrderCommRate(CThostFtdcQryInstrumentOrderCommRateField *pQryInstrumentOrderCommRate, int nRequestID) override;
    int ReqQrySecAgentTradingAccount(CThostFtdcQryTradingAccountField *pQryTradingAccount, int nRequestID) override;
    int ReqQrySecAgentCheckMode(CThostFtdcQrySecAgentCheckModeField *pQrySecAgentCheckMode, int nRequestID) override;
    int ReqQrySecAgentTradeInfo(CThostFtdcQrySecAgentTradeInfoField *pQrySecAgentTradeInfo, int nRequestID) override;
    int ReqQryOptionInstrTradeCost(CThostFtdcQryOptionInstrTradeCostField *pQryOptionInstrTradeCost, int nRequestID) override;
    int ReqQryOptionInstrCommRate(CThostFtdcQryOptionInstrCommRateField *pQryOptionInstrCommRate, int nRequestID) override;
    int ReqQryExecOrder(CThostFtdcQryExecOrderField *pQryExecOrder, int nRequestID) override;
    int ReqQryForQuote(CThostFtdcQryForQuoteField *pQryForQuote, int nRequestID) override;
    int ReqQryQuote(CThostFtdcQryQuoteField *pQryQuote, int nRequestID) override;
    int ReqQryOptionSelfClose(CThostFtdcQryOptionSelfCloseField *pQryOptionSelfClose, int nRequestID) override;
    int ReqQryInvestUnit(CThostFtdcQryInvestUnitField *pQryInvestUnit, int nRequestID) override;
    int ReqQryCombInstrumentGuard(CThostFtdcQryCombInstrumentGuardField *pQryCombInstrumentGuard, int nRequestID) override;
    int ReqQryCombAction(CThostFtdcQryCombActionField *pQryCombAction, int nRequestID) override;
    int ReqQryTransferSerial(CThostFtdcQryTransferSerialField *pQryTransferSerial, int nRequestID) override;
    int ReqQryAccountregister(CThostFtdcQryAccountregisterField *pQryAccountregister, int nRequestID) override;
    int ReqQryContractBank(CThostFtdcQryContractBankField *pQryContractBank, int nRequestID) override;
    int ReqQryParkedOrder(CThostFtdcQryParkedOrderField *pQryParkedOrder, int nRequestID) override;
    int ReqQryParkedOrderAction(CThostFtdcQryParkedOrderActionField *pQryParkedOrderAction, int nRequestID) override;
    int ReqQryTradingNotice(CThostFtdcQryTradingNoticeField *pQryTradingNotice, int nRequestID) override;
    int ReqQryBrokerTradingParams(CThostFtdcQryBrokerTradingParamsField *pQryBrokerTradingParams, int nRequestID) override;
    int ReqQryBrokerTradingAlgos(CThostFtdcQryBrokerTradingAlgosField *pQryBrokerTradingAlgos, int nRequestID) override;
    int ReqQueryCFMMCTradingAccountToken(CThostFtdcQueryCFMMCTradingAccountTokenField *pQueryCFMMCTradingAccountToken, int nRequestID) override;
    int ReqFromBankToFutureByFuture(CThostFtdcReqTransferField *pReqTransfer, int nRequestID) override;
    int ReqFromFutureToBankByFuture(CThostFtdcReqTransferField *pReqTransfer, int nRequestID) override;
    int ReqQueryBankAccountMoneyByFuture(CThostFtdcReqQueryAccountField *pReqQueryAccount, int nRequestID) override;
    int ReqQryClassifiedInstrument(CThostFtdcQryClassifiedInstrumentField *pQryClassifiedInstrument, int nRequestID) override;
    int ReqQryCombPromotionParam(CThostFtdcQryCombPromotionParamField *pQryCombPromotionParam, int nRequestID) override;
    int ReqUserLoginSM(CThostFtdcReqUserLoginSMField *pReqUserLoginSM, int nRequestID) override;
    int ReqQryRiskSettleInvstPosition(CThostFtdcQryRiskSettleInvstPositionField *pQryRiskSettleInvstPosition, int nRequestID) override;
    int ReqQryRiskSettleProductStatus(CThostFtdcQryRiskSettleProductStatusField *pQryRiskSettleProductStatus, int nRequestID) override;

    // Queues a task with a copy of at most kLocalPayloadRoom bytes of `data` (none when null or
    // empty); 1 when queued, 0 when no block could be had.
    int AddLocalTask(int code, int requestId, const void* data, int length);

    // The thread bodies, started by Init.
    int SocketThread();
    int LocalTaskThread();

    // Frames and sends one record text: 0 sent, -1 not (no connection thread, no link, or the
    // send failed). The command is part of the text.
    int SendRequest(int command, const char* text, int length);
    // Frames `text` into `frameBuffer` (kFrameBufferSize bytes) through `compressBuffer`
    // (kTextRoom bytes) and sends it whole; false without a link, for a text that no frame
    // carries, or when the send fails (the link is then shut down, and the connection thread
    // reports it).
    bool SendDes(unsigned char* compressBuffer, unsigned char* frameBuffer, const char* text, int length);
    // Decodes one frame given from its flag byte on, of payload length `length`, under the
    // link key, into `output` (kTextRoom + 1 bytes, zero-ended) through `work` (kTextRoom bytes);
    // `textLength`, when given, gets the text's length.
    bool ProcessDes(char* output, unsigned char* work, const unsigned char* frame, int length, int* textLength = nullptr);
    // The readers of answers and pushes: 1 goes on, 0 gives up the front in use.
    int ProcessData(const char* payload, bool lastFront);
    void ProcessNotify(const char* record);

    // Seams, set before Init: the clock of the heartbeat, the start front's draw, the sink.
    void SetTickSource(TickSource source) { m_tickSource = std::move(source); }
    void SetStartFrontDraw(StartFrontDraw draw) { m_startFrontDraw = std::move(draw); }
    void SetPayloadSink(PayloadSink* sink) { m_payloadSink = sink; }
    // Tests and benchmarks: makes `socket` the link, keyed by the 15 characters of `keyText`,
    // as a handshake would; the object closes it. False when the key is refused.
    bool AttachLink(int socket, const char* keyText);

    // The pending login, its request id in the first four bytes of BrokerID.
    void SetLoginField(const CThostFtdcReqUserLoginField& login, int requestId);
    void ZeroLoginField();
    void GetLoginField(CThostFtdcReqUserLoginField* login);
    static int LoginFieldRequestId(const CThostFtdcReqUserLoginField& login);

    void SetLoginTexts(const LoginTexts& texts);
    LoginTexts CurrentLoginTexts() const;

    FrontTable Fronts() const;
    const char* MacText() const { return m_macText; }
    CThostFtdcTraderSpi* Spi() const { return m_spi.load(std::memory_order_acquire); }
    THOST_TE_RESUME_TYPE PrivateResume() const { return m_privateResume; }
    THOST_TE_RESUME_TYPE PublicResume() const { return m_publicResume; }
    int RelaySystemInfoLength() const { return m_relaySystemInfoLength; }
    const unsigned char* RelaySystemInfo() const { return m_relaySystemInfo; }
    const char* RelayPublicIP() const { return m_relayPublicIP; }
    const char* AppID() const { return m_appID; }

    bool Stopping() const { return m_stopFlag.load(std::memory_order_acquire) != 0; }
    // Waits until StopFlag is set or `timeout` passes; true when it is set.
    bool WaitForStop(std::chrono::milliseconds timeout);

    // Tests: how long Release waits for the threads to end.
    void SetReleaseWait(std::chrono::milliseconds wait) { m_releaseWait = wait; }

protected:
    ~TraderApiObject() override;

private:
    struct Connection;

    struct ThreadSlot {
        std::thread thread;
        bool started { false };
        bool finished { false };
    };

    template <class Record>
    int QueueRequest(int code, int requestId, const Record* record);
    void AnswerLocalTask(CThostFtdcTraderSpi& spi, const LocalTask& task);
    void ReadReplacementFronts();
    void ClearRelay();
    void StartThread(ThreadSlot& slot, int (TraderApiObject::*body)());
    static void RunThread(TraderApiObject* self, ThreadSlot* slot, int (TraderApiObject::*body)());
    void DropReference();

    // Answer and push readers (AnswerReaders.cpp); the login's 0 gives up the front.
    int OnLoginResult(const AnswerHead& head, AnswerFields& fields, bool lastFront);
    void OnQueryOrderResult(const AnswerHead& head, AnswerFields& fields);
    void OnQueryTradeResult(const AnswerHead& head, AnswerFields& fields);
    void OnQueryAccountResult(const AnswerHead& head, AnswerFields& fields);
    void OnQueryPositionResult(const AnswerHead& head, AnswerFields& fields);
    void OnOrderInsertResult(const AnswerHead& head, AnswerFields& fields);
    void OnOrderActionResult(const AnswerHead& head, AnswerFields& fields);
    void OnQueryExchangeResult(const AnswerHead& head, AnswerFields& fields);
    void OnQueryMarginRateResult(const AnswerHead& head, AnswerFields& fields);
    void OnQueryExchangeMarginRateResult(const AnswerHead& head, AnswerFields& fields);
    void OnQueryOptionsMarginRateResult(const AnswerHead& head, AnswerFields& fields);
    void OnLogoutResult(const AnswerHead& head, AnswerFields& fields);
    void OnModifyTradePasswordResult(const AnswerHead& head, AnswerFields& fields);
    void OnModifyFundPasswordResult(const AnswerHead& head, AnswerFields& fields);
    void OnQuerySettlementResult(const AnswerHead& head, AnswerFields& fields);
    void OnQueryContractResult(const AnswerHead& head, AnswerFields& fields);
    void OnQueryFilteredContractResult(const AnswerHead& head, AnswerFields& fields);
    void OnQueryCommissionRateResult(const AnswerHead& head, AnswerFields& fields);
    void OnQueryOptionsCommissionRateResult(const AnswerHead& head, AnswerFields& fields);
    void OnQueryQuoteResult(const AnswerHead& head, AnswerFields& fields);
    void OnQueryPositionDetailResult(const AnswerHead& head, AnswerFields& fields);
    void OnQueryCombinePositionDetailResult(const AnswerHead& head, AnswerFields& fields);
    void OnQueryMaxResult(const AnswerHead& head, AnswerFields& fields);
    void OnQueryTradeParamsResult(const AnswerHead& head, AnswerFields& fields);
    void OnQueryComboPromotion(const AnswerHead& head, AnswerFields& fields);
    void OnReqAuthenticate(const AnswerHead& head, AnswerFields& fields);
    void OnOrderPush(const char* record);
    void OnTradePush(const char* record);
    void OnStatusPush(const char* record);
    void OnNoticePush(const char* record);
    void OnActionFailurePush(const char* record);
    void OnTransferPush(const char* record);

    // Request records (RequestMethods.cpp).
    int SendRecord(int command, const RequestText& text);
    int SendInvestorQuery(int command, int requestId, const char* investor, const char* exchange, const char* instrument);
    FieldText LoggedInUser() const;

    // The connection thread (SocketThread.cpp).
    std::uint64_t Tick() const;
    int DrawStartFront(int count) const;
    void Connect(Connection& link);
    bool Handshake(Connection& link, int socket);
    void Publish(Connection& link, int socket);
    void Serve(Connection& link);
    bool TakeFrames(Connection& link);
    bool Dispatch(Connection& link, const char* text, int length);
    bool SendHeartbeat();
    // Takes the socket back from the senders and closes it.
    void DropLink(Connection& link);
    void Disconnect(Connection& link, int reason);

    std::atomic<std::int32_t> m_stopFlag { 0 };
    std::atomic<int> m_socket { -1 };
    std::atomic<CThostFtdcTraderSpi*> m_spi { nullptr };
    THOST_TE_RESUME_TYPE m_privateResume { THOST_TERT_RESTART };
    THOST_TE_RESUME_TYPE m_publicResume { THOST_TERT_RESTART };
    char m_macText[24] {};
    char m_loginErrorText[128] {};
    int m_relaySystemInfoLength { 0 };
    unsigned char m_relaySystemInfo[kRelayInfoLimit] {};
    char m_relayPublicIP[40] {};
    char m_appID[35] {};

    mutable std::mutex m_frontLock;
    FrontTable m_fronts {};

    mutable std::mutex m_loginLock;
    CThostFtdcReqUserLoginField m_savedLogin {};
    LoginTexts m_loginTexts {};

    std::mutex m_taskLock;
    LocalTask* m_localTaskQueue { nullptr };
    LocalTask* m_localTaskTail { nullptr };
    TaskEvent m_taskEvent;

    std::mutex m_stopLock;
    std::condition_variable m_stopChanged;

    std::mutex m_threadLock;
    std::condition_variable m_threadsChanged;
    ThreadSlot m_socketThread;
    ThreadSlot m_localTaskThread;
    std::atomic<int> m_references { 1 };
    std::chrono::milliseconds m_releaseWait { kReleaseWait };
    std::atomic<bool> m_socketThreadStarted { false };

    std::mutex m_sendLock;
    LinkKey m_linkKey {};
    std::unique_ptr<FrameEncoder> m_encoder { std::make_unique<FrameEncoder>() };

    std::mutex m_decodeLock;
    std::unique_ptr<FrameDecoder> m_decoder { std::make_unique<FrameDecoder>() };

    TickSource m_tickSource;
    StartFrontDraw m_startFrontDraw;
    PayloadSink* m_payloadSink { nullptr };
};

// A null record is queued as a zero-filled one; -2 when no task block could be had.
template <class Record>
int TraderApiObject::QueueRequest(int code, int requestId, const Record* record)
{
    static_assert(sizeof(Record) <= kLocalPayloadRoom, "a queued request record must fit a task block");
    return AddLocalTask(code, requestId, record, record ? static_cast<int>(sizeof(Record)) : 0) ? 0 : -2;
}

}  // namespace Veko::TraderApi
