// COptOrderList: the option strategy dialog's order list (control 10007), the legs the user is
// about to trade with their live prices and quantities, one row per leg in vector order, drawn
// by the owner-drawn list view it owns. Legs come from a strategy row (AddLegs) or from picks
// of the option pair list (MergePair); the quantity spinner of column 3 steps them.
//
// The list helpers below serve the dialog's option pair list too. UI thread only.
#pragma once

#include <vector>

#include "options/strategy/engine/OptionChainIndex.h"
#include "options/strategy/legs/OrderLeg.h"
#include "options/strategy/widgets/OwerDrawListView.h"

namespace zrfunc::stgy {

class COptOrderList {
public:
    static constexpr UINT ControlId = 10007;
    static constexpr int ColumnCount = 10;
    static constexpr int KnobColumn = 3;

    void Create(CWnd* parent);

    int GetLegCount() const { return static_cast<int>(m_legs.size()); }
    bool GetLeg(int index, OrderLeg& out) const;
    const std::vector<OrderLeg>& Legs() const { return m_legs; }
    void Clear();
    // Every leg's quantity step (StepByLot: a lot of its instrument).
    void SetVolumeSteps(std::int32_t step);
    bool HasStock(const Veko::STKPTR& stock) const;
    // The strategy row at `index` of the list's records, its legs replacing the list's in order.
    bool AddLegs(const std::vector<StrategyRecord>& records, int index);
    // The pair's marks replace its call's and put's legs; the legs are then sorted by expiry.
    void MergePair(const OptionPair& pair);
    // The last clicked cell's quantity, up above the cell's middle, down below it.
    bool StepVolume(bool allLegs);
    // The first option leg of the earliest expiry; -1 without an option leg.
    int EarliestExpiryLeg() const;
    void Repaint();
    void Move(const RECT& rect);
    void PlaceCombinationOrder(int copies, const std::wstring& name) const;

    COwerDrawListView view;

private:
    static void DrawHeader(HDC dc, int column, RECT* rect, const wchar_t* title, UINT format, CWnd* owner);
    static void DrawItem(HDC dc, int row, int column, RECT* rect, HFONT boldFont, CWnd* owner, void* user,
                         COwerDrawListView* view);
    static void DrawKnob(HDC dc, int x, int y, int column, int row, RECT* rect, int* pressState, void* user);
    void DrawCell(HDC dc, int row, int column, const RECT& rect) const;
    void Relayout();

    std::vector<OrderLeg> m_legs;
};

// Invalidates the whole list window when it exists.
void RepaintList(COwerDrawListView& view);
// Centres the columns in the new width (7 pixels less when the rows overflow its height) and
// moves the window there with repainting.
void MoveListCentred(COwerDrawListView& view, const RECT& rect);
// A header cell of the strategy lists: the cell widened a pixel to the left (and up when
// `widenTop`) filled with `fill` (none when null) and framed with `frame`, the caption inset by 3
// pixels in the text colour and `font`; the DC's font comes back as it was.
void DrawListHeaderCell(HDC dc, const RECT& rect, const wchar_t* title, UINT format, HFONT font, HBRUSH fill, HBRUSH frame,
                        bool widenTop = false);
// A copy of the pair at `index`; false past the end.
bool ReadOptionPair(const std::vector<OptionPair>& pairs, int index, OptionPair& out);

}  // namespace zrfunc::stgy
