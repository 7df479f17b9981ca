// CVkSoftKeyboard: a small top-most keypad for passwords of digits. Ten digit keys (3000 to
// 3009), dealt anew at every show, and a backspace key (3010) type into a target edit window,
// or into the protected store of an attached version-1 password edit, so that the digits
// never pass through the physical keyboard. The keypad hides itself when a key loses the
// focus to a window that is neither the target nor one of its keys. UI thread only.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxwin.h"

class CVkPassEdit;

class ZRCTRLS_API CVkSoftKeyboard : public CWnd {
public:
    static constexpr UINT FirstKeyId = 3000;
    static constexpr UINT BackspaceKeyId = 3010;
    static constexpr int KeyCount = 11;
    static constexpr int Width = 97;
    static constexpr int Height = 90;
    static constexpr COLORREF BackColor = RGB(235, 235, 235);
    // The longest text the keys type; a digit past it is refused.
    static constexpr int MaxDigits = 31;

    CVkSoftKeyboard();
    ~CVkSoftKeyboard() override;

    // The hidden keypad "PriceSelector" at 0,0, owned by `parent`, in the parent's font.
    int Create(HWND parent);
    // Deals the ten digits over the digit keys.
    void Randomize();
    // Deals again, targets the edit, shows the keypad below it without activating it and
    // gives the focus back to the edit.
    void SetPosition(HWND edit);
    // Null detaches.
    void SetPassEdit(CVkPassEdit* edit) { m_pPassEdit = edit; }

    // Keys 0 to 9 are the digit keys, 10 the backspace.
    CButton& Key(int index) { return m_btnKeys[index]; }

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnClickedButton(UINT id);
    afx_msg void OnKillfocusButton(UINT id);
    DECLARE_MESSAGE_MAP()

    HWND m_hEdit;
    CButton m_btnKeys[KeyCount];
    CVkPassEdit* m_pPassEdit { nullptr };
};
