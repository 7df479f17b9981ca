/*
 * Owns an off-screen DC with its bitmap, which Resize builds and BlitTo copies to a target. m_cdc
 * only wraps the same DC.
 */
#include "charts/common/MemDC.h"

#include "platform/afx/afxgdi.h"

MemDC::MemDC() : m_cdc(std::make_unique<CDC>()) {}

MemDC::~MemDC() { Release(); }

void MemDC::Release()
{
    if (!m_dc) return;
    // Detached first, because a CDC deletes the DC it still holds. The bitmap must then leave the
    // DC before it can be deleted.
    m_cdc->Detach();
    ::SelectObject(m_dc, m_oldBitmap);
    ::DeleteObject(m_bitmap);
    ::DeleteDC(m_dc);
    m_dc = HDC();
    m_bitmap = HBITMAP();
    m_oldBitmap = HGDIOBJ();
}

void MemDC::Resize(HDC reference, int width, int height, int x, int y)
{
    // With an unchanged size but no DC, creation is tried again.
    if (width == m_width && height == m_height && (m_dc || width <= 0 || height <= 0)) return;
    Release();
    m_width = width;
    m_height = height;
    m_x = x;
    m_y = y;
    if (width <= 0 || height <= 0) return;
    m_dc = ::CreateCompatibleDC(reference);
    if (!m_dc) return;
    m_bitmap = ::CreateCompatibleBitmap(reference, width, height);
    if (!m_bitmap) {
        ::DeleteDC(m_dc);
        m_dc = HDC();
        return;
    }
    m_oldBitmap = ::SelectObject(m_dc, m_bitmap);
    m_cdc->Attach(m_dc);
}

void MemDC::BlitTo(HDC target, int x, int y) const
{
    if (!m_dc || !target || target == m_dc) return;
    ::BitBlt(target, x, y, m_width, m_height, m_dc, 0, 0, SRCCOPY);
}
