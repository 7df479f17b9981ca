// A row of clickable text items with hover and selection colours, drawn by its owner element
// (the mini quote list's market selector). User-interface thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/wingdi.h"

class CBaseUI;

namespace Gdiplus {
class Bitmap;
}

struct SelectorStripItem {
    std::map<std::wstring, std::wstring> values;
    std::wstring text;
    std::wstring key;
    bool rightAligned { true };
    RECT rect {};
    RECT textRect {};
    // Not owned.
    Gdiplus::Bitmap* picture { nullptr };
    // Where the picture was last drawn, in the owner's local coordinates; -1 before.
    int pictureLeft { -1 };
};

class SelectorStrip {
public:
    explicit SelectorStrip(CBaseUI* owner);

    void AddItem(const std::wstring& text, const std::wstring& key);
    void Clear();
    int FindItem(const std::wstring& key) const;
    void Paint(HDC dc);
    void OnMouseMove(POINT point);
    // The index of the item clicked, else -1.
    int OnClick(POINT point);

    CBaseUI* m_owner;
    // In the owner's local coordinates.
    RECT m_rect {};
    std::vector<std::unique_ptr<SelectorStripItem>> m_items;
    int m_hover { -1 };
    int m_selected { 0 };
    int m_rightMargin { 0 };

private:
    int ItemAt(POINT point) const;
    void DrawItem(HDC dc, int index);
    void RedrawItem(int index);
};
