// "MoneyBar_Simple": the active trade account's 权益, 可用 and 保证金 in one row, the figures of
// "模拟交易" (FundFigures.h), for the trade panel's mini money bar. The row is made under the first
// parent the window gets. The account's answers and the engine's account changes repaint it
// through a posted message; the equity, which follows the quotes, is read again each second.
// Without an active account the figures are empty.
//
// Threads: the UI thread; the notifier runs on the message centre's workers and only posts.
#pragma once

#include <cstdint>
#include <memory>

#include "FundFigures.h"
#include "platform/winuser.h"
#include "sdk/window/ContentWindow.h"

namespace Veko::TradeStandIn {

inline constexpr const wchar_t* MoneyBarType = L"MoneyBar_Simple";
inline constexpr UINT MoneyBarRefreshMsg = WM_USER + 0x223;
inline constexpr UINT_PTR MoneyBarRefreshTimer = 0x223;

class MoneyBarWindow : public Kernel::ContentWindow {
public:
    MoneyBarWindow();
    ~MoneyBarWindow() override;

    void SetParent(HWND parent) override;
    HWND GetParent(std::int32_t unused) override;
    void Redraw() override;
    void Show(bool show) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    HWND GetHandle() const override;
    void PreDestroy(const TextMap& params) override;

    // Reads the figures of the active account again.
    void Refresh();

private:
    class Notifier;

    static INT_PTR RowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void Close();
    // The row's window is gone: nothing more is posted to it.
    void RowGone();

    HWND m_row {};
    std::unique_ptr<FundFigures> m_figures;
    Utility::Handle<Notifier> m_notifier;
};

}  // namespace Veko::TradeStandIn
