// COptPairList: the option pair list (control 10006), a small T-quote of one underlying and
// month: a row per call/put pair of one strike with bid, ask, last and volume on each side, the
// strike in the middle, and buy and sell check boxes by which the user picks the legs of a custom
// strategy. The strategy dialog fills `pairs`. UI thread only.
#pragma once

#include <vector>

#include "options/strategy/engine/OptionChainIndex.h"
#include "options/strategy/legs/OrderLeg.h"
#include "options/strategy/widgets/OwerDrawListView.h"

namespace zrfunc::stgy {

class COptPairList {
public:
    static constexpr UINT ControlId = 10006;
    static constexpr int ColumnCount = 13;
    static constexpr int CheckBoxSide = 13;
    // At most this many picked sides.
    static constexpr int MostSides = 32;

    void Create(CWnd* parent);
    // Marks the side of the first pair that holds the leg's instrument: 1 buy, 2 sell.
    void MarkPairSide(const OrderLeg& leg);
    // The view's last clicked check box turned; false (and the mark as it was) past 32 sides.
    bool ToggleSide(std::uint8_t& newMark, OptionPair& pair);
    int CountSides() const;

    COwerDrawListView view;
    std::vector<OptionPair> pairs;

    static void DrawPairCell(HDC dc, int row, int column, RECT* rect, HFONT boldFont, CWnd* owner, void* user,
                             COwerDrawListView* view);
    static void DrawPairRowBack(int row, HDC dc, RECT* rect, void* user);
    static void HitPairCheckBox(HDC dc, int x, int y, int column, int row, RECT* rect, int* pressState, void* user);
    static void DrawPairHeader(HDC dc, int column, RECT* rect, const wchar_t* title, UINT format, CWnd* owner);

private:
    void DrawCell(HDC dc, int row, int column, const RECT& rect) const;
    void DrawRowBack(int row, HDC dc, const RECT& rect) const;
};

}  // namespace zrfunc::stgy
