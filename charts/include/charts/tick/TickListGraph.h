// The tick list: the latest trades of one contract, one row per tick. TickListGraphParent is the
// panel base that owns the ticks, their display order, the columns and the paging requests; the
// panels derive from it, fill the ticks from their subscriptions and answer its three abstract
// operations. CTickListGraph is the list element that draws the header and rows and handles the
// mouse and keys. User-interface thread.
#pragma once

#include <string>
#include <vector>

#include "charts/common/ChartRecords.h"
#include "charts/element/SimpleListGraph.h"
#include "sdk/quote/SeriesRecords.h"
#include "sdk/quote/STKPTR.h"

class CTickListGraph;

// Navigation kinds of OnListNavigate.
enum TickListNavigate { TickNavigateUp = 0, TickNavigateDown = 1, TickNavigatePageUp = 2, TickNavigatePageDown = 3 };

class TickListGraphParent : public CBaseUI {
public:
    TickListGraphParent(ElementHost* host, CBaseUI* parent);
    ~TickListGraphParent() override;

    int HandleMessage(const MSG* message) override;

    virtual void OnThemeChanged();
    virtual void FormatPrice(int price, std::wstring& out) = 0;
    // Given "Tick" when the list enters selection mode.
    virtual void OnEnterSelection(const std::wstring& kind) = 0;
    virtual void SetSelectionMode(bool on, bool invalidate);
    virtual void OnListNavigate(int kind);
    virtual void LayoutColumns();
    virtual void OnColumnsLaidOut(int reason) = 0;

    void SetPriceFormat(int decimals, bool conversion);
    Veko::STKPTR GetContract() const { return contract; }
    // Asks the subscription service for older ticks of the contract.
    void RequestMore();
    // Also sets the list's row count to the display order's size.
    void SortOrder();

    Veko::STKPTR contract { -1, L"", -1, -1 };
    std::vector<int> order;
    std::vector<Veko::TickRecord> ticks;
    bool newestFirst { false };
    StockInfoRecord info;
    int volumeUnit { 1 };
    std::wstring requestKind { L"PartTick" };
    bool unitConversion { false };
    int decimals { 0 };
    double rate { 1.0 };
    std::wstring priceFormat { L"%.0f" };
    bool beijingTime { false };
    int rowHeight { 0 };
    int category { 0 };
    bool keyReleasedInSelection { false };
    // Made by the panel; the base deletes nothing, the element tree owns it.
    CTickListGraph* list { nullptr };
    bool bigDeal { false };
    bool selectionMode { false };
};

class CTickListGraph : public CSimpleListGraph {
public:
    CTickListGraph(ElementHost* host, CBaseUI* parent);

    int OnLButtonDown(UINT flags, POINT point) override;
    int OnLButtonDblClk(UINT flags, POINT point) override;
    int OnMouseWheel(UINT keys, short delta, int x, int y) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    int OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    int OnMouseMove(UINT flags, POINT point) override;
    bool Paint(HDC dc, const RECT* clip) override;
    void PrepareHeaderCell(int column, RECT* cell) override;
    void DrawCell(HDC dc, int visibleRow, int column, RECT* cell) override;

    // The nature of a trade from its open-interest change, whole volume and direction.
    static std::wstring TradeNature(double interestChange, double volume, int direction);

    TickListGraphParent* owner { nullptr };
    // A display index, -1 none.
    int selected { -1 };
    // The serial of the tick the list keeps in view, -1 none.
    int trackedSerial { -1 };
    int category { 0 };
    bool selectionMode { false };

    // The tick's time as shown: in Beijing time when the panel asks for it and the services
    // can convert, else the exchange's.
    Veko::Utility::VirDate ShownTime(const Veko::TickRecord& tick) const;
    // The tick at a display index, null beyond the stored ticks.
    const Veko::TickRecord* TickAt(int displayIndex) const;

private:
    // Moves the selection by one row, scrolling at the visible rows' edges.
    void StepSelection(bool down);
    void ClampAndTrack();
};
