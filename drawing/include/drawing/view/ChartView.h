// ChartView: the drawing tools' half of one chart pane. It owns the main canvas (the pane's
// drawings) and the top canvas (the drawings being made, hovered and selected), paints both onto
// the chart's DC at its rectangle, passes the pane's mouse and key events to the manager's
// current operator, offers the drawing entries of the pane's context menu and asks the chart to
// repaint its top layer.
//
// The chart context is only stored and numbered; the view id is the chart key, "_", that number
// right-aligned in 8 and "x". User-interface thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/component/ChartViewI.h"

namespace Veko::LineKit {

class Canvas;
class ChartDataList;
class EntityI;

class ChartView : public Interface::ChartViewI {
public:
    ChartView(void* context, unsigned contextNumber, std::wstring chartKey);
    ~ChartView() override;

    Utility::Handle<CoordTransI> GetCoordTrans() override { return m_transform; }
    std::wstring GetChartKey() override { return m_chartKey; }
    const StockRecord& GetStockRecord() override { return m_record; }
    // "KLineRepaint" with {"PaintMode": "RepaintTop"}; nothing without the instruction service.
    void Repaint() override;
    std::wstring GetViewId() override;
    void SetMouseCapture(bool on) override;
    void SetRect(int x, int y, int width, int height) override;
    void GetRect(int& left, int& top, int& right, int& bottom) override;
    void SetCoordTrans(Utility::Handle<CoordTransI> transform) override;
    // Also into the key's list and its stored page row, when the list exists.
    void SetStockRecord(const StockRecord& record) override;
    bool Draw(HDC dc) override;
    int OnLButtonDown(UINT flags, const gePoint& point) override;
    int OnLButtonUp(UINT flags, const gePoint& point) override;
    int OnMouseMove(UINT flags, const gePoint& point) override;
    int OnKeyDown(UINT key, UINT repeat) override;
    int OnKeyUp(UINT key, UINT repeat) override;
    int OnRButtonDown(UINT flags, const gePoint& point) override;
    int OnRButtonUp(UINT flags, const gePoint& point) override;
    void SetMouseCaptureHandler(Utility::Handle<MouseCaptureI> handler) override { m_capture = std::move(handler); }
    // The six drawing rows for the drawing under the point; nothing when none is hit.
    void BuildContextMenu(const gePoint& point, std::vector<Json::Value>& items) override;
    bool IsIdle() override;
    // The window point, converted here.
    int OnLButtonDblClk(UINT flags, POINT point) override;
    bool IsCreating() override;
    bool HasActiveDrawing() override;
    int OnAuxCommand() override;

    void* GetContext() const { return m_context; }
    std::shared_ptr<Canvas> GetMainCanvas() const { return m_mainCanvas; }
    std::shared_ptr<Canvas> GetTopCanvas() const { return m_topCanvas; }

private:
    // The drawing lists this view shows: its own key's, and with a cross-period option the
    // other periods' that the option admits.
    void DrawLists();
    void DrawActive();
    void DrawOnTop(const std::shared_ptr<EntityI>& drawing, int mode, bool ownView);
    bool ListHolds(const std::shared_ptr<EntityI>& drawing) const;
    gePoint BarOfWindowPoint(POINT point) const;

    std::wstring m_chartKey;
    Utility::Handle<CoordTransI> m_transform;
    StockRecord m_record;
    std::shared_ptr<Canvas> m_mainCanvas;
    std::shared_ptr<Canvas> m_topCanvas;
    RECT m_rect {};
    void* m_context { nullptr };
    unsigned m_contextNumber { 0 };
    Utility::Handle<MouseCaptureI> m_capture;
};

}  // namespace Veko::LineKit
