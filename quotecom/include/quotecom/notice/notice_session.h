// NoticeSessionInterface, "Veko.Platform.Service.NoticeSession": the service face of the
// notice client. The frame configures one server, names its main window and starts it; ZRCom's
// component makes and registers it. Its start and stop hooks do nothing.
//
// Threads: any caller thread; the client's own rules hold (see NoticePushSocket).
#pragma once

#include "quotecom/notice/notice_push_socket.h"
#include "sdk/component/NoticeSessionI.h"
#include "sdk/component/ServiceInterface.h"

namespace Veko::QuoteCom {

class NoticeSessionInterface : public Veko::Kernel::ServiceInterface, public Veko::Interface::NoticeSessionI {
public:
    explicit NoticeSessionInterface(NoticeHooks hooks = {});
    // Stops (keeping the last notice id), then closes the socket.
    ~NoticeSessionInterface() override;

    // Host as ANSI text, port and time-out cut to 16 bits, "VALID" only when a JSON boolean.
    void Configure(const Json::Value& servers) override;
    void SetNotifyTarget(HWND window) override;
    // The login text is the object's compact JSON text with its line feed, in the ANSI code page.
    int Start(const Json::Value& login) override;
    void SetCommand(const Json::Value& command) override;
    bool Stop() override;

    NoticePushSocket& Client() { return m_socket; }

private:
    NoticePushSocket m_socket;
};

}  // namespace Veko::QuoteCom
