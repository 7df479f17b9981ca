// The five-level order books that trade panels place beside their price fields: the best five
// asks over the best five bids of one instrument, with the rise and fall limits. A click on a
// price sends the owner the text of that cell (40124 from the newer control, 5149 from the
// older twin; wParam the control's id, lParam the zero-terminated text, valid during the call);
// the owner parses it, "--" included. The books draw quote data only and place nothing.
//
// UI thread only: the owner pushes data (SetStkPtr, GetPrimaryData / TransDynData) on the
// thread of its own window.
#pragma once

#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxwin.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/ItemData.h"

inline constexpr UINT FiveRangePriceMsg2 = 40124;
inline constexpr UINT FiveRangePriceMsg = 5149;

// The newer book: 2 to 6 rows a side as the height allows, the best level of each side in the
// zoomed fonts, empty levels implied from the best price and the price tick.
class ZRCTRLS_API CVkCustomFiveRangeInfo2 : public CWnd {
    DECLARE_DYNCREATE(CVkCustomFiveRangeInfo2)

public:
    struct MouseArea {
        int kind { -1 };  // 0 bid row, 1 ask row, 2 rise limit, 3 fall limit, -1 none
        int index { -1 };
        bool operator==(const MouseArea& other) const { return kind == other.kind && index == other.index; }
        bool operator!=(const MouseArea& other) const { return !(*this == other); }
    };
    // Label, price and volume cells of one row; all three share top and bottom.
    struct RowRects {
        RECT label {};
        RECT price {};
        RECT volume {};
    };

    CVkCustomFiveRangeInfo2();
    ~CVkCustomFiveRangeInfo2() override;

    static BOOL RegisterWindowClass();
    BOOL Create(const RECT& rect, CDialogEx* owner, UINT id);
    void SetStkPtr(const Veko::STKPTR& stk) { m_stk = stk; }
    void SetPriceTick(double tick) { m_dPriceTick = tick; }
    void TransDynData() { GetPrimaryData(); }
    // Copies the instrument's quote block and repaints; without the quote service the data
    // counts as invalid and nothing is repainted.
    void GetPrimaryData();
    void SetTextColor(COLORREF label, COLORREF up, COLORREF down, COLORREF equal, COLORREF volume);
    void SetBgColor(COLORREF background, COLORREF border, COLORREF line);
    void ResetData();
    double GetNowPrice();
    static COLORREF GetPriceColor(int sign);
    // Looks the quote block up through the trade contract service; changes nothing.
    void ArrowShow();
    // Lays the rows out for a client height (0: the current one).
    void InitRect(int height);
    // At most `rows` rows a side (2 to 6), whatever room the height leaves; laid out again.
    void SetMaxRows(int rows);
    // Draws the whole book into `dc` through a memory bitmap of the client size.
    void DrawView(HDC dc);

    // What the book shows, for its panels and tests.
    const std::vector<RowRects>& BuyRows() const { return m_buyRows; }
    const std::vector<RowRects>& SellRows() const { return m_sellRows; }
    MouseArea Hover() const { return m_hover; }
    bool IsDataValid() const { return m_bDataValid; }
    std::wstring TextOfArea(const MouseArea& area) { return GetSZPrice(area); }
    std::wstring SellPriceText(int i) { return GetSellPrice(i); }
    std::wstring BuyPriceText(int i) { return GetBuySZPrice(i); }
    std::wstring SellVolumeText(int i) { return GetSellVolume(i); }
    std::wstring BuyVolumeText(int i) { return GetBuySZVolume(i); }
    COLORREF ColourOfPriceText(const std::wstring& text);

protected:
    std::wstring GetSZPrice(const MouseArea& area);
    std::wstring GetBuySZPrice(int i);
    std::wstring GetSellPrice(int i);
    std::wstring GetBuySZVolume(int i);
    std::wstring GetSellVolume(int i);
    std::wstring GetSZRange();
    std::wstring GetRiseLimitPrice();
    std::wstring GetFallLimitPrice();
    void DrawLine(HDC& dc, int right, int y);

    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void DrawRows(HDC dc);
    void DrawCellText(HDC dc, const std::wstring& text, const RECT& cell, HFONT font, COLORREF colour, UINT align);
    std::wstring ImpliedBid(int i);
    std::wstring ImpliedAsk(int i);
    void Repaint();

    int m_nWidth { 0 };
    int m_maxRows { 6 };
    Veko::STKPTR m_stk;
    COLORREF m_clrBg { 0xF6F6F6 };
    COLORREF m_clrLabel { 0x303030 };
    COLORREF m_clrBorder { 0xBBBBBB };
    COLORREF m_clrUp;
    COLORREF m_clrDown;
    COLORREF m_clrEqual { 0x555555 };
    COLORREF m_clrLine { 0xE0D2CC };
    COLORREF m_clrVolume;
    HFONT m_hFontText;
    HFONT m_hFontNumber;
    HFONT m_hFontTextZoom;
    HFONT m_hFontNumberZoom;
    UINT m_nID { 0 };
    double m_dPriceTick { 0 };
    CDialogEx* m_pOwner { nullptr };
    Veko::DynItemData m_dynData;
    MouseArea m_hover;
    std::vector<RowRects> m_buyRows;
    std::vector<RowRects> m_sellRows;
    bool m_bDataValid { false };
    std::vector<HFONT> m_ownFonts;  // the fallback fonts this control made and deletes
};

// The older twin: twelve fixed rows ("最新", 卖五 … 卖一, 买一 … 买五, the limits beside two
// arrows), no implied levels, and a highlight that stays until the next move inside it.
class ZRCTRLS_API CVkCustomFiveRangeInfo : public CWnd {
    DECLARE_DYNCREATE(CVkCustomFiveRangeInfo)

public:
    using MouseArea = CVkCustomFiveRangeInfo2::MouseArea;
    using RowRects = CVkCustomFiveRangeInfo2::RowRects;
    static constexpr int RowsPerSide = 6;

    CVkCustomFiveRangeInfo();
    ~CVkCustomFiveRangeInfo() override;

    static BOOL RegisterWindowClass();
    BOOL Create(const RECT& rect, CDialogEx* owner, UINT id);
    void SetStkPtr(Veko::STKPTR stk) { m_stk = std::move(stk); }
    // wParam points to the STKPTR of an updated instrument; only the shown one is copied.
    LRESULT TransDynData(WPARAM wParam, LPARAM lParam);
    void GetPrimaryData();
    void ResetData();
    double GetNowPrice();
    static COLORREF GetPriceColor(int sign) { return CVkCustomFiveRangeInfo2::GetPriceColor(sign); }
    void ArrowShow();
    void InitRect();
    void DrawView(HDC dc);
    // A 24-bit bottom-up DIB section of the size on `dc`.
    HBITMAP CreateMyBitmap(HDC dc, int width, int height);
    void DrawArrow(HDC& dc, std::wstring name, int x, int y);

    const std::vector<RowRects>& BuyRows() const { return m_buyRows; }
    const std::vector<RowRects>& SellRows() const { return m_sellRows; }
    MouseArea Hover() const { return m_hover; }
    bool IsDataValid() const { return m_bDataValid; }
    std::wstring TextOfArea(const MouseArea& area) { return GetSZPrice(area); }
    std::wstring SellPriceText(int i) { return GetSellPrice(i); }
    std::wstring ChangeText() { return GetSZRange(); }

protected:
    std::wstring GetSZPrice(const MouseArea& area);
    std::wstring GetBuySZPrice(int i);
    std::wstring GetSellPrice(int i);
    std::wstring GetBuySZVolume(int i);
    std::wstring GetSellVolume(int i);
    std::wstring GetSZRange();
    std::wstring GetRiseLimitPrice();
    std::wstring GetFallLimitPrice();

    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void DrawRows(HDC dc);
    COLORREF ColourOf(const std::wstring& priceText);
    void Repaint();

    int m_nRowHeight { 0 };
    int m_nWidth { 0 };
    bool m_bDataValid { false };
    Veko::DynItemData m_dynData;
    std::vector<RowRects> m_sellRows;
    std::vector<RowRects> m_buyRows;
    MouseArea m_hover;
    COLORREF m_clrDown;
    COLORREF m_clrUp;
    UINT m_nID { 0 };
    CDialogEx* m_pOwner { nullptr };
    Veko::STKPTR m_stk;
    HFONT m_hFontNumber;
    HFONT m_hFontText;
    std::vector<HFONT> m_ownFonts;
};
