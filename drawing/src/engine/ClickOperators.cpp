/*
 * A left press is turned into one action on the drawing under the pointer. The shared click
 * handler hit-tests the current chart's own list, clears the old selection's bit and hands the
 * drawing's key and identity to Act, which subclasses implement as delete or hide. A press on
 * empty space deselects instead, and either way the toolbar is reset.
 */
#include "drawing/engine/DrawOperators.h"
#include "drawing/manager/LineKitMgr.h"

namespace Veko::LineKit {

int ClickOperator::OnLButtonDown(UINT, const gePoint& point)
{
    const ViewHandle view = CurrentView();
    if (!view) return 0;
    LineKitMgr* const manager = LineKitMgr::PeekInstance();
    const OperatorHit hit = HitAt(view, point, true);
    bool done = true;
    if (hit.code != 0) {
        if (const auto selected = manager->GetSelectedEntity()) SetSelectedBit(selected, false);
        // KeyOf prefers the drawing's owner chart, so the manager is asked about the list that
        // stores it.
        Act(KeyOf(hit.drawing, view), hit.drawing->GetIdentity());
    } else {
        done = Deselect();
    }
    manager->ResetToolBar(L"");
    return EventWord(false, done, done);
}

int ClickOperator::OnLButtonUp(UINT, const gePoint&)
{
    return m_ownsMouse ? OwnsMouseBit : 0;
}

int ClickOperator::OnMouseMove(UINT, const gePoint& point)
{
    const ViewHandle view = CurrentView();
    if (!view) return 0;
    const bool changed = TrackHover(HitAt(view, point, true));
    return EventWord(false, changed, changed);
}

int DeleteEntity::OnKeyDown(UINT key, UINT)
{
    LineKitMgr* const manager = LineKitMgr::PeekInstance();
    const auto selected = manager ? manager->GetSelectedEntity() : nullptr;
    if (key != DeleteKey || !selected) return 0;
    manager->RemoveEntity(KeyOf(selected, manager->GetCurrentChartView()), selected->GetIdentity());
    // The manager would otherwise go on holding the removed drawing as its selection.
    manager->SetSelectedEntity(nullptr);
    return 0;
}

void DeleteEntity::Act(const std::wstring& key, const std::wstring& identity)
{
    LineKitMgr::PeekInstance()->RemoveEntity(key, identity);
}

void HideEntity::Act(const std::wstring& key, const std::wstring& identity)
{
    LineKitMgr::PeekInstance()->SetEntityHidden(key, identity, true);
}

}  // namespace Veko::LineKit
