// CAmountEdit: the numeric edit of the alarm editors. It takes digits and backspace always, and
// "." and "-" while the text holds no "."; everything else is dropped. A paste goes in as if the
// clipboard's characters were typed one by one, so an amount never takes letters.
//
// Threads: the user-interface thread of its dialog.
#pragma once

#include "platform/afx/afxctrls.h"

namespace zrtools {

class CAmountEdit : public CEdit {
public:
    virtual bool IsCharAccepted(wchar_t ch);

protected:
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg LRESULT OnPaste(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void PasteAccepted();
};

}  // namespace zrtools
