// CWF10: the content window of type "F10", the company and contract information a page hosts.
// It owns the page window CWndF10 (a hidden child "F10", id 20, of the main window) and turns
// the page's commands, linkage and geometry into calls and window messages for it.
//
// Threads: the user-interface thread.
#pragma once

#include <memory>

#include "sdk/component/Do2I.h"
#include "sdk/window/ContentWindow.h"

namespace zrfunc {

class CWndF10;

inline constexpr UINT F10WindowId = 20;

class CWF10 : public Veko::Kernel::ContentWindow, public Veko::Interface::Do2I {
public:
    CWF10();
    ~CWF10() override;

    void SetParent(HWND parent) override;
    HWND GetParent(std::int32_t unused) override;
    void Redraw() override;
    // Showing resolves "ActiveStock" (an unknown one becomes the first instrument) and asks the
    // page window to apply the page's state.
    void Show(bool show) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    // A right-button release on the text opens its menu.
    BOOL PreTranslateMessage(MSG* msg) override;
    HWND GetHandle() const override;
    void PreDestroy(const TextMap& params) override;
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    // "SaveParam" keeps the instrument shown as "ActiveStock".
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override;
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t a, std::int32_t b, std::int32_t c,
                                        const MenuRows& rows) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;

    // "ChangeStock" and "Linkage"; a null value.
    Json::Value Do(const Json::Value& input) override;

    CWndF10* PageWindow() const { return m_window.get(); }

private:
    std::unique_ptr<CWndF10> m_window;
};

}  // namespace zrfunc
