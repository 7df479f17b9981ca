// CWTitleBar ("ZRTitleBar"): the content window of the frame's title bar. It passes its whole
// parameter map to the bar, creates it without a parent (the layout reparents it), shows it,
// owns it, and sets up the frame's screen-capture key. "OnGetWidth" answers the bar's width.
#pragma once

#include "frame/panels/FrameContentWindow.h"

class CDlgTitleBar;

struct CWTitleBarPolicy;
using CWTitleBar = FrameContentWindow<CWTitleBarPolicy>;

struct CWTitleBarPolicy {
    using Dialog = CDlgTitleBar;
    using Base = NoPanelBase;
    using State = NoPanelState;
    using TextMap = std::map<std::wstring, std::wstring>;

    static Dialog* Make(CWTitleBar& w, const TextMap& params);
    static void Release(CWTitleBar& w);
    static bool HasWindow(const CWTitleBar& w);
    static void SetParent(CWTitleBar& w, HWND parent);
    static void Show(CWTitleBar& w, bool show);
    static void Move(CWTitleBar& w, int x, int y, int width, int height);
    static BOOL PreTranslate(CWTitleBar& w, MSG* msg);
    static void PreDestroy(CWTitleBar& w);
    static std::shared_ptr<std::wstring> Command(CWTitleBar& w, const std::wstring& command, const TextMap& params);
};
