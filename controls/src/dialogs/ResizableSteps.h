// The steps both generations of resizable dialogs take on the layout kit.
#pragma once

#include "platform/afx/afxresizable.h"

namespace dialogs {

// After the default WM_CREATE answer: the client area grown back to the window size for the
// present styles, then the size grip. -1 when creation is to fail.
int ResizableCreate(CWnd& dialog, CResizableGrip& grip, LRESULT defaultAnswer);
// The end of OnInitDialog: the grip hidden, the opening size as the minimum tracking size.
void ResizableInitDone(CWnd& dialog, CResizableGrip& grip, CResizableMinMax& minMax);
// The layout after a WM_SIZE of this type, once initialised.
void ResizableSize(CWnd& dialog, UINT type, BOOL initDone, CResizableGrip& grip, const CResizableLayout& layout);

}  // namespace dialogs
