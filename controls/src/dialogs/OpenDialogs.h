// The library's registries of the modeless windows it owns: the fading notices of each
// generation and the function pop-ups. A window that hands itself back is destroyed and deleted
// only when its registry holds it, which it may do from inside its own message handler (its
// last timer tick, its WM_CLOSE): nothing of the object is touched after that. UI thread only.
#pragma once

#include <cstddef>
#include <set>

class CDialog;
class CDlgFlushMsgBox;
class CDlgFlushMsgBox2;
class CDlgFuncHostPopup;

namespace zrctrls {

class OpenDialogRegistry {
public:
    void Add(CDialog* dialog);
    bool Holds(const CDialog* dialog) const;
    // When held: forgets it, destroys its window and deletes it; true then. Otherwise false,
    // and the dialog is left alone.
    bool Close(CDialog* dialog);
    std::size_t Count() const { return m_open.size(); }

private:
    std::set<const CDialog*> m_open;
};

// The registry of one kind of dialog.
template <class Dialog>
class OpenDialogs {
public:
    void Add(Dialog* dialog) { m_registry.Add(dialog); }
    bool Holds(const Dialog* dialog) const { return m_registry.Holds(dialog); }
    bool Close(Dialog* dialog) { return m_registry.Close(dialog); }
    std::size_t Count() const { return m_registry.Count(); }

private:
    OpenDialogRegistry m_registry;
};

OpenDialogs<CDlgFlushMsgBox>& OpenNotices();
OpenDialogs<CDlgFlushMsgBox2>& OpenNotices2();
OpenDialogs<CDlgFuncHostPopup>& OpenFunctionPopups();

}  // namespace zrctrls
