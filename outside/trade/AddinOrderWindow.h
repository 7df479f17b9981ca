// The trade add-ins' order window ("期货下单" / "外盘下单"): one instrument with its code and
// name, its five-level book (a click on a price fills the price field), the price and lot
// fields, 开仓/平仓 and "买入"/"卖出", which place through the order insertion with its checks
// and confirmation. The window keeps the instrument it was given: it follows neither the
// active window nor the linked windows. Closing it only hides it.
//
// Threads: the UI thread, except that any thread may post HideMsg to the window: its wParam
// is the showing it hides, so that a hide posted before a later showing leaves that one alone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "controls/CustomFiveRangeInfo.h"
#include "controls/VkAmountSpinEdit.h"
#include "controls/VkDlgOrderPanelBase.h"
#include "controls/VkPriceSpinEdit2.h"
#include "platform/windlg.h"
#include "sdk/quote/STKPTR.h"

namespace Veko::TradeStandIn {

// The account's contract list answered (58007020 of function 6018). After a login it may come
// after the account notice: a panel whose instrument found no contract then loads it again.
// Any thread.
bool IsContractListAnswer(long msgId, const Json::Value& payload);

class AddinOrderWindow : public CVkDlgOrderPanelBase {
public:
    static constexpr UINT HideMsg = WM_USER + 0x241;

    // The account is the engine's active one when the window is made.
    explicit AddinOrderWindow(std::wstring caption);
    ~AddinOrderWindow() override;

    // Makes the window, hidden, owned by `owner` (none when it is not a window).
    bool Make(HWND owner);
    // Makes it from another table of the same controls (a child panel's), under `parent`.
    bool MakeFrom(const platform::DialogTemplate& table, HWND parent);
    // Loads the instrument with its name without showing the window.
    void LoadStock(const STKPTR& stock, const std::wstring& name);
    void SetPriceText(const std::wstring& text);
    // Shows the instrument with its name and the price text (empty: an empty price field) as the
    // numbered showing.
    void ShowOrder(const STKPTR& stock, const std::wstring& name, const std::wstring& priceText, std::uint32_t showing);
    const STKPTR& Stock() const { return m_stock; }
    std::wstring PriceText() const;
    int Lots() const;
    const CVkCustomFiveRangeInfo2& Book() const { return m_book; }

protected:
    BOOL OnInitDialog() override;
    void OnDynData() override;
    bool OnChangeStock(const STKPTR& stock, const Json::Value& params, bool force) override;
    void OnAccountChanged(const Json::Value& account) override;
    // Also lets the contract list's answer through (a centre worker; touches no member).
    bool StepFuncIdFilter(long msgId, const Json::Value& payload) override;
    void ProcessVekoMsg(long id, const Json::Value& payload, const Json::Value& payload2) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Loads the contract of m_stock into the base and the book.
    void ApplyStock();
    void ShowError(const std::wstring& text);
    // Places the shown order through the insertion with its checks and confirmation; false when
    // nothing was sent.
    bool PlaceOrder(bool buy);

private:
    std::wstring m_caption;
    HWND m_owner {};
    std::uint32_t m_showing { 0 };
    STKPTR m_stock { -1, L"", -1, -1 };
    bool m_ownChange { false };
    CVkCustomFiveRangeInfo2 m_book;
    CVkPriceHSpinEdit2 m_price;
    CVkAmountHSpinEdit2 m_amount;
};

}  // namespace Veko::TradeStandIn
