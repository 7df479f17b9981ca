/*
 * The creation, initialisation and sizing steps, written against the window, grip and layout
 * interfaces so that unrelated dialog classes can share them.
 */
#include "ResizableSteps.h"

namespace dialogs {

namespace {
constexpr UINT SizeMaxShow = 3;
constexpr UINT SizeMaxHide = 4;
}  // namespace

int ResizableCreate(CWnd& dialog, CResizableGrip& grip, LRESULT defaultAnswer)
{
    // A failed default creation is passed on before the window is touched.
    if (defaultAnswer == -1) return -1;
    RECT rect;
    dialog.GetClientRect(&rect);
    ::AdjustWindowRectEx(&rect, dialog.GetStyle(), FALSE, dialog.GetExStyle());
    dialog.SetWindowPos(nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                        SWP_NOOWNERZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE);
    return grip.CreateSizeGrip() ? 0 : -1;
}

void ResizableInitDone(CWnd& dialog, CResizableGrip& grip, CResizableMinMax& minMax)
{
    if (grip.GetSizeGripHandle()) grip.SetSizeGripVisibility(FALSE);
    RECT rect;
    dialog.GetWindowRect(&rect);
    // A dialog that opens at 400 x 300 can grow but not be dragged smaller.
    minMax.SetMinTrackSize(CSize(rect.right - rect.left, rect.bottom - rect.top));
    grip.UpdateSizeGrip();
}

void ResizableSize(CWnd& dialog, UINT type, BOOL initDone, CResizableGrip& grip, const CResizableLayout& layout)
{
    // These two types report that some other window was maximised or restored, so this layout
    // hasn't changed.
    if (type == SizeMaxHide || type == SizeMaxShow || !initDone || !dialog.GetSafeHwnd()) return;
    grip.UpdateSizeGrip();
    layout.ArrangeLayout();
}

}  // namespace dialogs
