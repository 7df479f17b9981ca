// Boost.Python comes first (a drawing's script error is caught here), so this file compiles
// alone, outside the batches.
#include <boost/python.hpp>

#include <cstdio>
#include <exception>

#include "drawing/engine/Canvas.h"
#include "drawing/engine/DrawOperators.h"
#include "drawing/entity/ChartDataList.h"
#include "drawing/entity/EntGeneral.h"
#include "drawing/entity/EntityImplBase.h"
#include "drawing/manager/LineKitMgr.h"
#include "drawing/view/ChartView.h"
#include "platform/winuser.h"
#include "vekopython/PyErrors.h"

namespace Veko::LineKit {

// Returns an empty handle, with a message on stderr, when there is no manager or no current view.
// A non-empty result therefore also shows that the manager exists, which several handlers rely on
// when they use PeekInstance unchecked.
OperatorBase::ViewHandle OperatorBase::CurrentView()
{
    LineKitMgr* const manager = LineKitMgr::PeekInstance();
    ViewHandle view = manager ? manager->GetCurrentChartView() : ViewHandle();
    if (!view) std::fprintf(stderr, "ptrChartView is null pointer.\n");
    return view;
}

// Runs a drawing operation and turns a failure into false, so that a script error does not escape
// into the event handler. The Python exception needs its own handler because it does not derive
// from std::exception. Exceptions of other types still pass through.
bool OperatorBase::Guarded(const std::function<void()>& operation)
{
    try {
        operation();
        return true;
    } catch (const boost::python::error_already_set&) {
        Python::ReportPythonError();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "LineKit: a drawing failed: %s\n", error.what());
    }
    return false;
}

OperatorHit OperatorBase::HitAt(const ViewHandle& view, const gePoint& point, bool ownKeyOnly)
{
    OperatorHit hit;
    LineKitMgr* const manager = LineKitMgr::PeekInstance();
    if (!manager || !view) return hit;
    const std::wstring key = view->GetChartKey();
    const EntityI::Transform transform = view->GetCoordTrans();
    const bool ok = Guarded([&] {
        std::shared_ptr<ChartDataList> list;
        // With cross-period display on, the list may belong to another chart. FindHitList only
        // picks the list; the test below runs on it again to fill in the drawing and the anchor.
        if (!ownKeyOnly && manager->CrossPeriodDisplayOn()) {
            int code = 0;
            list = manager->FindHitList(key, transform, point, code);
        } else if (manager->HasChartDataList(key)) {
            list = manager->GetChartDataList(key);
        }
        if (list) hit.code = list->HitTestAll(transform, point, hit.drawing, hit.anchor);
    });
    // A fresh hit is returned because the search may have written an anchor before it missed or
    // threw.
    if (!ok || hit.code == 0) return OperatorHit();
    const std::wstring owner = hit.drawing->GetOwnerChart();
    // A drawing is editable if it has no owner, belongs to this chart, or comes from a list the
    // manager reports as shown here.
    hit.editable = owner.empty() || owner == key || manager->IsListShown(true, owner, key);
    return hit;
}

// The owner chart wins, and the view's key is the fallback for a drawing without one. With neither
// owner nor view the result is empty.
std::wstring OperatorBase::KeyOf(const std::shared_ptr<EntityI>& drawing, const ViewHandle& view)
{
    const std::wstring owner = drawing ? drawing->GetOwnerChart() : std::wstring();
    return owner.empty() && view ? view->GetChartKey() : owner;
}

// A null drawing, or one not based on EntityBase, counts as unlocked, so callers may pass the
// drawing of a missed hit.
bool OperatorBase::IsLocked(const std::shared_ptr<EntityI>& drawing)
{
    const auto* const entity = dynamic_cast<const EntityBase*>(drawing.get());
    return entity && entity->HasState(EntityLocked);
}

// Changes only the flag in the drawing. The manager's selected pointer is separate, and Deselect
// shows the pair of updates that keeps both in step.
void OperatorBase::SetSelectedBit(const std::shared_ptr<EntityI>& drawing, bool on)
{
    if (auto* const entity = dynamic_cast<EntityBase*>(drawing.get())) entity->SetStateBits(EntitySelected, on);
}

bool OperatorBase::Deselect()
{
    LineKitMgr* const manager = LineKitMgr::PeekInstance();
    const auto selected = manager ? manager->GetSelectedEntity() : nullptr;
    if (!selected) return false;
    SetSelectedBit(selected, false);
    manager->SetSelectedEntity(nullptr);
    return true;
}

bool OperatorBase::ShiftHeld()
{
    // The high bit tells whether the key is down; the low bit is the toggle state and must be
    // masked out. A value of 0x0001 thus counts as not held.
    return (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

bool OperatorBase::AnchorOf(const std::shared_ptr<EntityI>& drawing, const EntityI::Transform& transform,
                            unsigned index, gePoint& point)
{
    auto* const base = drawing ? dynamic_cast<EntityImplBase*>(drawing->GetImpl().get()) : nullptr;
    return base && base->GetAnchorPoint(transform, index, point);
}

// Both ends arrive in chart coordinates and are converted to canvas coordinates first. Nothing is
// drawn without a ChartView, a transform and a drawing.
void OperatorBase::DrawGuideLine(const ViewHandle& view, const std::shared_ptr<EntityI>& drawing, const gePoint& from,
                                 const gePoint& to)
{
    auto* const chartView = dynamic_cast<ChartView*>(view.get());
    const EntityI::Transform transform = view ? view->GetCoordTrans() : EntityI::Transform();
    if (!chartView || !transform || !drawing) return;
    gePoint a, b;
    transform->Bar2Cvs(from, a);
    transform->Bar2Cvs(to, b);
    chartView->GetMainCanvas()->DrawLine(a, b, 0, drawing->GetIdentity() + L".Line");
}

// Returns true whenever a drawing is hit, even the one already hovered, and once more when the
// pointer leaves it. Moving over empty space after that gives false.
bool OperatorBase::TrackHover(const OperatorHit& hit)
{
    LineKitMgr* const manager = LineKitMgr::PeekInstance();
    if (!manager) return false;
    if (hit.drawing) {
        manager->SetHoverEntity(hit.drawing);
        return true;
    }
    if (!manager->GetHoverEntity()) return false;
    manager->SetHoverEntity(nullptr);
    return true;
}

}  // namespace Veko::LineKit
