/*
 * Existing drawings are selected, dragged, copied and deleted here. A left press hit-tests, marks
 * the drawing as selected and records either an anchor index or a reference point; moves then
 * apply the drag to the manager's selected drawing, and the release applies the last part and
 * saves. Press, move and release share m_leftPressed, m_dragAnchor and m_dragReference, so they
 * depend on that order. Locked drawings can be selected but are not dragged. Changes made while
 * moving are not saved before the release.
 */
#include <cmath>

#include "drawing/component/LineKind.h"
#include "drawing/engine/DrawOperators.h"
#include "drawing/entity/EntityImplBase.h"
#include "drawing/manager/LineKitMgr.h"
#include "platform/winuser.h"

namespace Veko::LineKit {

namespace {

// Both axes must differ by less than Eps; a change on one axis is enough to make the points
// different.
bool SamePoint(const gePoint& a, const gePoint& b)
{
    return std::fabs(a.x - b.x) < Eps && std::fabs(a.y - b.y) < Eps;
}

}  // namespace

int PickEntity::OnLButtonDown(UINT flags, const gePoint& point)
{
    const ViewHandle view = CurrentView();
    if (!view) return 0;
    LineKitMgr* const manager = LineKitMgr::PeekInstance();
    const OperatorHit hit = HitAt(view, point);
    if (hit.code == 0 || !hit.editable) {
        // Empty chart space deselects; a drawing that may not be edited changes nothing.
        const bool deselected = hit.code == 0 ? Deselect() : true;
        return EventWord(m_ownsMouse, deselected && !IsLocked(hit.drawing), deselected);
    }
    // The old selection loses its flag before the new one gets it, otherwise two drawings would
    // carry the selected bit.
    Deselect();
    std::shared_ptr<EntityI> dragged = hit.drawing;
    // Copying applies to a hit with code 2 only; Ctrl on an anchor hit, code 1, still drags that
    // anchor.
    if (hit.code == 2 && (m_copy || (flags & CtrlFlag))) {
        // The copy is stored before it moves, and dragged instead of the drawing clicked.
        dragged = hit.drawing->Clone();
        manager->AddEntity(view->GetChartKey(), dragged);
    }
    SetSelectedBit(dragged, true);
    manager->SetSelectedEntity(dragged);
    // -1 stands for dragging the whole drawing. A hit with code 1 on anchor 1 stores 1, while a
    // hit with code 2 stores -1 whatever the anchor says.
    m_dragAnchor = hit.code == 1 ? hit.anchor : -1;
    view->SetMouseCapture(true);
    m_ownsMouse = true;
    if (!m_leftPressed) {
        m_leftPressed = true;
        m_dragReference = point;
    }
    return EventWord(true, !IsLocked(dragged), true);
}

int PickEntity::OnMouseMove(UINT, const gePoint& point)
{
    const ViewHandle view = CurrentView();
    if (!view) return 0;
    LineKitMgr* const manager = LineKitMgr::PeekInstance();
    const OperatorHit hit = HitAt(view, point);
    // A repeated event at the same place stops here, before it can touch the hover or the drag.
    if (SamePoint(point, m_lastPoint)) return EventWord(m_ownsMouse, hit.code != 0, false);
    m_lastPoint = point;
    const int own = m_ownsMouse ? OwnsMouseBit : 0;
    if (!m_leftPressed) {
        if (!TrackHover(hit)) return own;
        return own | MovedOnBit | (hit.drawing ? DrawingBit : 0) | 1;
    }
    const std::shared_ptr<EntityI> selected = manager->GetSelectedEntity();
    if (!selected || IsLocked(selected)) return own;
    const EntityI::Transform transform = view->GetCoordTrans();
    bool moved = false;
    if (m_dragAnchor < 0) {
        // The offset is old position minus new. From a reference of (10, 5) to a pointer at (12,
        // 5), Move receives (-2, 0).
        moved = Guarded([&] { selected->Move(transform, m_dragReference.x - point.x, m_dragReference.y - point.y); });
        // Each move passes only the step since the previous one. Without this update, going from
        // 10 to 12 and on to 13 would pass -2 and then -3 instead of -1.
        m_dragReference = point;
    } else {
        moved = Guarded([&] { selected->ModifyAnchor(transform, static_cast<unsigned>(m_dragAnchor), point); });
    }
    if (!moved) return own;
    return own | MovedOnBit | DrawingBit | 1;
}

int PickEntity::OnLButtonUp(UINT, const gePoint& point)
{
    if (!m_leftPressed) return m_ownsMouse ? OwnsMouseBit : 0;
    // Cleared before the view is checked, so a release without a view still ends the drag.
    m_leftPressed = false;
    const ViewHandle view = CurrentView();
    if (!view) return 0;
    LineKitMgr* const manager = LineKitMgr::PeekInstance();
    const std::shared_ptr<EntityI> selected = manager->GetSelectedEntity();
    bool done = false;
    // A drawing deleted meanwhile (in another pane) is stored no more.
    if (selected && !IsLocked(selected) && manager->FindChartKeyOf(selected->GetIdentity()) == KeyOf(selected, view)) {
        const EntityI::Transform transform = view->GetCoordTrans();
        const std::wstring key = KeyOf(selected, view);
        if (m_dragAnchor < 0) {
            done = Guarded([&] { selected->Move(transform, m_dragReference.x - point.x, m_dragReference.y - point.y); });
            m_dragReference = point;
        } else if (IsLineKind(selected->GetType()) && ShiftHeld()) {
            gePoint other;
            AnchorOf(selected, transform, m_dragAnchor == 0 ? 1 : 0, other);
            done = Guarded([&] {
                selected->ModifyAnchor(transform, static_cast<unsigned>(m_dragAnchor), gePoint(point.x, other.y));
            });
            // The selection ends here, yet the save below still works, because the local pointer
            // keeps the drawing alive and the key was taken earlier.
            Deselect();
            m_step = 0;
            m_ownsMouse = false;
        } else {
            done = Guarded([&] { selected->ModifyAnchor(transform, static_cast<unsigned>(m_dragAnchor), point); });
        }
        // A failed edit is not written to storage.
        if (done) manager->SaveEntity(key, selected->GetIdentity());
    }
    view->SetMouseCapture(false);
    m_ownsMouse = false;
    return EventWord(false, done, done);
}

int PickEntity::OnLButtonDblClk(UINT, const gePoint&)
{
    LineKitMgr* const manager = LineKitMgr::PeekInstance();
    const std::shared_ptr<EntityI> selected = manager ? manager->GetSelectedEntity() : nullptr;
    const int own = m_ownsMouse ? OwnsMouseBit : 0;
    if (!selected) return own;
    Guarded([&] { selected->LeftDblDown(); });
    return own | MovedOnBit | 1;
}

// Applies or lifts the levelling as Shift changes during an anchor drag. Key events carry no
// position, so the last mouse point is used: its own y when Shift is up, the opposite anchor's y
// when it is down. Unlike the creator's guide line, this changes the drawing's anchor as well as
// drawing the line.
int PickEntity::ShiftPreview(bool down)
{
    LineKitMgr* const manager = LineKitMgr::PeekInstance();
    const std::shared_ptr<EntityI> selected = manager ? manager->GetSelectedEntity() : nullptr;
    const auto* const entity = dynamic_cast<const EntityBase*>(selected.get());
    if (!entity || !IsLineKind(selected->GetType()) || !entity->HasState(EntitySelected) || m_dragAnchor < 0) return 0;
    const ViewHandle view = CurrentView();
    if (!view) return 0;
    const EntityI::Transform transform = view->GetCoordTrans();
    gePoint other;
    // Without the opposite anchor there is no height to level to, so the drawing stays untouched.
    if (!AnchorOf(selected, transform, m_dragAnchor == 0 ? 1 : 0, other)) return 0;
    const gePoint preview = down ? gePoint(m_lastPoint.x, other.y) : m_lastPoint;
    Guarded([&] {
        selected->ModifyAnchor(transform, static_cast<unsigned>(m_dragAnchor), preview);
        if (const auto impl = selected->GetImpl()) impl->OnSetCurrPoint(transform, preview);
    });
    DrawGuideLine(view, selected, other, preview);
    return DrawingBit | 1;
}

int PickEntity::OnKeyDown(UINT key, UINT)
{
    if (key == ShiftKey) return ShiftPreview(true);
    if (key != DeleteKey) return 0;
    LineKitMgr* const manager = LineKitMgr::PeekInstance();
    const std::shared_ptr<EntityI> selected = manager ? manager->GetSelectedEntity() : nullptr;
    if (!selected) return 0;
    const ViewHandle view = manager->GetCurrentChartView();
    manager->RemoveEntity(KeyOf(selected, view), selected->GetIdentity());
    manager->SetSelectedEntity(nullptr);
    // The deleted drawing may also be the hovered one, so both references are dropped.
    manager->SetHoverEntity(nullptr);
    return DrawingBit | 1;
}

int PickEntity::OnKeyUp(UINT key, UINT)
{
    return key == ShiftKey ? ShiftPreview(false) : 0;
}

int PickEntity::OnRButtonDown(UINT, const gePoint& point)
{
    const ViewHandle view = CurrentView();
    if (!view) return 0;
    LineKitMgr* const manager = LineKitMgr::PeekInstance();
    const OperatorHit hit = HitAt(view, point);
    if (hit.code == 0) {
        manager->SetHoverEntity(nullptr);
        const bool deselected = Deselect();
        return EventWord(m_ownsMouse, deselected, deselected);
    }
    if (hit.editable) {
        // The hover is cleared so the drawing is not held as hovered and selected at once.
        manager->SetHoverEntity(nullptr);
        manager->SetSelectedEntity(hit.drawing);
        m_rightPressed = true;
    }
    return EventWord(m_ownsMouse, !IsLocked(hit.drawing), true);
}

int PickEntity::OnRButtonUp(UINT, const gePoint&)
{
    // Only a right press that landed on an editable drawing sets this flag; other releases just
    // report the current ownership.
    if (!m_rightPressed) return m_ownsMouse ? OwnsMouseBit : 0;
    m_rightPressed = false;
    m_ownsMouse = false;
    return 0;
}

}  // namespace Veko::LineKit
