/*
 * Keeps sets of open dialogs by address and deletes a dialog only if its set still holds it. A
 * typed accessor for each kind hands out one shared registry.
 */
#include "dialogs/OpenDialogs.h"

#include "platform/afx/afxdlgs.h"

namespace zrctrls {

void OpenDialogRegistry::Add(CDialog* dialog)
{
    if (dialog) m_open.insert(dialog);
}

bool OpenDialogRegistry::Holds(const CDialog* dialog) const { return dialog && m_open.count(dialog) != 0; }

// The address alone is looked up, so a repeated call answers false without touching the object.
bool OpenDialogRegistry::Close(CDialog* dialog)
{
    // Forgotten first: its destruction may hand it back once more.
    if (!dialog || m_open.erase(dialog) == 0) return false;
    if (dialog->GetSafeHwnd()) dialog->DestroyWindow();
    delete dialog;
    return true;
}

// Built on first use, then shared by every caller.
OpenDialogs<CDlgFlushMsgBox>& OpenNotices()
{
    static OpenDialogs<CDlgFlushMsgBox> open;
    return open;
}

OpenDialogs<CDlgFlushMsgBox2>& OpenNotices2()
{
    static OpenDialogs<CDlgFlushMsgBox2> open;
    return open;
}

OpenDialogs<CDlgFuncHostPopup>& OpenFunctionPopups()
{
    static OpenDialogs<CDlgFuncHostPopup> open;
    return open;
}

}  // namespace zrctrls
