// CDlgVkMsgBox: the first-generation modal message box (template 9008). It shows the system
// message box's button sets (type & 0xF) as colour buttons, a system icon by the icon bits with
// its beep, and either a plain text in the theme's common font and one colour or a list of text
// runs ({"text", "Size", "Weight", "Fonts", "Color"}); it sizes itself to the measured text and
// sits above the point given to SetPos, else on the active frame window. The caller reads the
// result with GetReturnValue: the system's IDOK ... IDNO of the button (or Enter on it) that
// ended the box, 0 for Escape, the close box and notification 10000570, which closes every open
// box. Lengths are pixels at 96 DPI scaled by the display factors, truncated.
//
// Threads: everything on the UI thread except OnVekoNotify, which a message centre calls on a
// worker: it only hands a copy of the notification to the window through the receiver's item
// mailbox and a posted 11040 (wParam the mailbox, lParam the item's number). The window takes
// back only its own items; items of a box that has closed go with its mailbox.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/VKColorButton.h"
#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxstr.h"
#include "sdk/json/value.h"
#include "sdk/window/MsgReceiver.h"

class ZRCTRLS_API CDlgVkMsgBox : public CDialogEx, public Veko::Kernel::MsgReceiver {
public:
    static constexpr UINT TemplateId = 9008;
    static constexpr std::uint32_t CloseAllNotification = 10000570;
    static constexpr UINT CloseRequestMsg = 11040;
    // Posted to itself: end with the scripted answer.
    static constexpr UINT ScriptedAnswerMsg = 11041;
    static constexpr COLORREF FocusBorder = 0xD77800;
    enum ButtonId : UINT {
        IdOk = 9015,
        IdCancel = 9016,
        IdYes = 9017,
        IdNo = 9018,
        IdAbort = 9019,
        IdRetry = 9020,
        IdIgnore = 9021,
        IdIcon = 9023,
    };

    // The JSON form.
    CDlgVkMsgBox(CWnd* parent, const Json::Value& runs, const CString& caption, UINT type);
    // The text form, drawn in `color`.
    CDlgVkMsgBox(CWnd* parent, const CString& text, const CString& caption, COLORREF color, UINT type);
    ~CDlgVkMsgBox() override;

    // The box's bottom-left corner; both coordinates -1 (the default) centre it instead.
    void SetPos(POINT point);
    int GetReturnValue() const { return m_nReturn; }
    void SetReturnValue(int value) { m_nReturn = value; }
    // A test's scripted answer: the box ends with it as soon as its loop runs.
    void AnswerWith(int result) { m_nScripted = result; }
    UINT GetType() const { return m_nType; }
    // The text form's text.
    const CString& GetText() const { return m_strText; }

    BOOL OnInitDialog() override;
    // Enter on a button chooses it.
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    // Hides and disables every button, shows and focuses the type's set, sets the icon, beeps.
    void ShowButtonAndIcon();
    // The widest line (at least 60) and the text's height from 20 down.
    void getMaxWidthAndTotalHeight(SIZE& size);
    // (max(w, 180) + 110) by (h + 70), above the point or centred; never beyond the work area.
    void MoveDialog(SIZE size);
    // The type's buttons in a row at the measured height, centred on the client.
    void MoveButtons(SIZE size);

protected:
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnBtnOk();
    afx_msg void OnBtnCancel();
    afx_msg void OnBtnYes();
    afx_msg void OnBtnNo();
    afx_msg void OnBtnAbort();
    afx_msg void OnBtnRetry();
    afx_msg void OnBtnIgnore();
    // Not in the message map: the close box and Escape leave the result as it is.
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnVekoMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnScriptedAnswer(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CVKColorButton m_btnOk;
    CVKColorButton m_btnCancel;
    CVKColorButton m_btnYes;
    CVKColorButton m_btnNo;
    CVKColorButton m_btnAbort;
    CVKColorButton m_btnRetry;
    CVKColorButton m_btnIgnore;
    Json::Value m_runs;
    CString m_strText;
    std::wstring m_caption;
    int m_nForm { 1 };  // 1 text, 2 JSON
    HICON m_hIcon;
    UINT m_nType { 0 };
    COLORREF m_clrText { 0 };
    CWnd* m_pParent { nullptr };
    int m_nReturn { 0 };
    POINT m_ptPos { -1, -1 };
    int m_nScripted { 0 };

private:
    // The type's buttons from left to right; empty for a type without buttons.
    std::vector<CVKColorButton*> Buttons();
    void EndWith(int value, bool cancel);
    // The font of the text form: the theme's common font, its height scaled; the caller deletes it.
    HFONT CreateTextFont() const;

    // The window that the worker posts to: set while the notification is registered.
    std::atomic<std::uint32_t> m_notifyWindow { 0 };
};
