// CStrategyDialogFrame: the self-drawn frame that the strategy dialogs share: a 20-pixel title
// strip with the window text in "微软雅黑" 16, the two background fills, the close button 1400
// from the skin strip "./Skins/black_black/linekits/关闭按钮（默认 悬停 点击）.bmp" of the
// program folder (without it, no close button; Esc and Enter still close), dragging by any
// point of the body, and the controls' background. The close button's 2025 closes the dialog.
//
// UI thread only.
#pragma once

#include <string>

#include "manage/strategywin/StrategyBmpButton.h"
#include "platform/afx/afxdlgs.h"

namespace Veko::Strategy {

inline constexpr UINT StrategyCloseButtonId = 1400;
inline constexpr COLORREF StrategyDialogBack = RGB(230, 230, 230);
inline constexpr COLORREF StrategyDialogEdge = RGB(216, 216, 216);
inline constexpr int StrategyTitleHeight = 20;

class CStrategyDialogFrame : public CDialogEx {
public:
    explicit CStrategyDialogFrame(UINT templateId, CWnd* parent = nullptr);
    ~CStrategyDialogFrame() override;

    const RECT& TitleRect() const { return m_titleRect; }
    CBmpButton& CloseButton() { return m_close; }
    // The skin strip of the close button, beside the program.
    static std::wstring CloseButtonPicture();

protected:
    // In OnInitDialog: the title strip, the window text and the close button.
    void SetUpFrame(const std::wstring& title);
    const CBrush& BackgroundBrush() const { return m_background; }

    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
    afx_msg LRESULT OnBmpButtonClick(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CBrush m_background;
    RECT m_titleRect {};
    CBmpButton m_close;
};

}  // namespace Veko::Strategy
