// CStgyResultList: the strategy result list (control 5000), one row per strategy row, generated
// from a template or loaded from the user's own strategies, with a band per leg in the per-leg
// columns and eighteen columns of legs, quotes, summary values, implied volatility and greeks.
// It filters by the strategy filter settings, sorts by the header's columns 6 to 9, and works a
// row's summary out again when a quote of one of its legs changes. UI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "options/strategy/engine/StrategyRecords.h"
#include "options/strategy/widgets/OptStgyFilterInfo.h"
#include "options/strategy/widgets/OwerDrawListView.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/quote/VirDate.h"

namespace zrfunc::stgy {

class CStgyResultList {
public:
    static constexpr UINT ControlId = 5000;
    static constexpr int ColumnCount = 18;
    static constexpr int RowUnit = 28;

    // Loads the filter settings; keeps them only when a switch is on.
    CStgyResultList();
    ~CStgyResultList();
    CStgyResultList(const CStgyResultList&) = delete;
    CStgyResultList& operator=(const CStgyResultList&) = delete;

    void Create(CWnd* parent, int left, int top, int right, int bottom);
    void SetFilter(const _tagOptStgyFilterInfo& settings);
    void ReloadCustom();
    void Generate(const std::wstring& underlying, const std::wstring& category, const std::wstring& name,
                  const Veko::Utility::VirDate& month, double sigma);
    void DeleteCustom(int row);
    void OnQuote(const Veko::STKPTR& key, double sigma);
    std::vector<Veko::STKPTR> GetDistinctKeys() const;
    bool OnHeaderClick();
    void Sort();
    void ApplyFilter();
    void SetRowHeights();

    void* reserved { nullptr };
    std::unique_ptr<_tagOptStgyFilterInfo> filter;
    int sortColumn { 0 };
    int sortState { 0 };  // 0 unsorted, 1 descending, 2 ascending
    COwerDrawListView view;
    std::vector<StrategyRecord> allStrategies;
    std::vector<StrategyRecord> shownStrategies;

    static void DrawStrategyCell(HDC dc, int row, int column, RECT* rect, HFONT boldFont, CWnd* owner, void* user,
                                 COwerDrawListView* view);
    static void DrawStrategyHeader(HDC dc, int column, RECT* rect, const wchar_t* title, UINT format, CWnd* owner);

private:
    void DrawCell(HDC dc, int row, int column, const RECT& rect) const;
    void DrawLegBand(HDC dc, const StrategyRecord& record, int leg, int column, const RECT& band) const;
    double SortKey(const StrategyRecord& record) const;
};

}  // namespace zrfunc::stgy
