// The rows and the column header of the mini quote list. A row shows one instrument in three
// columns (name over code, last price, change over change rate), flashes a changed price for
// two seconds and marks main contracts; the header owns the column rectangles the rows draw
// into and shows the sort arrow. Both draw into the list's off-screen DC. User-interface thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "charts/element/BaseUI.h"
#include "sdk/quote/STKPTR.h"

namespace Veko {
struct BaseItemData;
}

class CMiniQuotationList;
class CMiniQuotationListWrap;
class QLRow;

// The host record every element of one mini quote list shares; owned by the wrapper.
struct QLHost : ElementHost {
    CMiniQuotationListWrap* wrap {};
    // Not owned: a row of the list's pool, or null.
    QLRow* selected {};
};

inline constexpr std::uint32_t QLFlashMilliseconds = 2000;

struct QLColumn {
    RECT rect {};
    std::wstring caption;
    UINT format { DT_SINGLELINE | DT_VCENTER };
    std::int32_t rightInset { 0 };
};

class CQLTitle : public CBaseUI {
public:
    CQLTitle(QLHost* host, CBaseUI* parent);
    ~CQLTitle() override;

    bool Paint(HDC dc, const RECT* clip) override;
    void SetPos(int x, int y, int width, int height) override;
    virtual void OnClickAt(POINT point, bool& handled);

    void LayoutColumns();

    std::vector<QLColumn> m_columns;
    std::int32_t m_arrowColumn { -1 };
    bool m_arrowUp { false };

private:
    QLHost* QLHostOf() const { return static_cast<QLHost*>(m_host); }
};

class QLRow : public CBaseUI {
public:
    QLRow(QLHost* host, CMiniQuotationList* list, CQLTitle* header);
    ~QLRow() override;

    bool Paint(HDC dc, const RECT* clip) override;
    virtual void OnClickAt(POINT point, bool& handled);
    virtual void OnDblClickAt(POINT point, bool& handled);

    // False when the instrument has no item record (the row still shows it).
    bool SetStock(const Veko::STKPTR& stock);
    Veko::STKPTR GetStock() const { return m_stock; }
    void Clear();
    void Select();
    // Ends the flash when it began more than two seconds ago; true when it ended.
    bool ExpireFlash(std::uint32_t now);

    CQLTitle* m_header;
    std::shared_ptr<Veko::BaseItemData> m_item;
    std::int32_t m_refPrice { 0 };
    std::int32_t m_margin { 3 };
    std::int32_t m_lastPrice { 0 };
    bool m_flashing { false };
    std::uint32_t m_flashStart { 0 };
    Veko::STKPTR m_stock;

private:
    QLHost* QLHostOf() const { return static_cast<QLHost*>(m_host); }
    void DrawName(HDC dc);
    void DrawChange(HDC dc, std::int32_t now);
    void DrawPrice(HDC dc, std::int32_t price);
    CMiniQuotationList* m_list;
};

// The change and the change rate texts; "--" twice without both prices or with a divisor of
// 0 or below. The rate is worked in double: the difference times 100 overflows 32 bits for
// large stored prices.
struct QLChangeTexts {
    std::wstring change { L"--" };
    std::wstring rate { L"--" };
    double value { 0 };
};
QLChangeTexts QLFormatChange(std::int32_t now, std::int32_t ref, std::int32_t divisor, std::int32_t decimals);
// The price text: "--" for 0 or a divisor of 0 or below.
std::wstring QLFormatPrice(std::int32_t price, std::int32_t divisor, std::int32_t decimals);
