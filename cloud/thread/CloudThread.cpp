/*
 * Runs the queued HTTP requests side by side on one libcurl multi handle. Run waits for an event,
 * takes the pending requests and passes them to Transfers, where Start turns each into an easy
 * handle and Drive performs them until none is left, taking in new requests on the way. Transfers
 * keeps what each running handle needs in m_running, keyed by that handle. Finish is the one way
 * out of that map and reports through CloudSvc::ProceedResult; a request that cannot be started is
 * reported by Start itself and never enters the map.
 */
#include "thread/CloudThread.h"

#include <curl/curl.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <system_error>

#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/winuser.h"
#include "thread/CloudResult.h"

namespace zrcloud {
namespace {

using Veko::Interface::CloudRequest;

// The longest single wait on the sockets; Wake cuts it short.
constexpr int kWaitMs = 1000;

// What one running transfer keeps: the request's own values, its body and the answer so far.
struct Transfer {
    std::wstring uuid;
    int msgId { 0 };
    int hwnd { 0 };
    std::string url;
    // libcurl does not copy the post body or the header list, so both have to live here until the
    // easy handle is gone.
    std::string body;
    std::string answer;
    bool overflow { false };
    curl_slist* headers { nullptr };

    ~Transfer() { curl_slist_free_all(headers); }
};

std::size_t Append(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    if (!transfer || !data) return CURL_WRITEFUNC_ERROR;
    const std::size_t bytes = size * count;
    // Checked before appending, so the answer never grows past the cap. Exactly 16777216 bytes
    // still pass; one more ends the transfer with libcurl's write error.
    if (transfer->answer.size() + bytes > MaxAnswerBytes) {
        transfer->overflow = true;
        return CURL_WRITEFUNC_ERROR;
    }
    transfer->answer.append(data, bytes);
    return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const int hwnd = static_cast<Transfer*>(user)->hwnd;
    if (hwnd != 0) ::PostMessageW(HWND(static_cast<std::uint32_t>(hwnd)), WM_CLOUD_HTTP_PROGRESS, 1, 0);
    // Any value but 0, apart from libcurl's own continue code, would abort the transfer.
    return 0;
}

// The header lines in the member names' order, each "name:value" in the ANSI code page.
curl_slist* HeaderLines(const Json::Value& headers)
{
    curl_slist* lines = nullptr;
    if (!headers.isObject()) return lines;
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        // A value that is not text leaves "name:", which libcurl takes as an order not to send
        // that header.
        const std::wstring value = it->isString() ? it->asString() : std::wstring();
        const std::string line = platform::WideToAnsi(it.name() + L":" + value);
        // On failure curl_slist_append returns null and leaves the old list intact, so lines keeps
        // its value and can still be freed.
        if (curl_slist* more = curl_slist_append(lines, line.c_str())) lines = more;
    }
    return lines;
}

class Transfers {
public:
    Transfers(CURLM* multi, const std::string& caFile) : m_multi(multi), m_caFile(caFile) {}

    void Start(const CloudRequest& request);
    // Runs every transfer to its end, answering each as it finishes, and starts at once the
    // requests that `more` gives while they run.
    void Drive(const std::function<std::vector<CloudRequest>()>& more);
    // Answers what is still running with `code` and lets it go.
    void Abandon(int code);

private:
    void Finish(CURL* easy, int code);
    void ReadDone();

    CURLM* m_multi;
    // A reference, so the string has to outlive this object; Run passes the thread's own member.
    const std::string& m_caFile;
    std::map<CURL*, std::unique_ptr<Transfer>> m_running;
};

void Transfers::Start(const CloudRequest& request)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->uuid = request.uuid;
    transfer->msgId = request.msgId;
    transfer->hwnd = request.hwnd;
    transfer->url = request.url;
    transfer->body = request.body;
    CURL* easy = curl_easy_init();
    if (!easy) {
        CloudSvc::ProceedResult(transfer->uuid, transfer->msgId, transfer->hwnd, {}, CURLE_FAILED_INIT);
        return;
    }
    // Stays valid after the unique_ptr moves into m_running, since the Transfer itself does not
    // move. The callbacks and the body pointer rely on that.
    Transfer* t = transfer.get();
    curl_easy_setopt(easy, CURLOPT_URL, t->url.c_str());
    // Every request begins as a POST with its body; the method branches below change what differs.
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->body.c_str());
    // With an explicit size, a body containing zero bytes is sent whole instead of ending at the
    // first one.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, long(t->body.size()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t);
    // Keeps libcurl from using signals for time-outs, which do not work reliably with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, TransferSeconds);
    // Covers the whole transfer, connecting included, so the two limits do not add up to 60
    // seconds.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, TransferSeconds);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // TLS 1.0 and 1.1 are broken; 1.2 is the floor.
    curl_easy_setopt(easy, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    // The key exchange on the curves with fast arithmetic first: a system configuration that puts
    // P-384 first costs every handshake milliseconds of generic bignum work.
    curl_easy_setopt(easy, CURLOPT_SSL_EC_CURVES, "X25519:P-256:P-384:P-521");
    if (!m_caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, m_caFile.c_str());
    if (request.reportProgress) {
        // libcurl calls the progress function only while NOPROGRESS is 0.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, Progress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, t);
    }
    const int method = request.method;
    if (method >= 1 && method <= 5) {
        curl_easy_setopt(easy, CURLOPT_VERBOSE, 0L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate, br");
        curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
        curl_easy_setopt(easy, CURLOPT_TCP_KEEPIDLE, 120L);
        curl_easy_setopt(easy, CURLOPT_TCP_KEEPINTVL, 60L);
        // Turns a status of 400 or more into result 22 without a body. A method outside 1 to 5
        // goes out as a plain POST without this option, so a 404 then counts as a success and its
        // body is delivered.
        curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    }
    if (method == 1) {
        curl_easy_setopt(easy, CURLOPT_HEADER, 0L);
    } else if (method >= 2 && method <= 5) {
        t->headers = HeaderLines(request.headers);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
        if (method == 3) curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // Turns the request back from POST to GET, so the body set above is not sent.
        if (method == 2) curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        // Changes the verb only: the request remains a POST inside libcurl and so sends its body.
        if (method == 4) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
        if (method == 5) {
            // Needed along with the verb: POST 0 drops the body, which CUSTOMREQUEST alone would
            // leave in place.
            curl_easy_setopt(easy, CURLOPT_POST, 0L);
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
        }
    }
    if (curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
        // The easy handle goes first because it still points into the Transfer, which is freed on
        // return.
        curl_easy_cleanup(easy);
        CloudSvc::ProceedResult(t->uuid, t->msgId, t->hwnd, {}, CURLE_FAILED_INIT);
        return;
    }
    m_running[easy] = std::move(transfer);
}

void Transfers::Finish(CURL* easy, int code)
{
    const auto it = m_running.find(easy);
    // Together with the erase below this gives one answer per transfer: a handle that has already
    // left the map is ignored.
    if (it == m_running.end()) return;
    const std::unique_ptr<Transfer> transfer = std::move(it->second);
    m_running.erase(it);
    // libcurl wants a handle removed from the multi handle before its cleanup. The local
    // unique_ptr keeps body, headers and answer alive through both calls and the report.
    curl_multi_remove_handle(m_multi, easy);
    curl_easy_cleanup(easy);
    // A capped answer is no answer: the centre gets nothing of it either.
    if (transfer->overflow) transfer->answer.clear();
    CloudSvc::ProceedResult(transfer->uuid, transfer->msgId, transfer->hwnd, transfer->answer, code);
}

void Transfers::ReadDone()
{
    int left = 0;
    // Handle and result are read as arguments before Finish runs, because the message is no longer
    // valid once its handle has been removed.
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left))
        if (message->msg == CURLMSG_DONE) Finish(message->easy_handle, int(message->data.result));
}

void Transfers::Drive(const std::function<std::vector<CloudRequest>()>& more)
{
    while (!m_running.empty()) {
        int running = 0;
        CURLMcode code = curl_multi_perform(m_multi, &running);
        ReadDone();
        const std::vector<CloudRequest> added = more();
        for (const CloudRequest& request : added) Start(request);
        // New transfers are performed at once, before any wait, and a further look is taken for
        // more requests.
        if (!added.empty()) continue;
        // ReadDone may have ended the last transfer, and waiting with nothing running would only
        // delay the return to the event wait.
        if (m_running.empty()) return;
        // Skipped when curl_multi_perform has failed, so that error reaches the check below.
        if (code == CURLM_OK) code = curl_multi_poll(m_multi, nullptr, 0, kWaitMs, nullptr);
        if (code != CURLM_OK) {
            Abandon(CURLE_RECV_ERROR);
            return;
        }
    }
}

// Finish erases the entry it is given, so the loop takes the new first entry each time until the
// map is empty.
void Transfers::Abandon(int code)
{
    while (!m_running.empty()) Finish(m_running.begin()->first, code);
}

}  // namespace

CloudThread::CloudThread(Veko::Interface::CloudServiceI& service, std::string caFile)
    : m_service(service), m_caFile(std::move(caFile))
{
}

std::string CloudThread::InstalledAuthority()
{
    const std::string path = platform::WideToUtf8(platform::JoinPath(platform::GetCfgFolder(), L"CloudCA.pem"));
    std::error_code error;
    // With the error_code overload, a path that cannot be examined counts as no file instead of
    // throwing.
    return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

void CloudThread::Wake()
{
    // Held during the wake-up so that Run cannot clean up the multi handle in the middle of it.
    // Before Run has published the handle and after it has withdrawn it, the call does nothing.
    std::lock_guard guard(m_multiLock);
    if (m_multi) curl_multi_wakeup(m_multi);
}

bool CloudThread::Run(Veko::Matrix::ThreadEvents& events, int)
{
    CURLM* multi = curl_multi_init();
    if (!multi) return false;
    {
        std::lock_guard guard(m_multiLock);
        m_multi = multi;
    }
    Transfers transfers(multi, m_caFile);
    const auto take = [this] { return m_service.TakePendingRequests(); };
    // Drive returns only when nothing is running, so a stop is noticed here, between batches.
    while (events.WaitAny() != Veko::Matrix::ThreadEvents::Fired::Stop) {
        for (const CloudRequest& request : take()) transfers.Start(request);
        transfers.Drive(take);
    }
    transfers.Abandon(CURLE_ABORTED_BY_CALLBACK);
    {
        std::lock_guard guard(m_multiLock);
        // Withdrawn under the lock before the cleanup below, so a later Wake finds null and not a
        // freed handle.
        m_multi = nullptr;
    }
    curl_multi_cleanup(multi);
    return true;
}

}  // namespace zrcloud
