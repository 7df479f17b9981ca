// MsgPumpCW: the hidden content window of the cloud's pushed messages, "MsgPumpCW". It receives
// 58007105 (a pushed message, sent on the push session's thread) and 58007042 (a logout, which
// leaves the stored messages and an open viewer as they are) and owns the never-shown
// CSystemMsgPumpDlg, to which it posts 40157 once at creation so that stored unexpired messages
// show when the user-interface thread is free. PreDestroy unsubscribes and destroys the dialog.
//
// Threads: made and destroyed on the user-interface thread; deliveries on the sender's thread,
// forwarded under m_lock, which guards the dialog pointer.
#pragma once

#include <memory>

#include "sdk/core/RecMutex.h"
#include "sdk/window/ContentWindow.h"
#include "sdk/window/MsgReceiver.h"
#include "store/MessageStore.h"

namespace zrcloud {

class CSystemMsgPumpDlg;

class MsgPumpCW : public Veko::Kernel::ContentWindow, public Veko::Kernel::MsgReceiver {
public:
    explicit MsgPumpCW(MessageStore::Clock now = {});
    ~MsgPumpCW() override;

    HWND GetHandle() const override;
    void PreDestroy(const TextMap& params) override;
    int OnMsg(UINT, WPARAM, LPARAM) override { return 1; }

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    CSystemMsgPumpDlg* Dialog() const { return m_dialog.get(); }

private:
    void Release();

    mutable Veko::Utility::RecMutex m_lock;
    std::unique_ptr<CSystemMsgPumpDlg> m_dialog;
};

}  // namespace zrcloud
