/*
 * Leaves painting to a parent that is a TickBackSource. DrawBackground goes through a bitmap cache
 * that is made on the first call and keeps the window the host had at that moment, or a null one
 * without a host.
 */
#include "charts/tick/TickBack.h"

CTickBack::CTickBack(ElementHost* host, CBaseUI* parent) : CBaseUI(host, parent) {}

// The cache (bitmap, memory DC, lines) goes before the element base.
CTickBack::~CTickBack() { m_cache.reset(); }

bool CTickBack::Paint(HDC dc, const RECT*)
{
    if (auto* source = dynamic_cast<TickBackSource*>(GetParent())) source->DrawTickBack(*this, dc);
    return true;
}

bool CTickBack::DrawBackground(HDC target, const TickBackInfo& info, const TickGridLine* lines, int x, int y,
                               int width, int height)
{
    if (!m_cache) m_cache = std::make_unique<TickBackCache>(GetHost() ? GetHost()->hwnd : HWND());
    m_cache->Draw(target, lines, x, y, width, height, info);
    return true;
}
