// VKTContentWindow2: the second-generation base of a trade component's content window. The
// derived window hands over each trade dialog it makes (AttachHwnd); the base shows them only
// while a trade account is active and the trade engine's "Lock" is 0, and otherwise the lock
// window (made by Subclass from template 9061, a child of the frame's main window) in their
// place; it follows the exit, lock and unlock notices and the theme change of the normal centre
// (58007057, 58007008, 58007009, 10000705), empties the page's context menu while the lock
// window shows, and names the theme images of its page holder's maximise and restore buttons
// in its transient data ("控件公共").
//
// Threads: the frame calls everything on the UI thread. OnVekoNotify runs on a message
// centre's worker: it only posts to the lock window, which switches the windows (and reloads
// its theme) on its own thread; m_windowsLock guards the attached windows for it. The
// destructor detaches the receiver, waiting for a running delivery, before the lock window
// goes.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "sdk/window/ContentWindow.h"
#include "sdk/window/MsgReceiver.h"

class CVKTContentWnd2;

class ZRCTRLS_API VKTContentWindow2 : public Veko::Kernel::MsgReceiver, public virtual Veko::Kernel::ContentWindow {
public:
    VKTContentWindow2();
    explicit VKTContentWindow2(const std::map<std::wstring, std::wstring>& params);
    ~VKTContentWindow2() override;

    // Makes the lock window, hidden, as a child of the frame's main window. Raises
    // NullHandleException without the frame service (the lock window then has no window).
    void Subclass() override;
    void SetParent(HWND parent) override;
    void Redraw() override;
    // Remembers the flag; hidden hides everything, shown shows the pair the lock selects.
    void Show(bool show) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    // The lock window's handle, null before Subclass.
    HWND GetHandle() const override;
    void PreDestroy(const TextMap& params) override;
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t a, std::int32_t b, std::int32_t c,
                                        const MenuRows& rows) override;

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;

protected:
    // Adds a trade dialog; one already there is not added twice. Never removed, not owned.
    void AttachHwnd(HWND window);

private:
    void RegisterNotices();
    std::vector<HWND> AttachedWindows() const;
    // Every attached window gets `showCommand`, the lock window the opposite.
    void ChangeChildVisiableState(int showCommand);

    mutable std::mutex m_windowsLock;
    std::set<HWND> m_setHwnd;
    CVKTContentWnd2* m_pContentWnd { nullptr };
    // The lock window's handle once it has one, for the notices.
    std::atomic<std::uint32_t> m_noticeWindow { 0 };
};
