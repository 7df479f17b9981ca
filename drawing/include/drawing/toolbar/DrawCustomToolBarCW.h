// DrawCustomToolBarCW: the content window (type "LineKit") that owns the drawing toolbar. The
// manager makes one when the toolbar is first needed and keeps it until LineKit stops; through it
// the toolbar is placed beside the active chart, shown, hidden and activated, and asked for its
// tool and pen. It is on no page: it has no handle and no parent of its own.
//
// User-interface thread only; every operation selects LineKit's own module state.
#pragma once

#include <memory>
#include <string>

#include "sdk/window/ContentWindow.h"

class CWnd;

namespace Veko::LineKit {

class CDrawCustomToolBar;

class DrawCustomToolBarCW : public Kernel::ContentWindow {
public:
    // The toolbar's window made hidden, owned by the frame's active window (none without a frame).
    DrawCustomToolBarCW();
    ~DrawCustomToolBarCW() override;

    virtual void Activate();
    void Show(bool show) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Destroys the toolbar; the content window then does nothing.
    void PreDestroy(const TextMap& params) override;

    // The toolbar's top right corner 50 pixels left of and below the active content window's.
    void PlaceToolBar();
    std::wstring ApplyCurrentTool();
    std::wstring EndOperation(const std::wstring& tool);
    bool IsKeepPenStyle() const;
    // Null after PreDestroy.
    CDrawCustomToolBar* GetToolBar() const { return m_toolBar.get(); }

private:
    std::unique_ptr<CDrawCustomToolBar> m_toolBar;
    CWnd* m_owner { nullptr };
};

}  // namespace Veko::LineKit
