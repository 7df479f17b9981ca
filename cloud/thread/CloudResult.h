// One cloud answer on its way out, and the texts of the cloud's result codes.
//
// The answer record {"Uuid", "MsgId", "MsgContent", "HWnd"} goes to the normal centre as
// CloudHttpResultMsg, and a heap copy with "Error" ("HTTP请求错误（%d）", the libcurl code) when
// the transfer failed goes as window message 40098 to the requester's window while it exists.
// "MsgContent" is the body without its zero-width spaces, decoded from UTF-8. The log line takes
// the record with every "token", "rtoken" and "auth_token" member removed from the content.
//
// Any thread; nothing here holds state.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/json/value.h"

namespace zrcloud {

inline constexpr std::uint32_t WM_CLOUD_HTTP_RESULT = 40098;
inline constexpr std::uint32_t WM_CLOUD_HTTP_PROGRESS = 40099;

struct CloudSvc {
    // Posts the answer of one transfer; `curlCode` 0 for a success.
    static void ProceedResult(const std::wstring& uuid, int msgId, int hwnd, const std::string& body, int curlCode);
    // The record as the log keeps it: its content without tokens, at most 64 KiB of it.
    static std::wstring LoggedRecord(const Json::Value& record);
};

// The value without its "token", "rtoken" and "auth_token" members, wherever they stand; and
// that as one line of JSON text for a log.
Json::Value WithoutSecrets(Json::Value value);
std::wstring LoggedText(const Json::Value& value);

// The text a dialog shows for a result code; empty for a code without one.
std::wstring CloudResultText(const std::wstring& code);

// Asks the push session "MsgSession" for the whole text of a message; false without one.
bool QueryFullMsgContent(const Json::Value& record);

}  // namespace zrcloud
