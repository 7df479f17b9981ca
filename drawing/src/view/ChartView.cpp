/*
 * Shows one chart's drawings and passes its mouse and key input to the manager's current operator.
 * Draw fills two canvases and paints them in turn: the main one holds the stored lists, the top
 * one the drawings being created, hovered over or selected. The manager is shared by the views and
 * looked up on each call, while the rectangle, transform and stock record belong to this view. The
 * rectangle and transform have to be set before drawings land in the right place.
 */
#include "drawing/view/ChartView.h"

#include "drawing/engine/Canvas.h"
#include "drawing/engine/CanvasImplI.h"
#include "drawing/entity/ChartDataList.h"
#include "drawing/entity/EntityBase.h"
#include "drawing/manager/LineKitMgr.h"
#include "drawing/store/LineKitDbMgr.h"
#include "platform/format.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MouseCaptureI.h"
#include "sdk/component/ServiceGetter.h"

namespace Veko::LineKit {

namespace {

// The size of a canvas before the chart gives the view its rectangle.
constexpr int InitialCanvasSize = 10;

// The result can be null. DrawLists and DrawActive use it untested, so they may be called only
// after Draw has checked it.
LineKitMgr* Manager()
{
    return LineKitMgr::PeekInstance();
}

std::shared_ptr<DrawOperatorI> CurrentOperator()
{
    LineKitMgr* const manager = Manager();
    return manager ? manager->GetOperator() : nullptr;
}

void ApplyListRecord(const std::shared_ptr<EntityI>& drawing, int word, int precision)
{
    if (auto* const entity = dynamic_cast<EntityBase*>(drawing.get())) {
        entity->SetListWord(word);
        entity->SetPrecision(precision);
    }
}

}  // namespace

ChartView::ChartView(void* context, unsigned contextNumber, std::wstring chartKey)
    : m_chartKey(std::move(chartKey)), m_mainCanvas(std::make_shared<Canvas>(InitialCanvasSize, InitialCanvasSize)),
      m_topCanvas(std::make_shared<Canvas>(InitialCanvasSize, InitialCanvasSize)), m_context(context),
      m_contextNumber(contextNumber)
{
}

ChartView::~ChartView() = default;

// Only asks the instruction service for a repaint; nothing is drawn during this call by the view
// itself, and without the service the request is dropped.
void ChartView::Repaint()
{
    const auto instructions = Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">();
    if (instructions) instructions->Execute(L"KLineRepaint", { { L"PaintMode", L"RepaintTop" } }, {});
}

std::wstring ChartView::GetViewId()
{
    return m_chartKey + platform::FormatW(L"_%8dx", static_cast<int>(m_contextNumber));
}

void ChartView::SetMouseCapture(bool on)
{
    if (!m_capture) return;
    if (on) m_capture->Capture();
    else m_capture->Release();
}

void ChartView::SetRect(int x, int y, int width, int height)
{
    m_rect = RECT { x, y, x + width, y + height };
    // Walks over pointers to the members so that an empty one can be filled in place. Resizing a
    // canvas loses its picture, which Draw builds again from scratch.
    for (std::shared_ptr<Canvas>* canvas : { &m_mainCanvas, &m_topCanvas }) {
        if (!*canvas) *canvas = std::make_shared<Canvas>(width, height);
        else if (const auto impl = (*canvas)->GetImpl()) impl->SetSize(width, height);
    }
}

void ChartView::GetRect(int& left, int& top, int& right, int& bottom)
{
    left = m_rect.left;
    top = m_rect.top;
    right = m_rect.right;
    bottom = m_rect.bottom;
}

void ChartView::SetCoordTrans(Utility::Handle<CoordTransI> transform)
{
    // The view keeps its own handle besides the canvases' copies, because list drawing, hit tests
    // and double-clicks need the transform too.
    m_transform = transform;
    for (const std::shared_ptr<Canvas>& canvas : { m_mainCanvas, m_topCanvas })
        if (const auto impl = canvas ? canvas->GetImpl() : nullptr) impl->SetCoordTrans(transform);
}

void ChartView::SetStockRecord(const StockRecord& record)
{
    // Kept even when the chart has no list yet, since DrawOnTop takes the precision from it. Only
    // a chart with a list has the record passed on and saved.
    m_record = record;
    LineKitMgr* const manager = Manager();
    if (!manager || !manager->HasChartDataList(m_chartKey)) return;
    manager->GetChartDataList(m_chartKey)->SetStockRecord(record);
    if (LineKitDbMgr* const store = manager->GetStore())
        store->SavePageParam(m_chartKey, LineKitMgr::PageParamToJson(record));
}

// Idle means that nothing is being created and no list shown here has entries. With cross-period
// display on, the lists of the other charts count as well, so a view whose own list is empty may
// still be busy.
bool ChartView::IsIdle()
{
    LineKitMgr* const manager = Manager();
    if (!manager) return true;
    if (manager->GetCreatingEntity()) return false;
    if (manager->CrossPeriodDisplayOn()) {
        // The loop has no condition of its own: it ends with true once the lists run out, or with
        // false at the first visible list that has entries.
        for (unsigned i = 0;; ++i) {
            if (i >= manager->GetChartDataListCount()) return true;
            const auto list = manager->GetVisibleListAt(i, m_chartKey);
            if (list && list->GetCount() > 0) return false;
        }
    }
    const auto list = manager->HasChartDataList(m_chartKey) ? manager->GetChartDataList(m_chartKey) : nullptr;
    return !list || list->GetCount() == 0;
}

bool ChartView::Draw(HDC dc)
{
    LineKitMgr* const manager = Manager();
    if (!manager) return true;
    const bool ownList = manager->HasChartDataList(m_chartKey) && manager->GetChartDataList(m_chartKey)->GetCount() > 0;
    // Leaves the device context untouched when there is nothing to show. With cross-period display
    // on it goes ahead regardless, because other charts' lists may hold something.
    if (!manager->CrossPeriodDisplayOn() && !ownList && !manager->GetCreatingEntity()) return true;
    DrawLists();
    DrawActive();
    // The order matters: the top canvas is painted second, so active drawings lie over the stored
    // ones.
    for (const std::shared_ptr<Canvas>& canvas : { m_mainCanvas, m_topCanvas })
        if (const auto impl = canvas->GetImpl()) impl->PaintTo(dc, m_rect.left, m_rect.top);
    return true;
}

void ChartView::DrawLists()
{
    LineKitMgr* const manager = Manager();
    const auto impl = m_mainCanvas->GetImpl();
    if (!impl) return;
    // Cleared before the test for a list. Draw also gets here for a drawing in progress on a chart
    // without a list, and an old picture would otherwise stay.
    impl->Clear(0);
    if (!manager->CrossPeriodDisplayOn()) {
        if (!manager->HasChartDataList(m_chartKey)) return;
        const auto list = manager->GetChartDataList(m_chartKey);
        // Set before each DrawAll, so the list draws with this view's number whatever it carried
        // before.
        list->SetListWord(static_cast<int>(m_contextNumber));
        list->DrawAll(m_transform, m_mainCanvas);
        return;
    }
    for (unsigned i = 0; i < manager->GetChartDataListCount(); ++i) {
        const auto list = manager->GetVisibleListAt(i, m_chartKey);
        if (!list) continue;
        list->SetListWord(static_cast<int>(m_contextNumber));
        list->DrawAll(m_transform, m_mainCanvas);
    }
}

// Asks the manager whether the drawing is visible under this chart key, rather than searching the
// list. A null drawing gives false, which lets DrawActive pass on an empty hover or selection.
bool ChartView::ListHolds(const std::shared_ptr<EntityI>& drawing) const
{
    LineKitMgr* const manager = Manager();
    return drawing && manager && manager->IsEntityVisible(m_chartKey, drawing->GetIdentity());
}

void ChartView::DrawOnTop(const std::shared_ptr<EntityI>& drawing, int mode, bool shown)
{
    if (!drawing || !shown) return;
    // These drawings are drawn directly and not through a list's DrawAll, so they need this view's
    // number and precision first. A drawing that is no EntityBase is drawn without them.
    ApplyListRecord(drawing, static_cast<int>(m_contextNumber), m_record.Precision);
    drawing->Draw(m_transform, m_topCanvas, mode);
}

void ChartView::DrawActive()
{
    LineKitMgr* const manager = Manager();
    const auto impl = m_topCanvas->GetImpl();
    if (!impl) return;
    impl->Clear(0);
    // Without an operator each drawing gets mode 0. With one, the mode tells created (1), hovered
    // (2) and selected (3) apart.
    const bool active = manager->GetOperator() != nullptr;
    const bool current = manager->GetCurrentChartView().get() == this;
    // A drawing in progress appears only in the current view, whereas hovered and selected ones
    // appear in every view where they are visible. One that is both hovered and selected is drawn
    // twice, with mode 3 last and so on top.
    DrawOnTop(manager->GetCreatingEntity(), active ? 1 : 0, current);
    DrawOnTop(manager->GetHoverEntity(), active ? 2 : 0, ListHolds(manager->GetHoverEntity()));
    DrawOnTop(manager->GetSelectedEntity(), active ? 3 : 0, ListHolds(manager->GetSelectedEntity()));
}

int ChartView::OnLButtonDown(UINT flags, const gePoint& point)
{
    // The local shared pointer keeps the operator alive through the call, even if the handler
    // makes the manager switch to another. The other input handlers do the same, and answer 0 when
    // there is no operator.
    const auto op = CurrentOperator();
    return op ? op->OnLButtonDown(flags, point) : 0;
}

int ChartView::OnLButtonUp(UINT flags, const gePoint& point)
{
    const auto op = CurrentOperator();
    return op ? op->OnLButtonUp(flags, point) : 0;
}

int ChartView::OnMouseMove(UINT flags, const gePoint& point)
{
    const auto op = CurrentOperator();
    return op ? op->OnMouseMove(flags, point) : 0;
}

int ChartView::OnKeyDown(UINT key, UINT repeat)
{
    const auto op = CurrentOperator();
    return op ? op->OnKeyDown(key, repeat) : 0;
}

int ChartView::OnKeyUp(UINT key, UINT repeat)
{
    const auto op = CurrentOperator();
    return op ? op->OnKeyUp(key, repeat) : 0;
}

int ChartView::OnRButtonDown(UINT flags, const gePoint& point)
{
    const auto op = CurrentOperator();
    return op ? op->OnRButtonDown(flags, point) : 0;
}

int ChartView::OnRButtonUp(UINT flags, const gePoint& point)
{
    const auto op = CurrentOperator();
    return op ? op->OnRButtonUp(flags, point) : 0;
}

// Takes off the view's corner before converting: with the view at (100, 50), a click at (130, 70)
// is converted as (30, 20). Without a transform the result is a default gePoint.
gePoint ChartView::BarOfWindowPoint(POINT point) const
{
    gePoint bar;
    if (m_transform)
        m_transform->Scs2Bar(gePoint(static_cast<double>(point.x - m_rect.left), static_cast<double>(point.y - m_rect.top)),
                             bar);
    return bar;
}

int ChartView::OnLButtonDblClk(UINT flags, POINT point)
{
    const auto op = CurrentOperator();
    // The double-click arrives as a raw window point, unlike the other mouse events, whose gePoint
    // is forwarded unchanged.
    return op ? op->OnLButtonDblClk(flags, BarOfWindowPoint(point)) : 0;
}

int ChartView::OnAuxCommand()
{
    const auto op = CurrentOperator();
    return op ? op->OnAuxCommand() : 0;
}

bool ChartView::IsCreating()
{
    LineKitMgr* const manager = Manager();
    return manager && manager->GetCreatingEntity();
}

// Asks the manager as a whole, so a drawing hovered over or selected in another chart counts here
// too.
bool ChartView::HasActiveDrawing()
{
    LineKitMgr* const manager = Manager();
    return manager && (manager->GetCreatingEntity() || manager->GetHoverEntity() || manager->GetSelectedEntity());
}

void ChartView::BuildContextMenu(const gePoint& point, std::vector<Json::Value>& items)
{
    LineKitMgr* const manager = Manager();
    if (!manager || !manager->HasChartDataList(m_chartKey)) return;
    std::shared_ptr<EntityI> hit;
    int anchor = -1;
    // Only this chart's own list is tested, even when cross-period display shows others. On a
    // miss, items stays as it was.
    if (manager->GetChartDataList(m_chartKey)->HitTestAll(m_transform, point, hit, anchor) == 0 || !hit) return;
    const auto* const entity = dynamic_cast<const EntityBase*>(hit.get());
    // A hit that is no EntityBase counts as unlocked and so gets the lock row.
    const bool locked = entity && entity->HasState(EntityLocked);
    const std::pair<const wchar_t*, const wchar_t*> rows[] = {
        { L"删除画线", L"DeleteLine" },
        { L"删除所有画线", L"DeleteAllLine" },
        { L"隐藏画线", L"HideLine" },
        locked ? std::pair { L"解锁画线", L"UnLockLine" } : std::pair { L"锁定画线", L"LockLine" },
        { L"画线属性", L"DrawLineProperty" },
        { L"画线管理", L"DrawLineManage" },
    };
    for (const auto& [desc, instruct] : rows) {
        Json::Value item(Json::objectValue);
        item[L"Desc"] = desc;
        item[L"Instruct"] = instruct;
        // All six rows carry the identity of the drawing that was hit, including those that act on
        // more than one drawing. Rows are appended, so entries already in the vector remain.
        item[L"UserData"] = hit->GetIdentity();
        items.push_back(item);
    }
}

}  // namespace Veko::LineKit
