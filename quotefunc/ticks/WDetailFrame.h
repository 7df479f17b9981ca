// CWDetailFrame: what the content windows of the detail displays share. Such a window has no
// window of its own: its display (a CDCDetailFrame) draws into the page window, and the window
// hands it the content-window operations, the page's commands and the messages that come back
// from the display's callbacks (11026, 11027). A window says only which display it makes.
//
// Threads: the user-interface thread.
#pragma once

#include <memory>
#include <string>

#include "platform/wintypes.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/window/ContentWindow.h"
#include "ticks/DCDetailFrame.h"

namespace zrfunc {

class CWDetailFrame : public Veko::Kernel::ContentWindow,
                      public Veko::Interface::Do2I,
                      public Veko::Kernel::MsgHandler {
public:
    ~CWDetailFrame() override;

    void SetParent(HWND parent) override;
    HWND GetParent(std::int32_t unused) override;
    void Redraw() override;
    void Show(bool show) override;
    // A width of 0 or less leaves the layout as it is.
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    HWND GetHandle() const override;
    // Leaves the notifier and the subscription and lets the handles to itself go.
    void PreDestroy(const TextMap& params) override;
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override;
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t x, std::int32_t y,
                                        const MenuRows& rows) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;
    RECT GetRect() override;

    // "ChangeStock" and "RefreshData"; a null value.
    Json::Value Do(const Json::Value& input) override;

protected:
    // Reads "PageHwnd": a missing, empty or non-numeric one gives a display that never draws.
    explicit CWDetailFrame(const Veko::Interface::ContentWindowParams& params);

    // The window's display, made by the derived window's constructor with MakeDisplay's owner
    // and page window.
    template <class Display>
    Display* MakeDisplay()
    {
        const CDCDetailFrame::OwnerHandle self(static_cast<Veko::Interface::ContentWindowI*>(this));
        auto made = std::make_unique<Display>(self, parentWnd);
        Display* shown = made.get();
        display = std::move(made);
        display->SetOwnerHandle(self);
        return shown;
    }
    CDCDetailFrame* Frame() const { return display.get(); }

private:
    HWND parentWnd {};
    std::unique_ptr<CDCDetailFrame> display;
};

}  // namespace zrfunc
