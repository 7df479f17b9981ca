// What the spread editors with live leg values share: a subscriber that posts
// WM_VSTOCK_LEG_QUOTE (5152) to the editor when one of its leg contracts is pushed, and the leg's
// market value (the last price × contract multiple × quantity).
//
// Threads: the subscriber's callback runs on message-centre threads and only posts; the rest
// runs on the user-interface thread.
#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "platform/wintypes.h"
#include "sdk/window/QuoteSubscriber.h"

namespace zrtools {

inline constexpr UINT WM_VSTOCK_LEG_QUOTE = 5152;

class VStockLegSubscriber : public Veko::Kernel::QuoteSubscriber {
public:
    void SetWindow(HWND window) { m_window = static_cast<std::uint32_t>(window); }
    // Adds the leg and has the subscriptions refreshed; legs are never removed.
    void SubscribeLeg(const Veko::STKPTR& key);

    void OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value& flags) override;
    void OnRequestData(const Veko::DataKey*, const Json::Value&) override {}
    void OnSeriesData(const Veko::DataKey*, const Json::Value&) override {}
    void OnText(const std::wstring*, const Json::Value&) override {}
    void OnRecord(const Veko::STKPTR*, const Json::Value&) override {}

private:
    std::atomic<std::uint32_t> m_window { 0 };
};

// The leg's value from its copied quote block: none without the quote data, the quote, the item
// or a last price above 0.
std::optional<double> LegMarketValue(const Veko::STKPTR& key, const std::wstring& quantityText);
// "人民币", "美元" ... for a currency code; empty for any other.
std::wstring CurrencyName(const std::wstring& code);

}  // namespace zrtools
