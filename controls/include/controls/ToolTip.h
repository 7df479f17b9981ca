// CToolTip: the control library's tool-tip window, a top-level popup of the class "VKToolTip"
// (registered for this library's module) that charts, the frame and buttons show over
// themselves. UI thread only.
#pragma once

#include <cstddef>

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"

class ZRCTRLS_API CToolTip : public CWnd {
public:
    static constexpr std::size_t TextBufferBytes = 8192;
    static constexpr UINT DefaultDelay = 500;  // milliseconds

    // Registers "VKToolTip" when this library has no such class yet; a failed registration
    // raises the framework's resource exception.
    CToolTip();
    ~CToolTip() override;

    using CWnd::Create;
    // Always a top-level popup without size: the arguments are not used. 0, after telling the
    // user, when the window cannot be made.
    int Create(const RECT& rect, CWnd* parent, unsigned id);

    // 1 when the class exists afterwards.
    static BOOL RegisterWindowClass();

protected:
    wchar_t* m_text { nullptr };  // TextBufferBytes from the C heap
    CFont m_font;                 // Tahoma, 15 pixels at 96 DPI
    int m_state1 { 0 };
    int m_state2 { 0 };
    int m_state3 { 0 };
    int m_state4 { 0 };
    UINT m_delay { DefaultDelay };
};
