// CWTransactionDetail: the content window of type "TransactionDetail", the tick detail list a
// page hosts. It has no window of its own: its display object CDCTransactionDetail draws into
// the page window, and the window hands it the content-window operations, the page's commands
// and the messages that come back from the display's callbacks (11026, 11027).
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

namespace zrfunc {

class CDCTransactionDetail;

class CWTransactionDetail : public Veko::Kernel::ContentWindow,
                            public Veko::Interface::Do2I,
                            public Veko::Kernel::MsgHandler {
public:
    // Reads "PageHwnd": a missing, empty or non-numeric one gives a display that never draws.
    explicit CWTransactionDetail(const Veko::Interface::ContentWindowParams& params);
    ~CWTransactionDetail() override;

    void SetParent(HWND parent) override;
    HWND GetParent(std::int32_t unused) override;
    void Redraw() override;
    void Show(bool show) override;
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

    CDCTransactionDetail* Display() const { return display.get(); }

private:
    HWND parentWnd {};
    std::unique_ptr<CDCTransactionDetail> display;
};

}  // namespace zrfunc
