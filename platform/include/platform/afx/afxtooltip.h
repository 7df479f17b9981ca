// The framework's tool-tip control: tools for child windows or rectangles of a window, with
// texts or texts asked for through TTN_GETDISPINFOW. UI thread only.
#pragma once

#include "platform/afx/afxwnd.h"
#include "platform/commctrl.h"

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    // A top-most pop-up owned by pParentWnd (TTS_* styles in dwStyle).
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

    // Without a rectangle and an id the tool is pWnd itself (TTF_IDISHWND, noticed by its
    // parent); with them, the rectangle of pWnd's client area. Tools relay their own mouse
    // messages (TTF_SUBCLASS); RelayEvent does the same for messages the caller sees.
    BOOL AddTool(CWnd* pWnd, LPCWSTR lpszText = LPSTR_TEXTCALLBACKW, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    void Activate(BOOL bActivate);
    void RelayEvent(LPMSG lpMsg);
    void UpdateTipText(LPCWSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    BOOL GetToolInfo(TTTOOLINFOW& toolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    int GetToolCount() const;
    void SetDelayTime(UINT nDelay);
    void SetDelayTime(DWORD dwDuration, int iTime);
    int GetDelayTime(DWORD dwDuration) const;
    int SetMaxTipWidth(int iWidth);
    int GetMaxTipWidth() const;
    void SetTipBkColor(COLORREF clr);
    void SetTipTextColor(COLORREF clr);
    void Pop();
    void Update();

private:
    TTTOOLINFOW ToolFor(CWnd* pWnd, UINT_PTR nIDTool) const;
};
