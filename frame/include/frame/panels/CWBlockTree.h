// CWBlockTree ("ZRBlockTree"): the content window of the frame's block tree, which it makes
// from its template without a parent (the layout reparents it) and owns.
#pragma once

#include "frame/panels/FrameContentWindow.h"

class CDlgBlockTree;

struct CWBlockTreePolicy;
using CWBlockTree = FrameContentWindow<CWBlockTreePolicy>;

struct CWBlockTreePolicy {
    using Dialog = CDlgBlockTree;
    using Base = NoPanelBase;
    using State = NoPanelState;
    using TextMap = std::map<std::wstring, std::wstring>;

    static Dialog* Make(CWBlockTree& w, const TextMap& params);
    static void Release(CWBlockTree& w);
    static bool HasWindow(const CWBlockTree& w);
    static void SetParent(CWBlockTree& w, HWND parent);
    static void Show(CWBlockTree& w, bool show);
    static void Move(CWBlockTree& w, int x, int y, int width, int height);
    static BOOL PreTranslate(CWBlockTree& w, MSG* msg);
    static void PreDestroy(CWBlockTree& w);
    static std::shared_ptr<std::wstring> Command(CWBlockTree& w, const std::wstring& command, const TextMap& params);
};
