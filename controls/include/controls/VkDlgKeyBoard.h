// The on-screen keyboards of both generations: modeless dialogs on template 9006 with ten
// digit keys (1175 to 1184), 26 letter keys (1185 to 1210) and 30 symbol keys (1213 to 1242),
// dealt anew at every show, a backspace (1211), a case switch (1212), a close key (IDOK) and a
// confirm key (1243). A key types its character into the protected text of the password edit
// given, else into the target edit window's text; a key is refused once a plain target holds
// 259 (second generation) or 127 characters. The library keeps one keyboard of each
// generation (the VKUI_KeyBoard functions). The second generation stays inside its bounds and
// closes when another window becomes active. UI thread only.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/afx/afxdlgs.h"

class CEdit;
class CVkPassEdit;
class CVkPassEdit2;

class ZRCTRLS_API CVkDlgKeyBoard2 : public CDialog {
    DECLARE_DYNAMIC(CVkDlgKeyBoard2)
public:
    static constexpr UINT TemplateId = 9006;
    static constexpr int MaxTargetText = 259;

    CVkDlgKeyBoard2(CWnd* parent, const RECT& bounds);
    ~CVkDlgKeyBoard2() override;

    // Deals, writes the keys and the case switch's text.
    void InitKeyBoard();
    void InitCharArray();
    void FillButton();
    // Beside the target edit: 2 pixels right of it, top on its bottom, then into the bounds.
    void Location();
    // Null handles and edits are ignored. An edit that is not a second-generation password
    // edit is ignored too.
    void SetEditWnd(HWND edit);
    void SetPasswordEdit(CEdit* edit);
    void UpdatePosLimit(const RECT& bounds) { m_rcBounds = bounds; }

    int IsUpperCase() const { return m_bUpper; }

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;

    afx_msg void OnKeyboard(UINT id);
    afx_msg void OnButton37();
    afx_msg void OnButton38();
    afx_msg void OnButton39();
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    DECLARE_MESSAGE_MAP()

    RECT m_rcBounds {};
    wchar_t m_szLetters[26] {};
    wchar_t m_szDigits[10] {};
    wchar_t m_szSymbols[30] {};
    int m_bUpper { 0 };
    HWND m_hEdit;
    CVkPassEdit2* m_pPassEdit { nullptr };

private:
    // Hands the focus back to the password edit, with the caret at its end, and clears its
    // keyboard flag; then hides.
    void Close();
};

class ZRCTRLS_API CVkDlgKeyBoard : public CDialog {
    DECLARE_DYNAMIC(CVkDlgKeyBoard)
public:
    static constexpr UINT TemplateId = 9006;
    static constexpr int MaxTargetText = 127;

    explicit CVkDlgKeyBoard(CWnd* parent);
    ~CVkDlgKeyBoard() override;

    void InitKeyBoard();
    void InitCharArray();
    void FillButton();
    // Beside the target edit, bottoms aligned, never above the screen's top.
    void Location();
    void SetEditWnd(HWND edit);
    void SetPasswordEdit(CEdit* edit);

    int IsUpperCase() const { return m_bUpper; }

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;

    afx_msg void OnKeyBoard(UINT id);
    afx_msg void OnButton37();
    afx_msg void OnButton38();
    afx_msg void OnButton39();
    DECLARE_MESSAGE_MAP()

    int m_bUpper { 0 };
    wchar_t m_szDigits[10] {};
    wchar_t m_szLetters[26] {};
    wchar_t m_szSymbols[30] {};
    HWND m_hEdit;
    CVkPassEdit* m_pPassEdit { nullptr };

private:
    // Deals one pool through an EArray work list.
    void DealPool(const wchar_t* pool, int count, wchar_t* keys);
};
