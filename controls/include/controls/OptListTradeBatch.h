// COptListTradeBatch: the Veko grid behind the option list of batch trading. Tradable cells
// carry option data in their special data; only they take clicks, and the pointer over one
// lights it together with the execution-price cell of its row (GridNotifyMsg code 4 when the
// lit pair changes). A click on the execution-price column's header opens the grid's pop-up
// list with the host's texts, keys in ascending UTF-16 code-unit order; a choice comes back as
// code 2 with the chosen index in the high word. UI thread only.
#pragma once

#include <map>
#include <string>

#include "controls/VekoGrid.h"

class ZRCTRLS_API COptListTradeBatch : public CVekoGrid {
    DECLARE_DYNAMIC(COptListTradeBatch)
public:
    COptListTradeBatch();
    ~COptListTradeBatch() override;

    void SetExecPriceCol(long col) { m_nExecPriceCol = static_cast<int>(col); }
    int GetExecPriceCol() const { return m_nExecPriceCol; }
    // Keyed by `second`; a key already entered keeps its first value.
    void PopListAddCodeName(std::wstring first, std::wstring second);
    void PopListClear() { m_mapCodeName.clear(); }
    // The pop-up list emptied and refilled with every key, in order.
    void FillPopList();

    void OnLBD(UINT flags, CPoint point) override;
    void OnMM(UINT flags, CPoint point) override;
    bool CellCanSel(int row, int col) const override;

protected:
    void OpenHeaderList(CPoint point);
    // Lights the tradable cell under the point and its execution-price cell; true when the lit
    // cells changed.
    bool TrackHover(CPoint point);

    std::map<std::wstring, std::wstring> m_mapCodeName;
    int m_nExecPriceCol { -1 };
};
