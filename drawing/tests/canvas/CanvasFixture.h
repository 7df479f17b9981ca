// What the canvas tests share: a 200 × 100 canvas over the charts' own transform (y flipped), the
// drawing manager with its built-in styles behind it, a backend that records the segments handed
// to the graphics object, and readers of the image's pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "charts/common/CoordTrans.h"
#include "drawing/engine/Canvas.h"
#include "drawing/engine/CanvasImpl.h"
#include "platform/gdiplus.h"
#include "support/DrawingFakes.h"

namespace drawingtest {

using namespace Veko::LineKit;

struct Segment {
    gePoint from, to;  // image pixels
};

class RecordingCanvasImpl : public CanvasImpl {
public:
    std::vector<Segment> segments;

protected:
    void StrokeSegment(const Gdiplus::Pen& pen, const gePoint& from, const gePoint& to) override
    {
        segments.push_back({ from, to });
        CanvasImpl::StrokeSegment(pen, from, to);
    }
};

inline Handle<CCoordTrans> ChartTransform(unsigned width, unsigned height)
{
    Handle<CCoordTrans> transform(new CCoordTrans);
    transform->m_width = width;
    transform->m_height = height;
    return transform;
}

class CanvasTest : public testing::Test {
protected:
    CanvasTest()
    {
        manager = LineKitMgr::GetInstance();
        manager->OnInit();
        impl->SetSize(200, 100);
        impl->SetCoordTrans(transform);
    }

    DWORD Pixel(int x, int y) const
    {
        Gdiplus::Color color(0);
        if (Gdiplus::Bitmap* image = impl->GetImage()) image->GetPixel(x, y, &color);
        return color.GetValue();
    }
    // Pixels of the image that are not transparent.
    int LitPixels() const
    {
        int lit = 0;
        int width = 0, height = 0;
        impl->GetSize(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) lit += Pixel(x, y) != 0 ? 1 : 0;
        return lit;
    }
    // Each line of pixels of image row `row` from x 0 to the width, lit or not.
    int LitInRow(int row) const
    {
        int lit = 0;
        for (int x = 0; x < 200; ++x) lit += Pixel(x, row) != 0 ? 1 : 0;
        return lit;
    }

    ManagerStage stage;
    LineKitMgr* manager { nullptr };
    Handle<CCoordTrans> transform { ChartTransform(200, 100) };
    std::shared_ptr<RecordingCanvasImpl> impl { std::make_shared<RecordingCanvasImpl>() };
    Canvas canvas { impl };
};

}  // namespace drawingtest
