/*
 * Clicks build one new drawing point by point. The drawing under construction lives in the manager
 * while m_step counts the points placed, and both must be cleared together with the mouse capture
 * when the work ends. Each click feeds its point to the drawing's implementation, and the click
 * that reaches the total step count stores the drawing. Moves update the floating point, Shift
 * levels a line's last point, and Escape or a failed placement discards everything. A right
 * release closes a drawing whose number of points is open.
 */
#include <cmath>

#include "drawing/component/LineKind.h"
#include "drawing/engine/DrawOperators.h"
#include "drawing/entity/EntGeneral.h"
#include "drawing/entity/EntityImplBase.h"
#include "drawing/manager/LineKitMgr.h"

namespace Veko::LineKit {

namespace {

LineKitMgr* Manager()
{
    return LineKitMgr::PeekInstance();
}

}  // namespace

void EntGeneralCreator::Finish(const ViewHandle& view)
{
    LineKitMgr* const manager = Manager();
    // This has to run before the creating entity is reset, because the drawing is read back from
    // the manager here.
    manager->AddEntity(view->GetChartKey(), manager->GetCreatingEntity());
    manager->SetCreatingEntity(nullptr);
    m_step = 0;
    manager->ResetToolBar(L"");
    view->SetMouseCapture(false);
    m_ownsMouse = false;
}

// Ends the construction without storing anything. OnRButtonUp also uses it as clean-up after
// storing, which works because the list keeps its own reference to the drawing.
void EntGeneralCreator::Cancel(const ViewHandle& view)
{
    LineKitMgr* const manager = Manager();
    manager->SetCreatingEntity(nullptr);
    m_step = 0;
    manager->ResetToolBar(L"");
    view->SetMouseCapture(false);
    m_ownsMouse = false;
}

int EntGeneralCreator::OnLButtonDown(UINT, const gePoint& point)
{
    LineKitMgr* const manager = Manager();
    if (!manager) return 0;
    // Step 0 means no point is placed yet, so a fresh drawing replaces whatever the manager held
    // as creating. Later clicks pick that same drawing up again through GetCreatingEntity.
    if (m_step == 0) {
        auto drawing = std::make_shared<EntGeneral>(m_name);
        int color = 0, width = 0, style = 0;
        if (manager->GetToolBarStyle(color, width, style))
            drawing->ApplyPenStyle(static_cast<unsigned>(color), width, style);
        Deselect();
        manager->SetCreatingEntity(drawing);
    }
    const ViewHandle view = CurrentView();
    if (!view) return 0;
    const std::shared_ptr<EntityI> creating = manager->GetCreatingEntity();
    const auto impl = creating ? creating->GetImpl() : nullptr;
    if (!impl) {
        // A type without an implementation places nothing.
        Cancel(view);
        return 0;
    }
    view->SetMouseCapture(true);
    m_ownsMouse = true;
    const EntityI::Transform transform = view->GetCoordTrans();
    bool placed = true;
    // The step is counted before the point is placed, since only the last point is levelled and
    // the count tells which one that is. With two steps, a first anchor at (3, 5) and a Shift
    // click at (10, 7), m_step becomes 2 and the point stored is (10, 5). A Shift click on the
    // first point takes the other path and keeps its own y.
    if (IsLineKind(m_name) && ShiftHeld()) {
        impl->IncreaseStep();
        ++m_step;
        if (static_cast<unsigned>(m_step) == impl->GetTotalSteps()) {
            gePoint first;
            AnchorOf(creating, transform, 0, first);
            const gePoint level(point.x, first.y);
            placed = Guarded([&] {
                impl->OnSetCurrPoint(transform, level);
                impl->OnAcceptPoint(transform, level);
            });
            if (placed) Finish(view);
        } else {
            placed = Guarded([&] {
                impl->OnSetCurrPoint(transform, point);
                impl->OnAcceptPoint(transform, point);
            });
        }
    } else {
        placed = Guarded([&] {
            impl->OnSetCurrPoint(transform, point);
            impl->OnAcceptPoint(transform, point);
        });
        impl->IncreaseStep();
        ++m_step;
        // Reaching the total is not enough: a point that threw must not lead to a stored drawing,
        // so it falls through to Cancel below.
        if (placed && static_cast<unsigned>(m_step) == impl->GetTotalSteps()) Finish(view);
    }
    if (!placed) Cancel(view);
    // Finish and Cancel have already cleared m_ownsMouse, so the result reports ownership only
    // while more points are expected.
    return EventWord(m_ownsMouse, true, true);
}

int EntGeneralCreator::OnMouseMove(UINT, const gePoint& point)
{
    LineKitMgr* const manager = Manager();
    const std::shared_ptr<EntityI> creating = manager ? manager->GetCreatingEntity() : nullptr;
    const bool inProgress = m_step > 0;
    auto* const impl = creating ? dynamic_cast<EntityImplBase*>(creating->GetImpl().get()) : nullptr;
    bool moved = false;
    if (inProgress && impl) {
        const gePoint current = impl->GetCurrPoint();
        // A change of at least Eps on either axis counts as movement; smaller jitter does not
        // reach the implementation.
        if (std::fabs(point.x - current.x) >= Eps || std::fabs(point.y - current.y) >= Eps) {
            const ViewHandle view = CurrentView();
            if (!view) return 0;
            moved = Guarded([&] { impl->OnSetCurrPoint(view->GetCoordTrans(), point); });
        }
    }
    return (m_ownsMouse ? OwnsMouseBit : 0) | (inProgress ? MovedOnBit : 0) | (moved ? DrawingBit | 1 : 0);
}

// Redraws the helper line when Shift goes down or up, without waiting for a mouse move. With Shift
// down the line runs level from the first anchor to the current x. This is display only; the
// levelled point itself is placed by OnLButtonDown.
int EntGeneralCreator::GuideLine(bool down)
{
    LineKitMgr* const manager = Manager();
    const std::shared_ptr<EntityI> creating = manager ? manager->GetCreatingEntity() : nullptr;
    auto* const impl = creating ? dynamic_cast<EntityImplBase*>(creating->GetImpl().get()) : nullptr;
    if (!impl || !IsLineKind(creating->GetType()) || impl->GetAnchorCounter() == 0) return 0;
    const ViewHandle view = CurrentView();
    if (!view) return 0;
    gePoint first;
    if (!impl->GetAnchorPoint(view->GetCoordTrans(), 0, first)) return 0;
    const gePoint current = impl->GetCurrPoint();
    if (down) {
        DrawGuideLine(view, creating, first, gePoint(current.x, first.y));
    } else {
        OnMouseMove(0, current);
        DrawGuideLine(view, creating, first, current);
    }
    return DrawingBit | 1;
}

int EntGeneralCreator::OnKeyDown(UINT key, UINT)
{
    if (key == ShiftKey) return GuideLine(true);
    if (key != EscapeKey) return 0;
    const ViewHandle view = CurrentView();
    if (!view) return 0;
    Cancel(view);
    return DrawingBit | 1;
}

int EntGeneralCreator::OnKeyUp(UINT key, UINT)
{
    return key == ShiftKey ? GuideLine(false) : 0;
}

int EntGeneralCreator::OnLButtonUp(UINT, const gePoint&)
{
    return m_step > 0 ? OwnsMouseBit : 0;
}

int EntGeneralCreator::OnRButtonDown(UINT, const gePoint&)
{
    return m_step > 0 ? OwnsMouseBit : 0;
}

int EntGeneralCreator::OnRButtonUp(UINT, const gePoint&)
{
    if (m_step == 0) return m_ownsMouse ? OwnsMouseBit : 0;
    LineKitMgr* const manager = Manager();
    const std::shared_ptr<EntityI> creating = manager->GetCreatingEntity();
    const auto impl = creating ? creating->GetImpl() : nullptr;
    // A drawing with a fixed number of points ignores the right button and stays under
    // construction.
    if (!impl || !impl->IsIndefinite()) return DrawingBit | (m_ownsMouse ? OwnsMouseBit : 0);
    const ViewHandle view = CurrentView();
    if (!view) return 0;
    // The points placed so far become the total. After three clicks the total is 3 and the drawing
    // is stored; after one click it is dropped, as at least two are needed.
    impl->SetTotalSteps(static_cast<unsigned>(m_step));
    if (m_step >= 2) manager->AddEntity(view->GetChartKey(), creating);
    Cancel(view);
    return DrawingBit | 1;
}

}  // namespace Veko::LineKit
