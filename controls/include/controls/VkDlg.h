// The dialog bases of the system's dialogs. CVkDlg (first generation, on CResizableDialog) and
// CVkDlg2 (second generation, on CResizableDialog2: drop shadow, white, display scale, Enter
// and Escape left to the focused control) give a flicker-free solid background, an optional
// frame along the client edges, a string-to-string parameter map that one dialog can copy into
// another, memory of the control that last held the focus, and do-nothing hooks for derived
// dialogs. UI thread only.
#pragma once

#include <map>
#include <string>

#include "controls/ControlsExport.h"
#include "controls/ResizableDialog.h"

class ZRCTRLS_API CVkDlg : public CResizableDialog {
public:
    using ParamMap = std::map<std::string, std::string>;

    CVkDlg(UINT templateId, CWnd* parent);
    // The first seven arguments are not used.
    CVkDlg(UINT, int, UINT, UINT, UINT, UINT, UINT, UINT templateId, CWnd* parent);
    ~CVkDlg() override;

    INT_PTR DoModal() override;
    // From the template whose resource identifier is the low 16 bits of `templateId`.
    BOOL Create(UINT templateId, CWnd* parent) override;
    using CDialog::Create;
    BOOL OnInitDialog() override;
    // Always TRUE.
    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    void SetTemplate(long) {}
    void SetWindowTextW(LPCWSTR text);
    // Takes effect at the next erase.
    void SetBackgroundColor(COLORREF color);
    void SetBaseDlg(CVkDlg* base) { m_pBaseDlg = base; }
    void SetLastFocus();
    // Whether the focus is in this dialog; in `target` or below it; whether `start` lies below
    // `target` before reaching this dialog.
    BOOL IsFocusInWnd() const;
    BOOL IsFocusInWnd(HWND target) const;
    BOOL IsFocusInWnd(HWND start, HWND target) const;

    // Invalidates, with erasing, the four frame strips along the client edges.
    virtual void InitFrame();
    virtual void AddParam(const std::string& key, const std::string& value);
    // Empty when the key is absent; keys are case-sensitive.
    virtual std::string GetParam(const std::string& key);
    virtual void EraseParam(const std::string& key);
    virtual void ClearAllParams();
    // Replaces the target's parameters with this dialog's, through the target's own calls.
    virtual BOOL CopyParam(CVkDlg* target);
    virtual void ActiveControl() {}
    virtual BOOL IsCanCancel() { return TRUE; }
    virtual void SetDrawFrame(int draw, COLORREF color, LONG width);
    virtual BOOL IsDrawFrame() { return m_bDrawFrame; }
    virtual LRESULT WPMessage(UINT, WPARAM, LPARAM) { return 0; }
    virtual BOOL PreTansMsg(MSG*) { return FALSE; }
    virtual BOOL ShowHint(const char*) { return FALSE; }

protected:
    void DoDataExchange(CDataExchange*) override {}
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

    ParamMap m_params;
    int m_reservedFlag { 1 };
    BOOL m_bDrawFrame { FALSE };
    std::string m_reservedText;
    COLORREF m_clrFrame { 0x0000FF };
    COLORREF m_clrBackground { 0xF4F4F4 };
    BOOL m_bModal { FALSE };
    LONG m_nFrameWidth { 2 };
    HWND m_hLastFocus;
    CVkDlg* m_pBaseDlg { nullptr };
};

class ZRCTRLS_API CVkDlg2 : public CResizableDialog2 {
public:
    using ParamMap = std::map<std::string, std::string>;

    // Display scale from the screen, frame width 2.
    CVkDlg2(UINT templateId, CWnd* parent);
    // The first seven arguments are not used; display scale 1.0, frame width 0.
    CVkDlg2(UINT, int, UINT, UINT, UINT, UINT, UINT, UINT templateId, CWnd* parent);
    ~CVkDlg2() override;

    INT_PTR DoModal() override;
    BOOL Create(UINT templateId, CWnd* parent) override;
    using CDialog::Create;
    BOOL OnInitDialog() override;
    BOOL DestroyWindow() override;
    // Enter and Escape go to the focused control, never becoming IDOK or IDCANCEL.
    BOOL PreTranslateMessage(MSG* msg) override;

    void SetTemplate(long) {}
    void SetWindowTextW(LPCWSTR text);
    void SetBackgroundColor(COLORREF color);
    void SetLastFocus();
    BOOL IsFocusInWnd() const;
    BOOL IsFocusInWnd(HWND target) const;
    BOOL IsFocusInWnd(HWND start, HWND target) const;

    virtual void InitFrame();
    virtual BOOL IsCanCancel() { return TRUE; }
    virtual BOOL IsDrawFrame() { return m_bDrawFrame; }
    virtual void ActiveControl() {}
    virtual void ClearAllParams();
    virtual BOOL PreTansMsg(MSG*) { return FALSE; }
    virtual BOOL ShowHint(const char*) { return FALSE; }
    virtual BOOL CopyParam(CVkDlg2* target);
    virtual void EraseParam(const std::string& key);
    virtual std::string GetParam(const std::string& key);
    virtual void AddParam(const std::string& key, const std::string& value);
    virtual void SetDrawFrame(int draw, COLORREF color, LONG width);

protected:
    void DoDataExchange(CDataExchange*) override {}
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

    ParamMap m_params;
    std::string m_reservedText;
    double m_dScale { 1.0 };  // for derived dialogs' designed sizes
    COLORREF m_clrBackground { 0xFFFFFF };
    COLORREF m_clrFrame { 0x0000FF };
    BOOL m_bDrawFrame { FALSE };
    LONG m_nFrameWidth { 2 };
    int m_reservedFlag { 1 };
    int m_reservedValue { 0 };
    BOOL m_bModal { FALSE };
    HWND m_hLastFocus;
};
