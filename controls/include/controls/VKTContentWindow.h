// VKTContentWindow: the first-generation base of a trade component's content window. The
// derived window makes its trade dialog and hands its window over (SetTradeFuncWnd); the base
// keeps it hidden while the trade engine's "Lock" is 1 and shows the lock window (template
// 9011) in its place, follows the lock, unlock and exit notices of the normal centre
// (58007008, 58007009, 58007057; the first two only while active), empties the page's context
// menu while the lock window shows, and names the theme images of its page holder's maximise
// and restore buttons in its transient data ("切分窗口资源").
//
// Threads: the frame calls everything on the UI thread. OnVekoNotify runs on a message
// centre's worker: it only posts the switch to the lock window, which makes it on its own
// thread; the trade function window, the active flag and the lock window's handle are atomics
// for it. A delivery holds a handle of this object, so the last one may go on a worker: the
// lock window is then destroyed on its own thread (it is asked to, and deletes itself).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "controls/ControlsExport.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/window/ContentWindow.h"

class CVKTContentWnd;

class ZRCTRLS_API VKTContentWindow : public virtual Veko::Kernel::ContentWindow, public Veko::Kernel::MsgHandler {
public:
    VKTContentWindow();
    // "PersistentDataID" and "TransientDataID" of the parameters, when not empty, and the
    // button images in the transient data unit.
    explicit VKTContentWindow(std::map<std::wstring, std::wstring> params);
    ~VKTContentWindow() override;

    // The derived window's trade dialog; not owned.
    void SetTradeFuncWnd(HWND window);
    // Shows or hides whichever window the lock selects; the other stays as it is.
    void ShowNoCareLock(bool show);
    // Active exactly when "State" is "Active".
    void UpdateState(const TextMap& params);

    // Reparents the lock window.
    void SetParent(HWND parent) override;
    void Redraw() override;
    // By the lock alone: the argument and the shown flag are not used.
    void Show(bool show) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    // Unregisters every message.
    void PreDestroy(const TextMap& params) override;
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A copy of the rows; while the lock window shows, no rows and an emptied menu.
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t a, std::int32_t b, std::int32_t c,
                                        const MenuRows& rows) override;

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;

protected:
    HWND LockWindowHandle() const;

private:
    CVKTContentWnd* m_pContentWnd { nullptr };
    std::atomic<std::uint32_t> m_hTradeFuncWnd { 0 };
    std::atomic<bool> m_bActive { true };
    // The lock window's handle once it exists, for the notices.
    std::atomic<std::uint32_t> m_noticeWindow { 0 };
};
