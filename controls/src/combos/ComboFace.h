// What the second-generation owner-drawn combo boxes paint their face with: background and
// text colours in three looks, the brushes their edit and list children are coloured with,
// and a memory surface the face is drawn on before one copy to the screen. Internal to the
// library; UI thread only.
#pragma once

#include <optional>

#include "platform/windows.h"

class CDC;
class CFont;

namespace zrctrls {

class ComboFace {
public:
    // Normal; mouse over (or the focused item); pressed (or the selected item).
    enum Look { Normal = 0, Over = 1, Pressed = 2 };

    ComboFace(COLORREF back, COLORREF text);
    ~ComboFace();
    ComboFace(const ComboFace&) = delete;
    ComboFace& operator=(const ComboFace&) = delete;

    // Stores the three background colours and makes the three brushes anew.
    void SetBack(COLORREF normal, COLORREF over, COLORREF pressed);
    void SetText(COLORREF normal, COLORREF over, COLORREF pressed);
    COLORREF Back(Look look) const { return m_back[look]; }
    COLORREF Text(Look look) const { return m_text[look]; }

    // The look of the face: normal without hover, pressed with hover and a press, else over.
    static Look StateLook(bool hover, bool pressed);
    // The look of an item in the open list: the focused one, then the selected one.
    static Look ItemLook(UINT itemState);

    // Fills `box` with the look's background.
    void Fill(HDC dc, const RECT& box, Look look) const;

    // Answers WM_CTLCOLOR for the read-only edit, the edit and the list: the control font,
    // transparent text and the brush. The edit takes `editLook`'s background (Normal or Over),
    // and its text colour too when `editText` is set. Nothing for other kinds of child.
    std::optional<HBRUSH> ChildBrush(CDC* dc, UINT type, CFont& font, bool enabled, Look editLook, bool editText);

    // The memory surface, made anew compatible with `like` at the given size.
    HDC MakeSurface(HDC like, int width, int height);
    // Null until the first MakeSurface.
    HDC Surface() const { return m_memDC; }
    void ReleaseSurface();

private:
    void MakeMissingBrushes();

    COLORREF m_back[3];
    COLORREF m_text[3];
    HBRUSH m_brNormal {};
    HBRUSH m_brOver {};
    HBRUSH m_brWindowText {};
    HDC m_memDC {};
    HBITMAP m_memBitmap {};
    HGDIOBJ m_oldBitmap {};
};

}  // namespace zrctrls
