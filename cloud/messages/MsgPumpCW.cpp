/*
 * Links the cloud's notifications to a hidden dialog: the constructor subscribes, creates the
 * dialog and publishes it under m_lock, and OnVekoNotify hands each pushed message to it. A push
 * that arrives before the dialog is published is dropped. PreDestroy and the destructor both end
 * in Release, which works once and then finds nothing.
 */
#include "messages/MsgPumpCW.h"

#include "messages/SystemMsgPumpDlg.h"
#include "platform/afx/afxwin.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/core/Lock.h"

namespace zrcloud {

using Lock = Veko::Utility::LockT<Veko::Utility::RecMutex>;

MsgPumpCW::MsgPumpCW(MessageStore::Clock now)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_msgHandler) {
        m_msgHandler->AddMsg(Veko::Interface::CloudSystemMsg);
        m_msgHandler->AddMsg(Veko::Interface::CloudLoggedOutMsg);
    }
    auto dialog = std::make_unique<CSystemMsgPumpDlg>(std::move(now));
    // On failure the object stays alive without a dialog: GetHandle gives a null handle and pushes
    // are ignored.
    if (!dialog->CreateHidden()) return;
    {
        Lock lock(m_lock);
        m_dialog = std::move(dialog);
    }
    ::PostMessageW(m_dialog->Window(), WM_SHOW_CLOUD_MESSAGES, 1, 0);
}

MsgPumpCW::~MsgPumpCW()
{
    DetachHandler();
    Release();
}

HWND MsgPumpCW::GetHandle() const
{
    Lock lock(m_lock);
    return m_dialog ? m_dialog->Window() : HWND();
}

void MsgPumpCW::PreDestroy(const TextMap&)
{
    if (m_msgHandler) m_msgHandler->RemoveAllMsgs();
    Release();
}

// The pointer is taken out under the lock but the window is destroyed after it, because
// destruction runs OnDestroy, which calls the cloud service.
void MsgPumpCW::Release()
{
    std::unique_ptr<CSystemMsgPumpDlg> dialog;
    {
        Lock lock(m_lock);
        dialog = std::move(m_dialog);
    }
    if (dialog && dialog->GetSafeHwnd()) dialog->DestroyWindow();
}

void MsgPumpCW::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    if (msgId != Veko::Interface::CloudSystemMsg) return;
    // Held throughout the call, so Release on another thread waits and can't delete the dialog in
    // the middle of a push.
    Lock lock(m_lock);
    if (m_dialog) m_dialog->OnCloudPush(payload);
}

}  // namespace zrcloud
