/*
 * Confines the cursor to m_rect, in screen coordinates, until Release.
 */
#include "charts/common/LineKitMouseCapture.h"

#include "platform/winuser.h"

void CLineKitMouseCaptrue::Capture() { ClipCursor(&m_rect); }

void CLineKitMouseCaptrue::Release() { ClipCursor(nullptr); }
