#include "news/CURLMulti.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/codec.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"
#include "shell/WindowPosts.h"

namespace zrfunc {
namespace {

constexpr const char CURLPragmaLine[] = "Pragma: no - cache";
constexpr int CURLPollMs = 1000;
constexpr auto CURLCallAgainPause = std::chrono::milliseconds(10);
// The name libcurl gives the uploaded file, whatever its path.
constexpr const char CURLUploadFileName[] = "MyConfig.zip";

void CURLGlobalInit()
{
    // Once per process, before any worker makes a handle: libcurl's global set-up is not
    // safe to run on two threads at once.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::size_t CURLWriteAnswer(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* record = static_cast<CURLRequest*>(user);
    const std::size_t bytes = size * count;
    if (record->answerTooLong) return 0;
    if (bytes > CURLRequest::AnswerLimit - record->answer.size()) {
        // Anything but the full count ends the transfer; the receiver gets no part of it.
        record->answerTooLong = true;
        std::string().swap(record->answer);
        return 0;
    }
    record->answer.append(data, bytes);
    return bytes;
}

void CURLAppendLine(curl_slist*& list, const std::string& line)
{
    if (curl_slist* longer = curl_slist_append(list, line.c_str())) list = longer;
}

const char* CURLContentTypeLine(bool formFlag)
{
    return formFlag ? "Content-Type: application/x-www-form-urlencoded" : "Content-Type: application/json;charset=UTF-8";
}

void CURLAppendHead(curl_slist*& list, const Json::Value& head)
{
    for (const std::wstring& line : CURLHeadLines(head)) CURLAppendLine(list, platform::WideToAnsi(line));
}

bool CURLHeadTextAllowed(const std::wstring& text, bool name)
{
    if (name && text.empty()) return false;
    return text.find_first_of(name ? L"\r\n:" : L"\r\n") == std::wstring::npos;
}

std::wstring CURLMemberText(const Json::Value& value)
{
    if (value.isObject() || value.isArray()) return value.toFastString();
    return value.asString();
}

bool CURLReadableFile(const std::string& path)
{
    return !path.empty() && ::access(path.c_str(), R_OK) == 0;
}

}  // namespace

std::vector<std::wstring> CURLHeadLines(const Json::Value& head)
{
    std::vector<std::wstring> lines;
    if (!head.isObject()) return lines;
    for (const std::wstring& name : head.getMemberNames()) {
        const std::wstring text = CURLMemberText(head[name]);
        if (!CURLHeadTextAllowed(name, true) || !CURLHeadTextAllowed(text, false)) continue;
        lines.push_back(name + L":" + text);
    }
    return lines;
}

std::wstring CURLBodyText(const Json::Value& param)
{
    return param.isString() ? param.asString() : param.toFastString();
}

CURLMulti::CURLMulti()
{
    CURLGlobalInit();
    m_multi = curl_multi_init();
}

CURLMulti::~CURLMulti() { TearDown(); }

CURLRequest* CURLMulti::Prepare(const std::string& url, curl_slist* headers)
{
    auto record = std::make_unique<CURLRequest>();
    if (!record->easy) {
        curl_slist_free_all(headers);
        return nullptr;
    }
    record->headers = headers;
    CURL* easy = record->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    if (timeoutMs > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CURLWriteAnswer);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, record.get());
    return record.release();
}

CURLRequest* CURLMulti::PreparePost(const std::string& url, const Json::Value& head, const Json::Value& param)
{
    if (!m_multi) return nullptr;
    std::string body = platform::WideToUtf8(CURLBodyText(param));
    char length[64];
    std::snprintf(length, sizeof length, "Content-Length:%zu", body.size());
    curl_slist* headers = nullptr;
    CURLAppendLine(headers, length);
    CURLAppendLine(headers, CURLContentTypeLine(formFlag));
    CURLAppendLine(headers, CURLPragmaLine);
    CURLAppendHead(headers, head);
    std::unique_ptr<CURLRequest> record(Prepare(url, headers));
    if (!record) return nullptr;
    record->body = std::move(body);
    curl_easy_setopt(record->easy, CURLOPT_POST, 1L);
    // The size is given, so that a zero byte in the body does not cut it short of its length.
    curl_easy_setopt(record->easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(record->body.size()));
    curl_easy_setopt(record->easy, CURLOPT_POSTFIELDS, record->body.c_str());
    return Add(std::move(record));
}

CURLRequest* CURLMulti::PrepareGet(const std::string& url, const Json::Value& head)
{
    if (!m_multi) return nullptr;
    curl_slist* headers = nullptr;
    CURLAppendLine(headers, CURLContentTypeLine(formFlag));
    CURLAppendLine(headers, CURLPragmaLine);
    CURLAppendHead(headers, head);
    return Add(std::unique_ptr<CURLRequest>(Prepare(url, headers)));
}

CURLRequest* CURLMulti::PrepareUpload(const std::string& url, const Json::Value& head, const Json::Value& param)
{
    if (!m_multi) return nullptr;
    curl_slist* headers = nullptr;
    CURLAppendLine(headers, "Content-Type: multipart/form-data");
    CURLAppendLine(headers, CURLPragmaLine);
    CURLAppendHead(headers, head);
    std::unique_ptr<CURLRequest> record(Prepare(url, headers));
    if (!record) return nullptr;
    record->form = curl_mime_init(record->easy);
    if (!record->form) return nullptr;
    const std::string moduleId = platform::WideToAnsi(JsonGetWString(param, L"moduleId", L""));
    const std::string path = platform::WideToAnsi(JsonGetWString(param, L"file", L""));
    curl_mimepart* part = curl_mime_addpart(record->form);
    curl_mime_name(part, "moduleId");
    curl_mime_data(part, moduleId.data(), moduleId.size());
    part = curl_mime_addpart(record->form);
    curl_mime_name(part, "file");
    // A file that cannot be read goes as an empty part rather than failing the request.
    if (!CURLReadableFile(path) || curl_mime_filedata(part, path.c_str()) != CURLE_OK) curl_mime_data(part, "", 0);
    curl_mime_filename(part, CURLUploadFileName);
    curl_easy_setopt(record->easy, CURLOPT_MIMEPOST, record->form);
    return Add(std::move(record));
}

CURLRequest* CURLMulti::Add(std::unique_ptr<CURLRequest> record)
{
    if (!record || curl_multi_add_handle(m_multi, record->easy) != CURLM_OK) return nullptr;
    m_inFlight.push_back(std::move(record));
    return m_inFlight.back().get();
}

void CURLMulti::RunTransfers()
{
    if (!m_multi) return;
    for (;;) {
        if (m_abort.load()) return;
        int running = 0;
        const CURLMcode performed = curl_multi_perform(m_multi, &running);
        if (performed == CURLM_CALL_MULTI_PERFORM) {
            std::this_thread::sleep_for(CURLCallAgainPause);
            continue;
        }
        if (performed != CURLM_OK || running == 0 || m_abort.load()) return;
        // Unlike select, the poll has no limit on descriptor numbers, and Abort wakes it.
        if (curl_multi_poll(m_multi, nullptr, 0, CURLPollMs, nullptr) != CURLM_OK) return;
    }
}

void CURLMulti::DispatchFinished()
{
    if (!m_multi) return;
    int left = 0;
    while (!m_abort.load()) {
        CURLMsg* message = curl_multi_info_read(m_multi, &left);
        if (!message) return;
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        const auto found = std::find_if(m_inFlight.begin(), m_inFlight.end(),
                                        [easy](const std::unique_ptr<CURLRequest>& r) { return r->easy == easy; });
        if (found == m_inFlight.end()) continue;
        std::unique_ptr<CURLRequest> record = std::move(*found);
        m_inFlight.erase(found);
        // Out of the multi handle before it goes: the receiver may end it at once.
        curl_multi_remove_handle(m_multi, easy);
        Post(std::move(record));
    }
}

void CURLMulti::Post(std::unique_ptr<CURLRequest> record)
{
    if (receiverGuard) {
        AnswerPool::Posting posting(m_answers, std::move(record));
        PostContentWindowMsgEx(targetWindow, HttpAnswerNoticeMsg, HttpAnswerNoticeCode, posting.Number(), 0,
                               receiverGuard);
        return;
    }
    PostToWindow(targetWindow, WM_HTTP_ANSWER, m_answers, std::move(record));
}

void CURLMulti::Abort()
{
    m_abort.store(true);
    if (m_multi) curl_multi_wakeup(m_multi);
}

std::unique_ptr<CURLRequest> CURLMulti::TakeAnswer(std::int32_t number)
{
    std::unique_ptr<CURLRequest> record;
    m_answers.Take(number, record);
    return record;
}

std::unique_ptr<CURLRequest> CURLMulti::TakeAnswer(WPARAM wParam, LPARAM lParam)
{
    if (wParam != reinterpret_cast<WPARAM>(&m_answers)) return nullptr;
    return TakeAnswer(static_cast<std::int32_t>(lParam));
}

void CURLMulti::DropInFlight()
{
    if (!m_multi) return;
    int left = 0;
    while (curl_multi_info_read(m_multi, &left)) {}
    for (const auto& record : m_inFlight) curl_multi_remove_handle(m_multi, record->easy);
    m_inFlight.clear();
}

void CURLMulti::TearDown()
{
    if (m_multi) {
        DropInFlight();
        curl_multi_cleanup(m_multi);
        m_multi = nullptr;
    }
    receiverGuard = {};
}

}  // namespace zrfunc
