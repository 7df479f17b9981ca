// The price query windows of the tick chart (CDlgQueryData: time, price, change, ratio,
// volume, average price and open interest of the tick under the cursor) and of the trend
// chart (CDlgQueryTrendData: the title/value rows the chart prepares). Both toggle their
// display mode when the mode button is pressed and are dragged by their body; the close
// button hides them and tells the chart. User-interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "charts/dialogs/QueryWindowBase.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/quote/VirDate.h"

inline constexpr UINT QueryDataTemplateId = 501;

struct TickQueryRecord {
    Veko::Utility::VirDate time;
    // Raw, as the series stores it.
    std::int32_t price { 0 };
    double volume { 0 };
    double averagePrice { 0 };
    double openInterest { 0 };
};

// What the tick window asks of its tick chart.
class TickQueryOwner {
public:
    virtual ~TickQueryOwner() = default;
    // False when there is no tick at the index.
    virtual bool GetTickRecord(int index, TickQueryRecord& out) = 0;
    virtual Veko::STKPTR GetItemKey() = 0;
    virtual double GetPriceFactor() = 0;
    // The item's price rate and number of decimals.
    virtual double GetPriceRate() = 0;
    virtual int GetDecimals() = 0;
    virtual bool IsTimeConverted() = 0;
    // Computes m_queryRect and moves the window there.
    virtual void PlaceQueryWindow() = 0;
    virtual void Repaint() = 0;

    RECT m_queryRect {};
    bool m_queryShown { false };
};

// What the trend window asks of its trend chart.
class TrendQueryOwner {
public:
    virtual ~TrendQueryOwner() = default;
    virtual void GetQueryRows(int first, int second, std::vector<CursorBarItem>& out) = 0;
    virtual Veko::STKPTR GetItemKey() = 0;
    virtual int GetLabelLineHeight() = 0;
    virtual int GetValueLineHeight() = 0;
    virtual int GetQueryWindowWidth() = 0;
    // Places m_queryRect in the chart.
    virtual void PlaceQueryWindow() = 0;
    virtual void Repaint() = 0;

    RECT m_queryRect {};
    bool m_queryShown { false };
    // Called with (0, the previous shown flag) when the window closes itself, while enabled.
    std::function<void(int shown, int previous)> m_visibilityNotifier;
    bool m_notifyVisibility { false };
};

class CQueryWindow501 : public CQueryWindowBase {
public:
    CQueryWindow501();

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

    // The chart lays the window out again after a mode change.
    virtual void PlaceAfterModeChange() = 0;
    virtual void OnClosed() = 0;
    int m_first { 0 };
    int m_second { 0 };
};

class CDlgQueryData : public CQueryWindow501 {
public:
    explicit CDlgQueryData(TickQueryOwner* owner = nullptr);

    void SetChart(TickQueryOwner* owner) { m_owner = owner; }
    void SetQueryIndex(int index) { m_first = index; }

    // The text where a value cannot be shown.
    static constexpr const wchar_t* NoValue = L"------";

protected:
    bool Draw(HDC dc) override;
    void PlaceAfterModeChange() override;
    void OnClosed() override;

private:
    TickQueryOwner* m_owner;
};

class CDlgQueryTrendData : public CQueryWindow501 {
public:
    explicit CDlgQueryTrendData(TrendQueryOwner* owner = nullptr);

    void SetChart(TrendQueryOwner* owner) { m_owner = owner; }
    void SetQueryPosition(int first, int second);
    BOOL PreTranslateMessage(MSG* message) override;

protected:
    bool Draw(HDC dc) override;
    void PlaceAfterModeChange() override;
    void OnClosed() override;

private:
    void MoveToQueryRect();

    TrendQueryOwner* m_owner;
    int m_rowCount { 0 };
};
