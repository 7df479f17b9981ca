// CDlgVkMsgBox2: the second-generation modal message box on the second-generation caption
// dialog (template 9008's controls in a frameless pop-up). It shows the system message box's
// button sets (type & 0xF), an icon of "弹出式窗口" by the icon bits and either a plain text
// in one colour or a list of text runs ({"text", "Size", "Weight", "Fonts", "Color"}); it
// sizes itself to the measured text, tints itself by the icon bits and beeps. The caller reads
// the result with GetReturnValue: the system's IDOK ... IDNO of the button that ended it, 1
// for Enter, 0 for Escape and the close button. Lengths are pixels at 96 DPI times f, rounded.
// UI thread only.
#pragma once

#include <string>
#include <vector>

#include "controls/CustomCaption2Dlg.h"
#include "platform/afx/afxstr.h"
#include "sdk/json/value.h"

// Posted by the box to itself at the end of its initialisation: it takes the keyboard focus.
inline constexpr UINT MsgBoxSetFocusMsg = 40302;

class ZRCTRLS_API CDlgVkMsgBox2 : public CCustomCaption2Dlg {
public:
    static constexpr UINT TemplateId = 9008;
    enum ButtonId : UINT {
        IdOk = 9015,
        IdCancel = 9016,
        IdYes = 9017,
        IdNo = 9018,
        IdAbort = 9019,
        IdRetry = 9020,
        IdIgnore = 9021,
    };

    // The text form. Yes/No, Yes/No/Cancel and Retry/Cancel boxes (type & 4, or type & 3 == 3)
    // draw their text red whatever colour is given.
    CDlgVkMsgBox2(CWnd* parent, const CString& text, const CString& caption, COLORREF color, UINT type);
    // The JSON form.
    CDlgVkMsgBox2(CWnd* parent, const Json::Value& runs, const CString& caption, UINT type);
    ~CDlgVkMsgBox2() override;

    BOOL OnInitDialog() override;
    // Enter ends the box with 1 whichever buttons it shows.
    BOOL PreTranslateMessage(MSG* msg) override;

    int GetReturnValue() const { return m_nReturn; }
    void SetReturnValue(int value) { m_nReturn = value; }
    UINT GetType() const { return m_nType; }
    COLORREF GetTextColor() const { return m_clrText; }
    COLORREF GetBoxColor() const { return m_clrBox; }

    // Hides and disables every button, shows the type's set, focuses the close button, beeps.
    void ShowButton();
    // The type's buttons right-aligned round(20 f) in from the client's right and bottom edges.
    void MoveButtons(SIZE size);
    // The box's size from the measured text, at its present top-left corner, within the work area.
    void MoveDialog(SIZE size);
    void GetMaxWidthAndTotalHeight(SIZE& size);
    void DrawCaption(HDC dc);
    void DrawIcon(HDC dc);

protected:
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnBtnOk();
    afx_msg void OnBtnCancel();
    afx_msg void OnBtnYes();
    afx_msg void OnBtnNo();
    afx_msg void OnBtnAbort();
    afx_msg void OnBtnRetry();
    afx_msg void OnBtnIgnore();
    afx_msg void OnPaint();
    afx_msg LRESULT OnSetFocusWindow(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    CVkImageButton2 m_btnNo;
    CVkImageButton2 m_btnYes;
    CVkImageButton2 m_btnAbort;
    CVkImageButton2 m_btnRetry;
    CVkImageButton2 m_btnIgnore;
    CFont m_fontMessage;
    Json::Value m_runs;
    std::wstring m_caption;
    CString m_strText;
    UINT m_nType { 0 };
    int m_nReturn { 0 };
    COLORREF m_clrText { 0 };
    int m_nForm { 1 };  // 1 text, 2 JSON

private:
    // The buttons of the type from right to left; empty for a type without buttons.
    std::vector<CVkImageButton2*> ButtonsRightToLeft();
    void EndWith(int value, bool cancel);

    COLORREF m_clrBox { RGB(255, 255, 255) };
};
