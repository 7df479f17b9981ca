#include "TraderApiObject.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "FrontSocket.h"
#include "ReplaceHostFile.h"
#include "TerminalInfo.h"

namespace Veko::TraderApi {

namespace {

// The relay and application texts keep at most this many leading bytes of the host's.
constexpr std::size_t kRelayTextLength = 32;

void CopyLeading(char* out, const char* text, std::size_t length)
{
    const std::size_t copied = ::strnlen(text, length);
    std::memcpy(out, text, copied);
    out[copied] = '\0';
}

}  // namespace

TraderApiObject::TraderApiObject()
{
    CollectMacAddress(m_macText);
}

TraderApiObject::~TraderApiObject()
{
    // A link attached without a connection thread.
    CloseSocket(m_socket.exchange(-1));
    // Tasks nobody answered: queued after the local task thread ended, or never started.
    for (LocalTask* task = m_localTaskQueue; task;) {
        LocalTask* next = task->Next;
        std::free(task);
        task = next;
    }
}

const char* TraderApiObject::GetSMCertAddr() { return nullptr; }

void TraderApiObject::Init()
{
    ReadReplacementFronts();
    std::lock_guard guard(m_threadLock);
    if (m_socketThread.started || m_localTaskThread.started) return;
    StartThread(m_socketThread, &TraderApiObject::SocketThread);
    m_socketThreadStarted.store(m_socketThread.started, std::memory_order_release);
    StartThread(m_localTaskThread, &TraderApiObject::LocalTaskThread);
}

void TraderApiObject::ReadReplacementFronts()
{
    const std::string folder = ProgramFolder();
    if (folder.empty()) return;
    const std::vector<std::string> hosts = ReadReplacementHosts(folder + "/replacehost.ini");
    if (hosts.empty()) return;
    {
        std::lock_guard guard(m_frontLock);
        m_fronts = {};
    }
    for (std::string host : hosts) RegisterFront(host.data());
}

void TraderApiObject::StartThread(ThreadSlot& slot, int (TraderApiObject::*body)())
{
    m_references.fetch_add(1, std::memory_order_relaxed);
    try {
        slot.thread = std::thread(&TraderApiObject::RunThread, this, &slot, body);
        slot.started = true;
    } catch (const std::system_error&) {
        m_references.fetch_sub(1, std::memory_order_relaxed);
    }
}

void TraderApiObject::RunThread(TraderApiObject* self, ThreadSlot* slot, int (TraderApiObject::*body)())
{
    (self->*body)();
    {
        std::lock_guard guard(self->m_threadLock);
        slot->finished = true;
    }
    self->m_threadsChanged.notify_all();
    self->DropReference();
}

void TraderApiObject::DropReference()
{
    if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void TraderApiObject::Release()
{
    AddLocalTask(kStopTaskCode, 0, nullptr, 0);
    {
        std::lock_guard guard(m_stopLock);
        m_stopFlag.store(1, std::memory_order_release);
    }
    m_stopChanged.notify_all();
    // Also without a stop task (no block for it) the local task thread wakes and sees the flag.
    m_taskEvent.Set();

    // A thread of ours that calls Release from a callback cannot be waited for: it ends, and
    // frees the object, once the callback returns.
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::thread> ended;
    {
        std::unique_lock guard(m_threadLock);
        auto done = [&](const ThreadSlot& slot) {
            return !slot.started || slot.finished || slot.thread.get_id() == caller;
        };
        m_threadsChanged.wait_for(guard, m_releaseWait, [&] { return done(m_socketThread) && done(m_localTaskThread); });
        for (ThreadSlot* slot : { &m_socketThread, &m_localTaskThread }) {
            if (!slot->started || !slot->thread.joinable()) continue;
            if (slot->finished && slot->thread.get_id() != caller)
                ended.push_back(std::move(slot->thread));
            else
                slot->thread.detach();
        }
    }
    for (std::thread& thread : ended) thread.join();
    DropReference();
}

int TraderApiObject::Join()
{
    // The host's wait holds a reference, so that a Release on another thread frees the object
    // only after this returns.
    m_references.fetch_add(1, std::memory_order_relaxed);
    {
        std::unique_lock guard(m_threadLock);
        m_threadsChanged.wait(guard, [this] { return !m_socketThread.started || m_socketThread.finished; });
    }
    DropReference();
    return 0;
}

bool TraderApiObject::WaitForStop(std::chrono::milliseconds timeout)
{
    std::unique_lock guard(m_stopLock);
    return m_stopChanged.wait_for(guard, timeout, [this] { return Stopping(); });
}

const char* TraderApiObject::GetTradingDay()
{
    // A copy per calling thread: the connection thread rewrites the object's own at each login.
    thread_local char tradingDay[sizeof(LoginTexts::TradingDay)];
    std::lock_guard guard(m_loginLock);
    std::memcpy(tradingDay, m_loginTexts.TradingDay, sizeof(tradingDay));
    return tradingDay;
}

void TraderApiObject::RegisterFront(char* pszFrontAddress)
{
    const FrontAddress entry = ParseFrontAddress(pszFrontAddress);
    if (entry.IsFree()) return;
    std::lock_guard guard(m_frontLock);
    const auto free = std::find_if(m_fronts.begin(), m_fronts.end(), [](const FrontAddress& f) { return f.IsFree(); });
    if (free != m_fronts.end()) *free = entry;
}

void TraderApiObject::RegisterNameServer(char* pszNsAddress) { RegisterFront(pszNsAddress); }

void TraderApiObject::RegisterFensUserInfo(CThostFtdcFensUserInfoField*) {}

void TraderApiObject::RegisterSpi(CThostFtdcTraderSpi* pSpi) { m_spi.store(pSpi, std::memory_order_release); }

void TraderApiObject::SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) { m_privateResume = nResumeType; }

void TraderApiObject::SubscribePublicTopic(THOST_TE_RESUME_TYPE nResumeType) { m_publicResume = nResumeType; }

FrontTable TraderApiObject::Fronts() const
{
    std::lock_guard guard(m_frontLock);
    return m_fronts;
}

void TraderApiObject::ClearRelay()
{
    m_relaySystemInfoLength = 0;
    std::memset(m_relaySystemInfo, 0, sizeof(m_relaySystemInfo));
    std::memset(m_relayPublicIP, 0, sizeof(m_relayPublicIP));
    std::memset(m_appID, 0, sizeof(m_appID));
}

int TraderApiObject::RegisterUserSystemInfo(CThostFtdcUserSystemInfoField* pUserSystemInfo)
{
    ClearRelay();
    if (!pUserSystemInfo) return 0;
    const int length = pUserSystemInfo->ClientSystemInfoLen;
    if (length < 1 || length > kRelayInfoLimit) return 0;
    CopyLeading(m_appID, pUserSystemInfo->ClientAppID, kRelayTextLength);
    TrimText(m_appID);
    CopyLeading(m_relayPublicIP, pUserSystemInfo->ClientPublicIP, kRelayTextLength);
    TrimText(m_relayPublicIP);
    m_relaySystemInfoLength = length;
    std::memcpy(m_relaySystemInfo, pUserSystemInfo->ClientSystemInfo, static_cast<std::size_t>(length));
    return 0;
}

int TraderApiObject::ReqAuthenticate(CThostFtdcReqAuthenticateField* pReqAuthenticate, int nRequestID)
{
    ClearRelay();
    if (pReqAuthenticate) {
        CopyLeading(m_appID, pReqAuthenticate->AppID, kRelayTextLength);
        TrimText(m_appID);
    }
    return QueueRequest(3001, nRequestID, pReqAuthenticate);
}

int TraderApiObject::AddLocalTask(int code, int requestId, const void* data, int length)
{
    auto* task = static_cast<LocalTask*>(std::calloc(1, sizeof(LocalTask)));
    if (!task) return 0;
    task->Code = code;
    task->RequestID = requestId;
    task->Next = nullptr;
    if (data && length > 0) std::memcpy(task->Payload, data, std::min(static_cast<std::size_t>(length), kLocalPayloadRoom));
    // Signalled under the lock: once it is released, the local task thread may answer the task
    // and a callback may release the object, which this thread must not touch any more.
    std::lock_guard guard(m_taskLock);
    if (m_localTaskTail)
        m_localTaskTail->Next = task;
    else
        m_localTaskQueue = task;
    m_localTaskTail = task;
    m_taskEvent.Set();
    return 1;
}

int TraderApiObject::LocalTaskThread()
{
    for (;;) {
        m_taskEvent.Wait();
        LocalTask* batch = nullptr;
        {
            std::lock_guard guard(m_taskLock);
            batch = m_localTaskQueue;
            m_localTaskQueue = m_localTaskTail = nullptr;
        }
        bool stop = false;
        while (batch) {
            LocalTask* next = batch->Next;
            if (batch->Code == kStopTaskCode)
                stop = true;
            else if (CThostFtdcTraderSpi* spi = Spi())
                AnswerLocalTask(*spi, *batch);
            std::free(batch);
            batch = next;
        }
        if (stop || Stopping()) return 0;
    }
}

void TraderApiObject::SetLoginField(const CThostFtdcReqUserLoginField& login, int requestId)
{
    CThostFtdcReqUserLoginField saved = login;
    std::memcpy(saved.BrokerID, &requestId, sizeof(requestId));
    std::lock_guard guard(m_loginLock);
    m_savedLogin = saved;
}

void TraderApiObject::ZeroLoginField()
{
    std::lock_guard guard(m_loginLock);
    m_savedLogin = {};
}

void TraderApiObject::GetLoginField(CThostFtdcReqUserLoginField* login)
{
    if (!login) return;
    std::lock_guard guard(m_loginLock);
    *login = m_savedLogin;
}

int TraderApiObject::LoginFieldRequestId(const CThostFtdcReqUserLoginField& login)
{
    int requestId = 0;
    std::memcpy(&requestId, login.BrokerID, sizeof(requestId));
    return requestId;
}

void TraderApiObject::SetLoginTexts(const LoginTexts& texts)
{
    std::lock_guard guard(m_loginLock);
    m_loginTexts = texts;
}

LoginTexts TraderApiObject::CurrentLoginTexts() const
{
    std::lock_guard guard(m_loginLock);
    return m_loginTexts;
}

}  // namespace Veko::TraderApi
