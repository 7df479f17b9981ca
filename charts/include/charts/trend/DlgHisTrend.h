// The history-trend dialog (template 3108): a resizable window that hosts a "TrendChart"
// content window in history mode for one instrument and one past trading day. PageUp and
// PageDown step to the previous and next trading day (the parent hears of each step through
// message 10086, wParam 1 back, 2 forward); the chart's cursor keys and mouse reach it although
// the dialog keeps the focus. Two data units carry the instrument and the day to the window;
// they are registered while the dialog object lives.
//
// User-interface thread only.
#pragma once

#include <string>

#include "charts/component/ChartWindowMakers.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/core/Handle.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/quote/VirDate.h"

namespace Veko::Interface {
class ContentWindowI;
}

namespace zrgraph {

inline constexpr UINT HisTrendTemplateId = 3108;
// Posted to the parent after a day step.
inline constexpr UINT HisTrendDayStepMessage = 10086;

class CDlgHisTrend : public CDialogEx, public HisTrendDialog {
public:
    explicit CDlgHisTrend(HWND parent);
    ~CDlgHisTrend() override;

    void SetTitle(const std::wstring& title) override { m_title = title; }
    void SetStockDate(const Veko::STKPTR& stock, const Veko::Utility::VirDate& date) override;
    INT_PTR DoModal() override { return CDialogEx::DoModal(); }

    const std::wstring& Title() const { return m_title; }
    const Veko::Utility::VirDate& Date() const { return m_date; }
    const std::wstring& PersistentDataID() const { return m_persistentDataId; }
    const std::wstring& TransientDataID() const { return m_transientDataId; }
    // The hosted window; empty before initialisation or when none could be made.
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> HostedWindow() const { return m_window; }

    // "<name>(<code>) 2024年01月02日 星期二PageUp\PageDown 前后日".
    static std::wstring BuildTitle(const Veko::STKPTR& stock, const Veko::Utility::VirDate& date);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    void ShowTitle();
    void MoveHostedToClient();
    // PageUp / PageDown: the day step; the answer of PreTranslateMessage.
    BOOL StepDay(MSG* msg);

    Veko::Utility::Handle<Veko::Interface::ContentWindowI> m_window;
    Veko::STKPTR m_stock;
    Veko::Utility::VirDate m_date;
    std::wstring m_title;
    std::wstring m_persistentDataId;
    std::wstring m_transientDataId;
    HWND m_parent;
};

// The production maker of the chart library's part table.
HisTrendDialog* MakeHisTrendDialog(HWND parent);

}  // namespace zrgraph
