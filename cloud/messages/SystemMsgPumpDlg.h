// CSystemMsgPumpDlg: the never-shown window of the cloud's pushed messages. OnCloudPush (on the
// push session's thread) asks for the whole text of a cut message, stores one that has not
// expired, remembers the last public and private ids and posts 40157 for a must-read one; 40157
// (on the user-interface thread) refreshes an open viewer with 41001, or opens CMsgBoxDlg on the
// newest unexpired stored message after telling the main window (40322). WM_DESTROY saves the
// last ids.
//
// Threads: OnCloudPush on any thread, where it only calls the cloud service and posts; m_lock
// guards the two ids, which SaveLastMessageIds reads there and on the user-interface thread.
// Everything else on the user-interface thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/afx/afxdlgs.h"
#include "sdk/json/value.h"
#include "store/MessageStore.h"

namespace zrcloud {

class CMsgBoxDlg;

inline constexpr UINT WM_SHOW_CLOUD_MESSAGES = 40157;
inline constexpr UINT WM_BEFORE_CLOUD_MESSAGES = 40322;

class CSystemMsgPumpDlg : public CDialogEx {
public:
    // `now` gives the local time as "%Y%m%d%H%M%S"; empty: the clock's.
    explicit CSystemMsgPumpDlg(MessageStore::Clock now = {});
    ~CSystemMsgPumpDlg() override;

    // The hidden window, without a parent.
    bool CreateHidden();
    HWND Window() const { return HWND(m_window.load()); }

    void OnCloudPush(const Json::Value& record);
    void SaveLastMessageIds();

    std::wstring LastPublicId();
    std::wstring LastPrivateId();
    CMsgBoxDlg* OpenViewer() const { return m_viewer; }

protected:
    afx_msg LRESULT OnShowCloudMessages(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    std::wstring Now() const;

    MessageStore::Clock m_now;
    std::atomic<std::uint32_t> m_window { 0 };
    std::mutex m_lock;
    std::wstring m_lastPrivate;
    std::wstring m_lastPublic;
    CMsgBoxDlg* m_viewer { nullptr };
};

}  // namespace zrcloud
