// The drawing tools' bridge on the time-sharing chart: one chart view of the drawing-tool
// service over the price pane, its coordinate transform over the chart's minute bars and its
// cursor confinement; paint, mouse and key events of the element go to the view. Without the
// service every operation does nothing. User-interface thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "charts/element/BaseUI.h"
#include "charts/layers/DataLib.h"
#include "sdk/core/Handle.h"
#include "sdk/quote/DataKey.h"

class CCoordTrans;
class CGraphContext;
class CLineKitMouseCaptrue;
class TrendChartI;
namespace Veko {
struct TrendPoint;
}
namespace Veko::Interface {
class ChartViewI;
}
namespace Veko::LineKit {
struct gePoint;
}

class CDrawLine : public CBaseUI {
public:
    CDrawLine(ElementHost* host, CBaseUI* parent);
    ~CDrawLine() override;

    int OnDestroyElement() override;
    int OnLButtonDown(UINT flags, POINT point) override;
    int OnLButtonUp(UINT flags, POINT point) override;
    int OnRButtonDown(UINT flags, POINT point) override;
    int OnRButtonUp(UINT flags, POINT point) override;
    int OnLButtonDblClk(UINT flags, POINT point) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    int OnMouseMove(UINT flags, POINT point) override;
    bool Paint(HDC dc, const RECT* clip) override;
    void SetPos(int x, int y, int width, int height) override;

    // The chart the context answers for; null for none.
    void SetChart(TrendChartI* chart);
    // Attaches to the drawing-tool service for the chart's instrument and lays out.
    void Refresh();
    void SetTrendData(const std::vector<const Veko::TrendPoint*>& days, const std::vector<int>& counts, std::uint8_t flag);
    void UpdateRange();
    void SetLayout(int count, int secondCount, double barWidth, double spacing);

    // Members, in this order.
    std::unique_ptr<CGraphContext> m_context;
    Veko::Utility::Handle<Veko::Interface::ChartViewI> m_view;
    Veko::Utility::Handle<CCoordTrans> m_coordTrans;
    Veko::Utility::Handle<CLineKitMouseCaptrue> m_mouseCapture;
    std::wstring m_chartKey;
    int m_firstBar { -1 };
    int m_barCount { 0 };
    int m_secondCount { 0 };
    double m_barWidth { 1 };
    double m_spacing { 1 };
    // 1 linear; copied into the transform before each paint.
    int m_scaleType { 1 };
    Veko::DataKey m_dataKey;
    RECT m_laidOutRect {};
    int m_laidOutAxisSize { -1 };
    CDataLib m_lib;

private:
    void LayOut();
    void PriceBounds(double& minimum, double& maximum);
    RECT ScreenRect();
    int Forward(int (Veko::Interface::ChartViewI::*call)(UINT, const Veko::LineKit::gePoint&), UINT flags, POINT point);
};
