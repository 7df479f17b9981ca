// CWKLineF1: the content window of type "KLineF1Chart", the page-hosted frame around the
// K-line data list CDCKLineF1. It makes the display and its grid from the creation parameters,
// hands it the content-window operations, and takes the "Function" commands by which linked
// windows change the instrument ("ChangeStock") or the cycle ("ChangeCycle"). Every operation
// does nothing once the display is gone (after PreDestroy).
//
// Threads: the user-interface thread.
#pragma once

#include <memory>

#include "platform/wintypes.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/component/Do2I.h"
#include "sdk/window/ContentWindow.h"

namespace zrfunc {

class CDCKLineF1;

class CWKLineF1 : public Veko::Kernel::ContentWindow, public Veko::Interface::Do2I {
public:
    // "PageHwnd" names the page window; without one there is no grid.
    explicit CWKLineF1(const Veko::Interface::ContentWindowParams& params);
    ~CWKLineF1() override;

    void Subclass() override;
    void SetParent(HWND parent) override;
    HWND GetParent(std::int32_t unused) override;
    void Redraw() override;
    void Show(bool show) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    HWND GetHandle() const override;
    void PreDestroy(const TextMap& params) override;
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override;
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t a, std::int32_t b, std::int32_t c,
                                        const MenuRows& rows) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;
    RECT GetRect() override;

    // "ChangeStock", "ChangeCycle"; always a null value.
    Json::Value Do(const Json::Value& input) override;

    // Gives the keyboard focus to the grid when it exists.
    void FocusGrid();

    CDCKLineF1* Display() const { return display.get(); }

private:
    HWND parentWnd {};
    std::unique_ptr<CDCKLineF1> display;
};

}  // namespace zrfunc
