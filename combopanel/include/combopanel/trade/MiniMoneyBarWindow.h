// CWMiniMoneyBar: the content window "CWMiniMoneyBar" ("迷你资金栏") that shows the money bar
// (CMiniMoneyBar) in the frame's place of the hidden trade panel. Showing or hiding it posts the
// bar 40313, so that the bar may lock trading on minimise. Without the bar's window every
// operation does nothing. User-interface thread only.
#pragma once

#include <memory>

#include "sdk/window/ContentWindow.h"

namespace vktframe::trade {

class CMiniMoneyBar;

class CWMiniMoneyBar : public Veko::Kernel::ContentWindow {
public:
    explicit CWMiniMoneyBar(const TextMap& params);
    ~CWMiniMoneyBar() override;

    void SetParent(HWND parent) override;
    HWND GetParent(std::int32_t unused) override;
    void Redraw() override;
    void Show(bool show) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    HWND GetHandle() const override;

    CMiniMoneyBar* Bar() const { return m_bar.get(); }

private:
    HWND BarWindow() const;

    std::unique_ptr<CMiniMoneyBar> m_bar;
};

}  // namespace vktframe::trade
