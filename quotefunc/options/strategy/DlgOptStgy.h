// CDlgOptStgy (template 5000): the whole option strategy trading view. The underlying and month
// selectors and the header line at the top; the strategy catalogue on the left; the strategy
// list (or, for a custom strategy, the option pair list), the order list of legs, the order
// strip and the trade query add-in's window in the middle; the volatility strip, the payoff and
// probability graphs and the trade analysis on the right.
//
// It generates the chosen template's strategies for the chosen underlying and month, lets the
// user pick legs, recomputes the analysis as quotes arrive, places the legs as one combination
// order and keeps the user's own strategies.
//
// Threads: the user-interface thread. The quote subscriber's callbacks run on the
// high-performance centre's workers and only post 1025 with the id of the contract's text in
// the container's string table; the subscriber's target is set and cleared under its own lock.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "controls/CustomComboBox.h"
#include "controls/VKColorButton.h"
#include "options/strategy/common/Subscriber.h"
#include "options/strategy/graphs/DlgOptStgyDrawGraph.h"
#include "options/strategy/graphs/DlgOptStgyOrderInsert.h"
#include "options/strategy/legs/OptOrderList.h"
#include "options/strategy/lists/DlgOptStgySysAndMine.h"
#include "options/strategy/lists/OptPairList.h"
#include "options/strategy/lists/StgyResultList.h"
#include "options/strategy/widgets/DlgOptStgySetVolatility.h"
#include "options/strategy/widgets/MyRichEdit.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/core/Handle.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/window/MsgReceiver.h"

namespace Veko::Kernel {
class ContentWindow;
}
namespace Veko::Utility {
class JsonDataUnit;
}

namespace zrfunc::stgy {

inline constexpr UINT StrategyDialogTemplateId = 5000;
inline constexpr UINT StrategyUnderlyingComboId = 10008;
inline constexpr UINT StrategyMonthComboId = 10009;
inline constexpr UINT StrategyDeleteButtonId = 4020;
inline constexpr UINT StrategyFilterButtonId = 4021;
inline constexpr UINT StrategyAnalysisBoxId = 4036;
inline constexpr UINT StrategyNoticeMsg = 11026;  // the component's notifier: wParam 4 theme changed
inline constexpr int StrategyMostLegs = 32;
inline constexpr int QueryAddinWindowNumber = 906;
inline constexpr const wchar_t* StrategyWindowType = L"OptionStrategy";
inline constexpr const wchar_t* QueryAddinService = L"Veko.Platform.Service.VKTAddinQuery";

class CDlgOptStgy : public CDialog, public Veko::Kernel::MsgReceiver {
public:
    // `inChildFrame` 1: the view sits in a child frame (told to linked windows).
    explicit CDlgOptStgy(int inChildFrame);
    ~CDlgOptStgy() override;

    // Modeless from template 5000 under `parent` (none: the page sets it later).
    bool CreateDialogWindow(HWND parent);
    BOOL PreTranslateMessage(MSG* msg) override;
    // Every child, the lists and the query window, then the dialog itself.
    void RedrawAll();

    // ---- Workflow ----
    float CurrentVolatility();
    void DefaultVolatility();
    void FillUnderlyings();
    int FillMonths();
    void MonthChanged();
    void FillOptionList();
    void UpdateUnderlying();
    void Refresh();
    void StrategySelected();
    void PickOption();
    void RecomputeAnalysis();
    void QuoteUpdate(std::int32_t textId);
    void RebuildSubscription();
    void StrategyDoubleClick();
    void ActivateStock(const Veko::STKPTR& stock);
    void PlaceOrder();
    void ClearLegs();
    void SaveAsCustom();
    void EditFilter();
    void CreateQueryWindow();
    void DestroyQueryWindow();
    void DeleteSelectedCustom();
    // The top block of the middle column alone, at the current client width.
    void LayOutTopBlock();
    // Fits the joined analysis lines into the analysis box (blank lines after the first go when
    // the box is too short).
    void FitAnalysisText();

    // Both selectors have a selection: the underlying's and the month's texts.
    bool SelectedSeries(std::wstring& underlying, std::wstring& month) const;
    void ApplyTheme();
    // The volatility strip's input shows `value`.
    void SetVolatilityText(double value);

    void OnHPMsg(std::uint32_t, void*, const Json::Value&) override {}
    void OnVekoNotify(std::uint32_t, const Json::Value&, const Json::Value&) override {}

    Veko::STKPTR underlyingKey { -1, L"" };
    bool initialised { false };
    std::wstring underlyingName;
    std::map<std::wstring, float> volatilityMemory;
    CVKColorButton deleteButton;
    CDlgOptStgyDrawGraph payoffHost;
    CDlgOptStgyDrawGraph probabilityHost;
    CMyRichEdit analysisBox;
    CDlgOptStgySetVolatility volatilityStrip;
    CDlgOptStgyOrderInsert orderStrip;
    CCustomComboBox underlyingCombo;
    CCustomComboBox monthCombo;
    CVKColorButton filterButton;
    CDlgOptStgySysAndMine catalogue;
    CStgyResultList strategyList;
    COptPairList optionList;
    COptOrderList orderList;
    Veko::Utility::Handle<CSubscriber> subscriber;
    Veko::Utility::Handle<Veko::Utility::JsonDataUnit> persistentData;
    bool inChildFrame { false };
    std::vector<std::wstring> analysisLines;
    // Borrowed: the window that owns this dialog sets it right after construction.
    Veko::Kernel::ContentWindow* owner { nullptr };
    int hoverRow { -1 };
    int hoverColumn { -1 };
    HWND queryWindow {};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
    afx_msg LRESULT OnListNotice(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnQuoteMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnVolatilityMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOrderMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnClearMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFavouriteMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNotice(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The catalogue shows "我的策略" with "自选策略" chosen.
    bool SavedStrategiesChosen() const;
    bool ListShown(const CWnd& list) const;
    void PaintHeader(HDC dc, const RECT& client);
    void PaintCaptions(HDC dc, const RECT& client);
    void SendLinkage(const ContractKey& key);
    // The four graphs with no data and the analysis box empty.
    void ClearGraphs();
    void InvalidateHeaderBand();
    void InvalidateHosts();
    void SetOptionListRows();
};

}  // namespace zrfunc::stgy
