// EChart2 and EChart: small owner-drawn line charts of the window class "EChart". The owner
// adds named series of (x, y) points, calls Updata to show them, and hears of the user's
// drags, point double-clicks and X labels through function pointers. Series share one X axis
// (x resolved to five decimals) and are grouped by Y-axis id; the first two axes are labelled
// left and right. EChart is the older twin: X keys in single precision, bar series, two text
// lines above the plot and the value under the cross. UI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"

struct Input_ChartData {
    float x;  // 0 to 42949.67295
    double y;
};

// One X slot of a shown series. An empty slot has the low 32 bits of its value all ones.
struct DrawData {
    double value;
    double* source;  // the y of the chart's copy of the owner's point, null for bars
};

// X label: (index, x, text buffer, capacity, parent, chart); an empty text hides the label.
using EChartXAxisCallback = void (*)(int, float, wchar_t*, int, void*, void*);
// Drag: (0 pressed / 1 ended, series name, parent).
using EChartDragCallback = void (*)(int, const wchar_t*, CWnd*);
// Point double-click: (0, name, float* x, parent, chart), the pointers as unsigned long.
using EChartPointCallback = void (*)(int, unsigned long, unsigned long, unsigned long, unsigned long);

// What the two chart classes share; not created on its own.
class ZRCTRLS_API EChartBase : public CWnd {
    DECLARE_DYNAMIC(EChartBase)
public:
    ~EChartBase() override;

    // Registers "EChart" for this library once; a failed registration raises the framework's
    // resource exception.
    static BOOL RegisterWindowClass();
    using CWnd::Create;
    // Child window "EChart" with an empty rectangle; tells the user when it cannot be made.
    void Create(CWnd* parent, UINT id);

    // Ignored when count < 1; colour -1 takes the next colour of the table. Points with x
    // outside 0 to 42949.67295 (or NaN) or a y that is not finite are left out.
    void AddLine(const Input_ChartData* points, int count, const wchar_t* name, COLORREF color, int penWidth,
                 int axisId);
    void Updata();
    void RemoveLine(const wchar_t* name);
    void RemoveAll();
    int GetLinesSize() const;
    int GetXAxisNum() const { return static_cast<int>(m_keys.size()); }
    int GetLineData(const wchar_t* name, std::vector<Input_ChartData>& out) const;

    void SetBackColor(COLORREF color) { m_backColor = color; }
    void SetAxisColor(COLORREF color) { m_axisColor = color; }
    void SetChartName(const wchar_t* title, COLORREF titleColor, const wchar_t* caption, COLORREF captionColor);
    void SetDrawRectOffset(int left, int top, int right, int bottom);
    void SetDrawDataPoint(bool on) { m_drawPoints = on; }
    void ShowLineName(bool on) { m_showNames = on; }
    void SetXAxisCalcType(int type) { m_xLayout = static_cast<std::uint8_t>(type); }
    void SetPriceLine(float value);
    void ChangeMaxValue(double percent);
    void ChangeMinValue(double percent);
    void DefaultMaxMinValue();
    void SetDragLine(const wchar_t* name, unsigned char value);
    void SetXAxisCallbackFun(EChartXAxisCallback fn) { m_xLabelFn = fn; }
    void SetDragEvent(EChartDragCallback fn) { m_dragFn = fn; }
    void SetNomalEvent(EChartPointCallback fn) { m_pointFn = fn; }

    struct BarData {
        double value[4];
        COLORREF color[4];
    };
    struct ChartData {
        std::uint8_t kind { 0 };  // 0 line, 1 single column, 2 double column
        int penWidth { 1 };
        COLORREF color { 0 };
        wchar_t name[64] {};
        std::vector<DrawData> slots;
        std::vector<BarData> bars;
        int selected { -1 };
        std::uint8_t dragEnabled { 0 };
        std::shared_ptr<std::vector<Input_ChartData>> points;  // keeps the slots' sources alive
    };
    struct YAxis {
        float dataMax { 0 };
        float dataMin { 0 };
        float userMax;  // unset: all 32 bits set
        float userMin;
        std::vector<float> ticks;
        int decimals { 0 };
        float top { 0 };
        float bottom { 0 };
        YAxis();
    };

protected:
    EChartBase();

    struct Pending {
        std::uint8_t kind { 0 };
        std::shared_ptr<std::vector<Input_ChartData>> points;
        std::vector<COLORREF> colors;  // bars: one per point
        int penWidth { 1 };
        COLORREF color { 0 };
        wchar_t name[64] {};
        int axisId { 0 };
    };

    // False for an x that has no key (outside 0 to 42949.67295, or NaN).
    virtual bool XKey(float x, unsigned& key) const = 0;
    virtual COLORREF TickColor() const = 0;
    void AddColumns(std::uint8_t kind, const wchar_t* name, const Input_ChartData* points, int count,
                    const COLORREF* colors);

    void _CalcXAxis();
    void _CalcMaxMin();
    void _CalcYAxis();
    int _CalcY(float value, int axisId) const;
    float _CalcValueByY(int y, int axisId);
    void _ClearYAxis();
    void _ClearChartDataSet();
    void _DrawIt(HDC dc);
    void _DrawTrackingcross(HDC dc, POINT point, bool erasePrevious);
    void _SetSelPoint(POINT point);
    ChartData* _FindSelNode();
    void _SetDragPoint(POINT point);
    ChartData* _FindLine(const wchar_t* name);
    const ChartData* FindShown(const wchar_t* name) const;
    void Repaint();
    void DrawSeries(HDC dc, const ChartData& series, int axisId, int legendSlot, HFONT font);
    void DrawBars(HDC dc, const ChartData& series, int axisId);
    void XorCross(HDC dc, POINT point);
    void EndDrag();

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

    COLORREF m_backColor { RGB(244, 244, 244) };
    COLORREF m_axisColor { RGB(23, 23, 23) };
    COLORREF m_tickColor { RGB(230, 230, 230) };
    COLORREF m_crossColor { RGB(255, 255, 255) };
    COLORREF m_labelTextColor { RGB(233, 233, 233) };
    COLORREF m_labelBoxColor { RGB(33, 33, 33) };
    COLORREF m_priceColor { RGB(0, 0, 0) };
    std::vector<Pending> m_pending;
    int m_autoColor { 0 };
    HBITMAP m_bitmap;
    HDC m_memDC;
    std::vector<int> m_xPos;
    std::map<unsigned, int> m_keys;
    std::vector<unsigned> m_keyOrder;  // the keys by index
    RECT m_plot { 0, 0, 0, 0 };
    std::map<int, std::vector<ChartData>> m_groups;
    std::map<int, YAxis> m_axes;
    EChartXAxisCallback m_xLabelFn { nullptr };
    EChartDragCallback m_dragFn { nullptr };
    EChartPointCallback m_pointFn { nullptr };
    bool m_drawPoints { true };
    bool m_crossOn { false };
    POINT m_crossPos { 0, 0 };
    DrawData* m_dragTarget { nullptr };
    int m_dragAxis { 0 };
    float m_price { -1 };
    float m_priceX { -1 };
    bool m_showNames { false };
    int m_margin[4] { 70, 30, 70, 40 };
    CWnd* m_parent { nullptr };
    std::uint8_t m_xLayout { 0 };
    wchar_t m_title[64] {};
    wchar_t m_caption[64] {};
    COLORREF m_titleColor { 0 };
    COLORREF m_captionColor { 0 };
    wchar_t m_dragName[64] {};
    bool m_leaveArmed { false };
    std::map<std::wstring, unsigned char> m_dragSettings;
    wchar_t m_dataText[256] {};   // EChart only
    wchar_t m_titleText[256] {};  // EChart only
};

class ZRCTRLS_API EChart2 : public EChartBase {
    DECLARE_DYNAMIC(EChart2)
public:
    EChart2() = default;
    static const COLORREF m_cColorArray[7];

protected:
    bool XKey(float x, unsigned& key) const override;
    COLORREF TickColor() const override { return m_axisColor; }
};

class ZRCTRLS_API EChart : public EChartBase {
    DECLARE_DYNAMIC(EChart)
public:
    EChart() = default;
    static const COLORREF m_cColorArray[7];

    void SetCrossColor(COLORREF color) { m_crossColor = color; }
    void SetTitleTxt(const wchar_t* text);
    void ShowDataTxt(const wchar_t* text);
    // Ignored unless count is positive and even; one colour per point; Y axis 0.
    void AddSingleColumn(const wchar_t* name, const Input_ChartData* points, int count, const COLORREF* colors);
    void AddDoubleColumn(const wchar_t* name, const Input_ChartData* points, int count, const COLORREF* colors);
    int GetCurDataNum() const;
    DrawData* GetCurData(int index);

protected:
    bool XKey(float x, unsigned& key) const override;
    COLORREF TickColor() const override { return m_tickColor; }
};
