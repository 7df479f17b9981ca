// CWStatusBar ("ZRStatusBar"): the content window of the status bar, which it makes from its
// template without a parent (the layout reparents it) and owns.
#pragma once

#include "frame/panels/FrameContentWindow.h"

class CDlgStatusBar;

struct CWStatusBarPolicy;
using CWStatusBar = FrameContentWindow<CWStatusBarPolicy>;

struct CWStatusBarPolicy {
    using Dialog = CDlgStatusBar;
    using Base = NoPanelBase;
    using State = NoPanelState;
    using TextMap = std::map<std::wstring, std::wstring>;

    static Dialog* Make(CWStatusBar& w, const TextMap& params);
    static void Release(CWStatusBar& w);
    static bool HasWindow(const CWStatusBar& w);
    static void SetParent(CWStatusBar& w, HWND parent);
    static void Show(CWStatusBar& w, bool show);
    static void Move(CWStatusBar& w, int x, int y, int width, int height);
    static BOOL PreTranslate(CWStatusBar& w, MSG* msg);
    static void PreDestroy(CWStatusBar& w);
    static std::shared_ptr<std::wstring> Command(CWStatusBar& w, const std::wstring& command, const TextMap& params);
};

// The status bar's dialog template (7000), for the frame's template table.
namespace platform {
class DialogTemplate;
}
platform::DialogTemplate StatusBarDialogTemplate();
