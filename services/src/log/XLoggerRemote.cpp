/*
 * Ships log records to the quote server instead of a disk file. The write methods stamp a record
 * in the caller's thread and queue it; UploadLoop takes records out one by one and hands each to
 * SendRecord. A failed send sets m_paused, which OnHPMsg clears, and the unsent record waits in
 * UploadLoop's local variable. Open must set the key texts before the upload thread starts, since
 * that thread reads them without a lock. Close ends the loop and joins the thread.
 */
#include "log/XLoggerRemote.h"

#include <openssl/decoder.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

#include "platform/codec.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "sdk/codec/base64.h"
#include "sdk/codec/rsa.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionI.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::Log {

namespace {

constexpr int kSystemLog = 1000;
constexpr unsigned char kReportLevel = 40;
constexpr int kUploadTimeoutMs = 5000;
constexpr auto kPauseCheck = std::chrono::milliseconds(1000);
// Close looks at the queue four times with a pause between looks, so it sleeps three times: 15 ms
// at most.
constexpr int kCloseChecks = 4;
constexpr auto kCloseCheckPause = std::chrono::milliseconds(5);
constexpr std::size_t kKeyBytes = 16;

// Just a leading '/' makes the setting absolute; an empty setting is joined to the program folder
// like a relative one.
std::wstring KeyFilePath(const Json::Value& configuration)
{
    const std::wstring configured = JsonGetWString(configuration, L"PublicKey", L"../cfg/vktrade.dat");
    if (!configured.empty() && configured.front() == L'/') return configured;
    // A relative path is the installation's, never the current folder's.
    return platform::JoinPath(platform::GetProgramFolder(), configured);
}

using PublicKey = std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)>;

// A PEM PKCS#1 ("RSA PUBLIC KEY") public key; empty when the text holds none.
PublicKey ReadRsaPublicKey(const std::string& pem)
{
    EVP_PKEY* key = nullptr;
    std::unique_ptr<OSSL_DECODER_CTX, void (*)(OSSL_DECODER_CTX*)> decoder(
        OSSL_DECODER_CTX_new_for_pkey(&key, "PEM", "type-specific", "RSA", EVP_PKEY_PUBLIC_KEY, nullptr, nullptr),
        OSSL_DECODER_CTX_free);
    if (!decoder) return PublicKey(nullptr, EVP_PKEY_free);
    // The decoder advances both the pointer and the length as it reads, so it gets local copies.
    const auto* data = reinterpret_cast<const unsigned char*>(pem.data());
    std::size_t length = pem.size();
    if (OSSL_DECODER_from_data(decoder.get(), &data, &length) != 1) {
        EVP_PKEY_free(key);
        key = nullptr;
    }
    return PublicKey(key, EVP_PKEY_free);
}

}  // namespace

// Drops a CR only when an LF follows at once: "A\r\nB" becomes "A\nB", a lone CR stays, and
// "A\r\r\nB" keeps its first CR.
std::string ReadKeyFileText(const std::wstring& path)
{
    std::ifstream in(platform::WideToUtf8(path), std::ios::binary);
    if (!in) return {};
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i)
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) text.push_back(raw[i]);
    return text;
}

XLoggerRemote::XLoggerRemote(const Json::Value& configuration)
    : XLogger(configuration),
      m_keyFile(KeyFilePath(configuration)),
      m_sendRetry(JsonGetInt(configuration, L"SendRetryNbr", 3))
{
}

XLoggerRemote::~XLoggerRemote()
{
    // The thread must be joined before any member goes: the pause lock and condition it uses are
    // destroyed before m_uploader, and destroying a joinable std::thread terminates the process.
    XLoggerRemote::Close();
    m_sweeper = Veko::Utility::Handle<Sweeper>();
}

void XLoggerRemote::Report(const std::wstring& text)
{
    // Goes through the log service, not this logger's own queue, so a failing upload can still be
    // reported; without the service the text is dropped.
    const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">();
    if (log) log->WriteLog(kSystemLog, kReportLevel, 1, L"XLoggerRemote", L"常规|" + text, L"");
}

int XLoggerRemote::Open()
{
    const std::string content = ReadKeyFileText(m_keyFile);
    if (content.empty()) {
        Report(platform::FormatW(L"读公钥文件出错, LogID:%d, File:%s", static_cast<int>(Id()), m_keyFile.c_str()));
        return -1;
    }
    // The version is the CRC-32 of the text after CR LF folding, in decimal, so copies of a key
    // file that differ just in CR LF versus LF share one version. The text 123456789 would give
    // 3421780262.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(content.data()),
                            static_cast<uInt>(content.size()));
    m_keyVersion = std::to_wstring(static_cast<std::uint32_t>(crc));

    // Starts from a copy of the current key, so whatever else LogCipherKey holds is kept while the
    // first 16 key bytes are replaced.
    LogCipherKey cipher = CipherKey();
    std::string wrapped;
    if (RAND_bytes(cipher.key.data(), static_cast<int>(kKeyBytes)) == 1) {
        const PublicKey key = ReadRsaPublicKey(content);
        if (key) wrapped = Veko::Utility::RsaEncryptBlock(key.get(), std::string(cipher.key.begin(), cipher.key.begin() + kKeyBytes), 0);
    }
    // One check covers three failures: no random bytes, no readable public key, or an encryption
    // that yields nothing. The cipher key is not yet stored and no thread has started.
    if (wrapped.empty()) {
        Report(platform::FormatW(L"RSA公钥加密出错, LogID:%d", static_cast<int>(Id())));
        return -2;
    }
    SetCipherKey(cipher);
    m_encryptedKey = Veko::Utility::Base64EncodeW(reinterpret_cast<const unsigned char*>(wrapped.data()),
                                                  static_cast<int>(wrapped.size()));

    if (!(GetFlags() & LogSync)) m_uploader = std::thread([this] { UploadLoop(); });
    m_sweeper = new Sweeper(this);
    m_msgHandler->AddHPMsg(Veko::Interface::MsgSessionStatus);
    return 0;
}

void XLoggerRemote::Write(unsigned char level, int tag, const std::wstring& module, const std::wstring& text,
                          const std::wstring& extra)
{
    if (m_remoteClosed.load()) return;
    Enqueue(MakeRecord(level, tag, module, text, extra));
}

void XLoggerRemote::WriteMade(unsigned char level, int tag, const std::wstring& module,
                              std::function<void(std::wstring& text, std::wstring& extra)> make)
{
    if (m_remoteClosed.load()) return;
    // The number, time and thread id are taken here, in the caller's thread; only the making of
    // the text is left for later.
    LogRecord record = MakeRecord(level, tag, module, std::wstring(), std::wstring());
    record.make = std::move(make);
    Enqueue(std::move(record));
}

void XLoggerRemote::WriteParts(unsigned char level, int tag, const std::wstring& module,
                               Interface::LogLineParts&& parts)
{
    // Checked before JoinerOf, so a closed logger does no work on the parts.
    if (m_remoteClosed.load()) return;
    WriteMade(level, tag, module, JoinerOf(std::move(parts)));
}

void XLoggerRemote::Enqueue(LogRecord&& record)
{
    // Nothing drains the queue with Sync on or while paused: a writer must never wait for it.
    if (Queue().TryPush(std::move(record))) return;
    // fetch_add returns the count before this drop, so the first drop alone is reported; later
    // ones just raise the count.
    if (m_dropped.fetch_add(1) == 0) Report(platform::FormatW(L"远程日志队列已满, 丢弃新记录, LogID:%d", static_cast<int>(Id())));
}

void XLoggerRemote::Close()
{
    if (m_remoteClosed.load()) return;
    // With Sync no upload thread was started, so there is nothing to stop.
    if (GetFlags() & LogSync) return;
    for (int check = 0; check < kCloseChecks && Queue().Count() > 0; ++check)
        if (check + 1 < kCloseChecks) std::this_thread::sleep_for(kCloseCheckPause);
    Queue().Stop();
    // Set before the notify, so a paused upload thread that wakes finds its wait condition true
    // and leaves the loop.
    m_remoteClosed = true;
    m_pauseWake.notify_all();
    if (m_uploader.joinable()) m_uploader.join();
}

void XLoggerRemote::OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&)
{
    if (msgId != Veko::Interface::MsgSessionStatus || !data) return;
    if (static_cast<const Veko::Interface::SessionStatusRecord*>(data)->newState != 5) return;
    {
        // Clearing the flag under the lock keeps the change from falling between the waiter's test
        // and its sleep, where the notify would be lost.
        std::lock_guard<std::mutex> guard(m_pauseLock);
        m_paused = 0;
    }
    m_pauseWake.notify_all();
}

void XLoggerRemote::WaitWhilePaused()
{
    std::unique_lock<std::mutex> guard(m_pauseLock);
    // May also return after 1000 ms with the pause still on; UploadLoop tests the flag again and
    // comes back here.
    m_pauseWake.wait_for(guard, kPauseCheck, [this] { return m_paused.load() == 0 || m_remoteClosed.load(); });
}

void XLoggerRemote::UploadLoop()
{
    LogRecord record;
    bool pending = false;
    while (!m_remoteClosed.load()) {
        if (m_paused.load()) {
            WaitWhilePaused();
            continue;
        }
        // After a failed send, pending stays true, so the loop skips the queue and sends the same
        // record again, which keeps the order. Resolve thus runs once per record, on this thread,
        // however often it is sent.
        if (!pending) {
            if (!Queue().TakeOne(record)) return;
            record.Resolve();
            pending = true;
        }
        if (SendRecord(record)) {
            pending = false;
            continue;
        }
        m_paused = 1;
    }
}

bool XLoggerRemote::SendRecord(const LogRecord& record)
{
    // Built once per call, so all attempts below send the same bytes; a new call after a pause
    // serialises the record again.
    std::string body = record.Serialize();
    if (GetFlags() & LogEncrypt) body = EncryptLogBody(body, CipherKey());
    Json::Value request(Json::objectValue);
    request[L"Function"] = L"UploadRemoteLog";
    request[L"Option"][L"Sync"] = true;
    request[L"Option"][L"Timeout"] = kUploadTimeoutMs;
    request[L"LogID"] = Id();
    request[L"Content"] =
        Veko::Utility::Base64EncodeW(reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size()));
    request[L"EncryptedKey"] = m_encryptedKey;
    request[L"PublicKeyVer"] = m_keyVersion;

    const auto sessions = Veko::Kernel::GetNamedService<Veko::Interface::SessionMgrI, L"QuoteSessionMgr">();
    if (!sessions) return false;
    const auto session = sessions->GetDefaultSession();
    // Null both when there is no default session and when the session does not offer Do2I. This
    // return and the one above make no attempt and post no message; the caller just pauses.
    auto* target = dynamic_cast<Veko::Interface::Do2I*>(session.get());
    if (!target) return false;

    // A retry setting of 0 or below still gives one attempt; 3 means three attempts in all, not
    // three after the first.
    const int attempts = std::max(m_sendRetry, 1);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const Json::Value answer = target->Do(request);
        if (JsonGetBool(answer, L"Result", false)) return true;
        Report(platform::FormatW(L"上传远程日志出错，错误码: %d", JsonGetInt(answer, L"ErrCode", 0)));
    }
    // The id itself is stored in the pointer value, so a receiver must convert it back and never
    // dereference it; there is no memory to recycle.
    PostHPMsg(MsgRemoteLogUploadFailed, reinterpret_cast<void*>(static_cast<std::uintptr_t>(Id())), nullptr,
              Veko::Utility::Handle<Veko::Interface::MsgRecycleI>());
    return false;
}

}  // namespace Veko::Log
