// CToolBarButton: a text button of the title bar that drops down a tool menu; moving the mouse
// over it reports the hover (10000561, the menu list element with "Pos.left" and
// "Pos.bottom"), so that an open tool menu switches to this button's menu.
#pragma once

#include <map>

#include "controls/SkinButton.h"

class CToolBarButton : public CSkinButton {
public:
    CToolBarButton() = default;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnMouseMove(UINT flags, CPoint point);
};

// Process-wide: the title bar's tool buttons by control id (ascending), owned here; the title
// bar's destruction deletes them.
extern std::map<int, CToolBarButton*> g_mapToolButtons;
