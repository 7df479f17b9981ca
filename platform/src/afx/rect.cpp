/*
 * Edits CRect edges in place: puts reversed edges in order, moves each side by its own amount and
 * cuts one rectangle out of another.
 */
#include "platform/afx/afxtypes.h"

#include <utility>

void CRect::NormalizeRect()
{
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

void CRect::InflateRect(const RECT* r)
{
    // A null pointer changes nothing; otherwise the four fields are amounts per side, not a
    // position.
    if (r) InflateRect(r->left, r->top, r->right, r->bottom);
}

void CRect::InflateRect(int l, int t, int r, int b)
{
    left -= l;
    top -= t;
    right += r;
    bottom += b;
}

void CRect::DeflateRect(const RECT* r)
{
    if (r) DeflateRect(r->left, r->top, r->right, r->bottom);
}

BOOL CRect::SubtractRect(const RECT* from, const RECT* cut)
{
    if (!from || !cut) return FALSE;
    // Works on a copy, so from or cut may be this very object. Cutting 0,0,30,50 from 0,0,100,50
    // leaves 30,0,100,50; a cut covering everything gives an empty rectangle and FALSE.
    CRect result(*from);
    CRect overlap;
    // Only a cut that spans a whole side of `from` shrinks it; any other cut leaves it whole.
    if (overlap.IntersectRect(from, cut)) {
        if (overlap.left == from->left && overlap.right == from->right) {
            if (overlap.top == from->top) result.top = overlap.bottom;
            else if (overlap.bottom == from->bottom) result.bottom = overlap.top;
        } else if (overlap.top == from->top && overlap.bottom == from->bottom) {
            if (overlap.left == from->left) result.left = overlap.right;
            else if (overlap.right == from->right) result.right = overlap.left;
        }
    }
    if (result.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    *this = result;
    return TRUE;
}
