// CURLRequest: one HTTP request of the news pages' transfer client, from its easy handle to
// the bytes of its answer. The client makes it on its worker and hands it over with the
// answer; from then on it belongs to the receiver (CURLTask::TakeAnswer), whose
// std::unique_ptr ends the easy handle with the record.
//
// Threads: the worker fills it during the transfer; after the hand-over only the receiver's
// thread touches it.
#pragma once

#include <cstddef>
#include <string>

#include "sdk/json/value.h"

// libcurl's own opaque types (curl.h spells them the same way).
typedef void CURL;
struct curl_slist;
struct curl_mime;

namespace zrfunc {

struct CURLRequest {
    // Answers longer than this end their transfer and are handed over empty.
    static constexpr std::size_t AnswerLimit = 16u << 20;

    CURLRequest();
    ~CURLRequest();
    CURLRequest(const CURLRequest&) = delete;
    CURLRequest& operator=(const CURLRequest&) = delete;

    CURL* easy { nullptr };
    std::string body;    // the POST body in UTF-8, read by libcurl in place
    std::string answer;  // the bytes received
    Json::Value description;  // a copy of the request description; its "ReqType" names the answer
    bool answerTooLong { false };

    // What libcurl reads while the transfer runs, released with the record.
    curl_slist* headers { nullptr };
    curl_mime* form { nullptr };
};

}  // namespace zrfunc
