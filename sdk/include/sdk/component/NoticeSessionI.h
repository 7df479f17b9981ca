// The notice session, "Veko.Platform.Service.NoticeSession": a small push client that fetches
// system notices from a notice server and posts each one to a window the caller names.
//
// The slot order is shared by every library: never reorder.
#pragma once

#include "platform/wintypes.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

// Posted to the notify window: WPARAM points to a Json::Value made with new (one notice, or
// the array of a list frame) that the receiver deletes; LPARAM is 0.
inline constexpr UINT NoticeArrivedMsg = 9913;

class NoticeSessionI : public virtual ServiceInterfaceI {
public:
    // Appends one server per element of an array (or member value of an object):
    // {"IP", "PORT", "ConnectTimeOut" (seconds), "VALID"}. The list is never emptied.
    virtual void Configure(const Json::Value& servers) = 0;
    virtual void SetNotifyTarget(HWND window) = 0;
    // The login object; starts the worker when it is not running. Answers 0.
    virtual int Start(const Json::Value& login) = 0;
    // {"CurrentNo": server tried first, "ConnectCmd": 1 stay disconnected, 2 stay connected}.
    virtual void SetCommand(const Json::Value& command) = 0;
    // Ends the worker, waits for it and keeps the last notice id in the user's notice file.
    virtual bool Stop() = 0;
};

}  // namespace Veko::Interface
