// CURLTask: a news page's worker for HTTP requests. The page queues request descriptions
// {"URL", "Param", "Head", "ReqType", and optionally "GET" or "FormData"}; the worker sends
// them one after another through its CURLMulti client, which hands each answer to the page
// (see CURLMulti.h for how, and TakeAnswer for taking it).
//
// Kinds: "GET" true sends a GET (also when "FormData" is true too); else "FormData" true an
// upload of the two parts "moduleId" and "file" (Param {"moduleId", "file": a path}); else a
// POST of "Param" (a string as it stands, anything else as compact JSON). The URL, the header
// lines and the upload's texts go in the ANSI code page, the POST body in UTF-8.
//
// Threads: the owner (the user-interface thread) starts, queues, takes answers and ends the
// task; the worker runs ProcessTask. The destructor aborts the transfers, stops the worker and
// only then tears the client down.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "news/CURLMulti.h"
#include "sdk/core/VekoTask.h"

namespace zrfunc {

class CURLTask : public Veko::Utility::CVekoTask<Json::Value> {
public:
    CURLTask() = default;
    ~CURLTask() override;

    // Answers go to `target`: through `guard`'s page window as 11025 when a guard is given,
    // else plainly. False when a worker runs already.
    bool Start(HWND target, const Veko::Utility::Handle<Veko::Interface::ContentWindowI>& guard = {});
    // The news pages' request: a POST description of the four keys.
    void Enqueue(const Json::Value& head, const Json::Value& param, const std::wstring& url,
                 const std::wstring& reqType);
    using CVekoTask::Enqueue;

    // Sets the client's abort flag: the transfer under way ends, its record is dropped unsent
    // and nothing more is handed over or sent. The worker itself ends with the base task's
    // Stop; once that has returned, no transfer is in flight, also none left over from a wait
    // that failed before the worker went back to waiting for work.
    void Stop() override;
    void ProcessTask(Json::Value description) override;
    // On the worker: the transfers still in the multi handle end unsent.
    void OnStopAsked() override;

    std::unique_ptr<CURLRequest> TakeAnswer(std::int32_t number) { return m_client.TakeAnswer(number); }
    std::unique_ptr<CURLRequest> TakeAnswer(WPARAM wParam, LPARAM lParam) { return m_client.TakeAnswer(wParam, lParam); }

    CURLMulti& Client() { return m_client; }

private:
    CURLMulti m_client;
};

}  // namespace zrfunc
