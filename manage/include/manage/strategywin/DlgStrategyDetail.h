// DlgStrategyDetail: the running detail of one strategy instance, shown as an HTML tip above a
// point of the screen with the strategy icon at its top. The dialog itself (template 2300) is
// made hidden and never shown; the tip is its own pop-up and goes with it.
//
// UI thread only.
#pragma once

#include <string>

#include "manage/strategywin/StrategyHtmlTip.h"
#include "platform/afx/afxdlgs.h"

namespace Veko::Strategy {

class DlgStrategyDetail : public CDialogEx {
public:
    // What stands for an empty detail text.
    static constexpr const wchar_t* EmptyDetail = L"             ";

    explicit DlgStrategyDetail(CWnd* parent = nullptr);
    ~DlgStrategyDetail() override;

    // An empty text stands as EmptyDetail.
    void SetDetailText(const std::wstring& text) { m_detail = text.empty() ? EmptyDetail : text; }
    void SetPoint(int x, int y)
    {
        m_x = x;
        m_y = y;
    }
    // Made modeless from template 2300 and hidden at once.
    BOOL CreateHidden(CWnd* parent);

    const std::wstring& DetailText() const { return m_detail; }
    POINT Point() const { return POINT { m_x, m_y }; }
    CStrategyHtmlTip& Tip() { return m_tip; }
    // The icon row, then the detail text.
    static std::wstring TipHtmlOf(const std::wstring& detail);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CStrategyHtmlTip m_tip;
    int m_x { 0 };
    int m_y { 0 };
    std::wstring m_detail;
};

}  // namespace Veko::Strategy
