// A graph layer for K-line window tests: it records what the window tells it, fills its
// drawing area with its own colour when asked to draw, and answers the rectangles and value
// ranges a test gives it. Its maker keeps every layer it made so that a test can look at them
// (the window owns and deletes them). Test thread only.
#pragma once

#include <vector>

#include "charts/kline/KLineGraphLayer.h"
#include "platform/wingdi.h"

namespace chartstest {

class FakeGraphLayer : public KLineGraphLayerI {
public:
    FakeGraphLayer(CKLineWindowBaseGraph* window, int graph) : window(window), graph(graph) {}
    ~FakeGraphLayer() override;

    void Initialize() override { ++initialised; }
    void SetTitleHeight(int height, bool wrapped) override
    {
        titleHeight = height;
        wrap = wrapped;
    }
    void SetAxes(bool left, bool right, int leftW, int rightW) override
    {
        leftShown = left;
        rightShown = right;
        leftWidth = leftW;
        rightWidth = rightW;
    }
    void SetQuoteListButton(CPShowQutationList* button, int offset) override
    {
        quoteList = button;
        titleOffset = offset;
    }
    void SetPos(const RECT& placed) override
    {
        rect = placed;
        ++placements;
    }
    void SetHideMainIndexes(bool hide) override { hideMain = hide; }
    void SetBarRange(int first, int slots, int shown, double, double) override
    {
        rangeFirst = first;
        rangeSlots = slots;
        rangeShown = shown;
    }
    void Recalculate() override { ++recalculations; }
    void Draw(HDC dc, int first, int count, bool recalc) override
    {
        draws.push_back({ first, count, recalc });
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
        // The axis labels, as solid boxes.
        HBRUSH labels = CreateSolidBrush(labelColour);
        for (const RECT& box : axisLabelBoxes) FillRect(dc, &box, labels);
        DeleteObject(labels);
    }
    void DrawCursorPart(HDC, POINT) override { ++cursorDraws; }
    void DrawManualDrawings(HDC, POINT) override { ++manualDraws; }
    void RestoreCursorRect(HDC, HDC) override {}
    RECT GetRect() override { return rect; }
    RECT GetTitleRect() override { return { rect.left, rect.top, rect.right, rect.top + titleStrip }; }
    RECT GetDrawRect() override { return { rect.left, rect.top + titleStrip, rect.right, rect.bottom }; }
    bool GetValueRange(double& low, double& high) override
    {
        low = minValue;
        high = maxValue;
        return hasRange;
    }
    // The value range widened by `extension` at either end.
    bool GetExtendedRange(double& low, double& high) override
    {
        if (!GetValueRange(low, high)) return false;
        low -= extension;
        high += extension;
        return true;
    }
    std::vector<RECT> GetAxisLabelBoxes() override { return axisLabelBoxes; }

    struct DrawCall {
        int first;
        int count;
        bool recalc;
    };

    CKLineWindowBaseGraph* window;
    int graph;
    int initialised { 0 };
    int titleHeight { 0 };
    bool wrap { false };
    bool leftShown { false };
    bool rightShown { false };
    int leftWidth { 0 };
    int rightWidth { 0 };
    CPShowQutationList* quoteList { nullptr };
    int titleOffset { 0 };
    RECT rect {};
    int placements { 0 };
    bool hideMain { false };
    int rangeFirst { -1 };
    int rangeSlots { 0 };
    int rangeShown { 0 };
    int recalculations { 0 };
    std::vector<DrawCall> draws;
    int cursorDraws { 0 };
    int manualDraws { 0 };
    // The title strip the layer reports (the price rule skips it).
    int titleStrip { 0 };
    bool hasRange { false };
    double minValue { 0 };
    double maxValue { 0 };
    double extension { 0 };
    COLORREF colour { RGB(0, 128, 0) };
    // The value-axis labels the layer reports, in the picture's coordinates.
    std::vector<RECT> axisLabelBoxes;
    COLORREF labelColour { RGB(0, 0, 200) };
};

// The layers made by FakeGraphLayerMaker that still live, in the order they were made.
inline std::vector<FakeGraphLayer*>& FakeGraphLayers()
{
    static std::vector<FakeGraphLayer*> layers;
    return layers;
}

inline FakeGraphLayer::~FakeGraphLayer()
{
    auto& layers = FakeGraphLayers();
    for (auto it = layers.begin(); it != layers.end(); ++it)
        if (*it == this) {
            layers.erase(it);
            break;
        }
}

inline KLineGraphLayerI* FakeGraphLayerMaker(CKLineWindowBaseGraph* window, int graph)
{
    auto* layer = new FakeGraphLayer(window, graph);
    FakeGraphLayers().push_back(layer);
    return layer;
}

}  // namespace chartstest
