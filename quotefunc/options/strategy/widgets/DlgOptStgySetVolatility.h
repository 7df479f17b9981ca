// CDlgOptStgySetVolatility: the volatility strip on the strategy dialog's right side: a
// selector reading "波动率", a decimal spin edit holding the volatility, and "复位". It polls the
// spin edit's text every second and sends its parent 2024 with 2 when that text differs from
// the last one any strip reported (one text for the process), and 2024 with 3 for "复位". A child
// dialog of template 5001. UI thread only.
#pragma once

#include <string>

#include "controls/CustomComboBox.h"
#include "controls/VKColorButton.h"
#include "options/strategy/widgets/SpinEdit.h"
#include "platform/afx/afxdlgs.h"

namespace zrfunc::stgy {

class CDlgOptStgySetVolatility : public CDialog {
public:
    static constexpr UINT TemplateId = 5001;
    static constexpr UINT SelectorId = 4055;
    static constexpr UINT ResetId = 4020;
    static constexpr UINT_PTR PollTimer = 1;
    static constexpr UINT PollPeriodMs = 1000;
    static constexpr UINT ChangeMsg = 2024;
    static constexpr WPARAM TextChanged = 2;
    static constexpr WPARAM ResetPressed = 3;
    static constexpr std::size_t MaxTextLength = 63;

    CDlgOptStgySetVolatility();
    ~CDlgOptStgySetVolatility() override;

    BOOL Create(CWnd* parent);
    BOOL OnInitDialog() override;
    void ApplyVolatilityColours();

    // The last text a strip reported; tests start again from empty.
    static std::wstring LastReportedText();
    static void ForgetLastReportedTextForTesting();

    CCustomComboBox selector;
    CSpinEdit volatility { 0.01, CSpinEdit::DecimalNumbers, 1, nullptr };
    CVKColorButton reset;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnReset();
    DECLARE_MESSAGE_MAP()

private:
    void Report(WPARAM what);
};

}  // namespace zrfunc::stgy
