// The tick chart's background element: the horizontal price grid with its value and percent
// labels, the two vertical frame lines and the reference-price line, drawn from a cached
// bitmap. Its parent, the tick chart element, builds the description on each paint.
// User-interface thread only.
#pragma once

#include <memory>

#include "charts/element/BaseUI.h"
#include "charts/tick/TickBackCache.h"

class CTickBack;

// What the background asks its parent for: build the current description and grid and hand
// them to CTickBack::DrawBackground.
class TickBackSource {
public:
    virtual void DrawTickBack(CTickBack& back, HDC dc) = 0;

protected:
    ~TickBackSource() = default;
};

class CTickBack : public CBaseUI {
public:
    // The parent is the tick chart element, which implements TickBackSource.
    CTickBack(ElementHost* host, CBaseUI* parent);
    ~CTickBack() override;

    // Asks the parent to draw the background. Always true.
    bool Paint(HDC dc, const RECT* clip) override;

    // Makes the cache on first use and draws through it. Always true.
    bool DrawBackground(HDC target, const TickBackInfo& info, const TickGridLine* lines, int x, int y, int width,
                        int height);

    // None before the first draw.
    TickBackCache* GetCache() const { return m_cache.get(); }

private:
    std::unique_ptr<TickBackCache> m_cache;
};
