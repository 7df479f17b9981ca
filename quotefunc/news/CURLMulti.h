// CURLMulti: the transfer client of a news page's CURLTask. It prepares the three kinds of
// request (a JSON or form POST, a GET, a multipart upload), runs them on its libcurl multi
// handle and hands each finished one to the target window:
// - plainly: WM_HTTP_ANSWER with wParam the answer pool and lParam the record's number;
// - with a receiver guard: window message 11025 to the page window, through
//   PostContentWindowMsgEx, with the block {5435, the record's number, 0}.
// Either way the receiver takes the record out of the pool by its number and owns it; a record
// whose message never comes stays in the pool until a later take or the client's end.
//
// Threads: the owner (the user-interface thread) sets the target, the guard and the form flag
// before the worker starts, sets the abort flag and takes answers; the task's worker prepares,
// runs and dispatches. The multi handle and the in-flight list belong to the worker, which
// has ended before the client is torn down; the pool has its own locks.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/wintypes.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/window/PostPool.h"

#include "news/CURLRequest.h"

typedef void CURLM;

namespace Veko::Interface {
class ContentWindowI;
}

namespace zrfunc {

inline constexpr UINT WM_HTTP_ANSWER = 5435;
// The page window's message for content-window notices, and the code of an answer in it.
inline constexpr UINT HttpAnswerNoticeMsg = 11025;
inline constexpr std::int32_t HttpAnswerNoticeCode = 5435;

class CURLMulti {
public:
    using AnswerPool = CPostPool<std::unique_ptr<CURLRequest>>;

    CURLMulti();
    ~CURLMulti();
    CURLMulti(const CURLMulti&) = delete;
    CURLMulti& operator=(const CURLMulti&) = delete;

    // Each makes a record, sets its options and adds it to the multi handle; null (nothing
    // sent) without a multi handle.
    CURLRequest* PreparePost(const std::string& url, const Json::Value& head, const Json::Value& param);
    CURLRequest* PrepareGet(const std::string& url, const Json::Value& head);
    CURLRequest* PrepareUpload(const std::string& url, const Json::Value& head, const Json::Value& param);

    // Runs the transfers until none is left, the wait fails or the abort flag is set.
    void RunTransfers();
    // Hands over every finished transfer, unless the abort flag is set.
    void DispatchFinished();

    // Sets the abort flag and wakes the transfer loop; any thread.
    void Abort();
    // Ends every transfer in flight and frees its record unsent: out of the multi handle, so
    // its connection closes. The worker's, or anyone's once the worker has ended.
    void DropInFlight();
    bool Aborted() const { return m_abort.load(); }

    std::unique_ptr<CURLRequest> TakeAnswer(std::int32_t number);
    // A plain WM_HTTP_ANSWER's record; null when the message came from another client.
    std::unique_ptr<CURLRequest> TakeAnswer(WPARAM wParam, LPARAM lParam);

    bool HasMultiHandle() const { return m_multi != nullptr; }
    std::size_t InFlightCount() const { return m_inFlight.size(); }

    HWND targetWindow;
    // Clear: "application/json;charset=UTF-8"; set: "application/x-www-form-urlencoded".
    bool formFlag { false };
    // Its attached handle decides whether an answer still goes (PostContentWindowMsgEx).
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> receiverGuard;
    int timeoutMs { 10000 };

private:
    // A record with the options every kind shares, owning `headers`; null without a handle.
    CURLRequest* Prepare(const std::string& url, curl_slist* headers);
    // Into the in-flight list and the multi handle; the record is dropped when it cannot go.
    CURLRequest* Add(std::unique_ptr<CURLRequest> record);
    void Post(std::unique_ptr<CURLRequest> record);
    void TearDown();

    CURLM* m_multi { nullptr };
    std::vector<std::unique_ptr<CURLRequest>> m_inFlight;
    std::atomic<bool> m_abort { false };
    AnswerPool m_answers;
};

// The header lines a request sends after its Content-Type and Pragma lines: one
// "name:text" per member of `head`, in member-name order. Left out: everything when `head`
// is no object, and members whose name is empty or holds CR, LF or ':' or whose text holds
// CR or LF, so that no member can add a header of its own.
std::vector<std::wstring> CURLHeadLines(const Json::Value& head);
// The POST body: a JSON string as it stands, anything else as compact JSON text.
std::wstring CURLBodyText(const Json::Value& param);

}  // namespace zrfunc
