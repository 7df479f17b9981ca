// CQuoteSubscriber: the status bar's quote subscriber. Its stock list is the ticker's found
// instruments; each quote push for one of them is handed to the bar's window as a text in the
// container's text table ("market,code") whose id rides window message 1085.
//
// OnQuoteUpdate runs on centre worker threads; the window handle is atomic. A text whose post
// is not made, or fails, is taken out of the table again, so no text stays behind.
#pragma once

#include <atomic>

#include "platform/wintypes.h"
#include "sdk/window/QuoteSubscriber.h"

inline constexpr UINT TickerRowChangedMsg = 1085;

class CQuoteSubscriber : public Veko::Kernel::QuoteSubscriber {
public:
    void SetWindow(HWND window) { m_window.store(window); }
    HWND Window() const { return m_window.load(); }

    void OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value& flags) override;

private:
    std::atomic<HWND> m_window { nullptr };
};
