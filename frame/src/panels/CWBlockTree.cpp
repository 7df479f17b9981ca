// The block tree's content window.
#include "frame/panels/CWBlockTree.h"

#include "frame/panels/DlgBlockTree.h"
#include "frame/panels/FrameContentWindowImpl.h"

// Explicit instantiation builds the template's members for this policy here, where the Impl header
// supplies their bodies.
template class FrameContentWindow<CWBlockTreePolicy>;

CDlgBlockTree* CWBlockTreePolicy::Make(CWBlockTree& w, const TextMap& params)
{
    // The ids go onto the wrapper before the dialog exists, so they are set even if its window
    // cannot be made.
    ApplyPanelDataIds(w, params);
    auto* tree = new CDlgBlockTree;
    // Without a parent: the layout reparents it.
    tree->Create(nullptr);
    return tree;
}

void CWBlockTreePolicy::Release(CWBlockTree& w) { PanelPolicyDefaults::Release(w); }
bool CWBlockTreePolicy::HasWindow(const CWBlockTree& w) { return PanelPolicyDefaults::HasWindow(w); }
void CWBlockTreePolicy::SetParent(CWBlockTree& w, HWND parent) { PanelPolicyDefaults::SetParent(w, parent); }
void CWBlockTreePolicy::Show(CWBlockTree& w, bool show) { PanelPolicyDefaults::Show(w, show); }
void CWBlockTreePolicy::Move(CWBlockTree& w, int x, int y, int width, int height)
{
    PanelPolicyDefaults::Move(w, x, y, width, height);
}
BOOL CWBlockTreePolicy::PreTranslate(CWBlockTree& w, MSG* msg) { return PanelPolicyDefaults::PreTranslate(w, msg); }

void CWBlockTreePolicy::PreDestroy(CWBlockTree& w)
{
    // The expanded sections are read from live tree items, so this must run before the tree's
    // window goes. The same call also ends the dialog's subscription to block changes.
    if (CDlgBlockTree* tree = w.GetDialog()) tree->SaveExpandState();
}

std::shared_ptr<std::wstring> CWBlockTreePolicy::Command(CWBlockTree& w, const std::wstring& command, const TextMap&)
{
    return PanelPolicyDefaults::ParamCommand(w, command);
}
