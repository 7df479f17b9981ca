// CDrawOrderBtn: an order button of the draw-line order dialog. It runs its action when the left
// button comes up over it, before the picture button takes the message, so that the action does
// not wait for a command message. User-interface thread only.
#pragma once

#include <functional>
#include <memory>

#include "controls/VkImageButton.h"

class CDrawOrderBtn : public CVkImageButton {
public:
    CDrawOrderBtn();

    // Called without arguments; empty: the button only draws.
    std::function<void()> m_onClick;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Watched across the action: the action may end the button's dialog.
    std::shared_ptr<int> m_life;
};
