// CSkinColorButton: the drawing toolbar's colour button, drawn as its colour inside two one-pixel
// frames (the system shadow colour outside, the highlight colour inside). While its pop-up is
// open a left press that lands neither on the pop-up nor on the button closes it. Its owner acts
// on its command only once the button has seen input (the flag set by every message it is
// handed before dispatch).
//
// User-interface thread only.
#pragma once

#include "platform/afx/afxbutton.h"

namespace Veko::LineKit {

class CSkinColorButton : public CMFCColorButton {
    DECLARE_DYNAMIC(CSkinColorButton)
public:
    BOOL PreTranslateMessage(MSG* pMsg) override;
    bool HasSeenInput() const { return m_inputSeen; }

protected:
    void OnDrawFocusRect(CDC* pDC, const CRect& rectClient) override;
    void OnDraw(CDC* pDC, const CRect& rect, UINT uiState) override;

private:
    bool m_inputSeen { false };
};

}  // namespace Veko::LineKit
