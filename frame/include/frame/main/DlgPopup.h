// CDlgPopup (template 5001): the top-level window a frame cell's content window is popped out
// into. Two process-wide tables, keyed by the content window's own window, tie it together:
//   popup table              -> the popup's previous window procedure, the popup, the holder;
//   content-procedure table  -> the content window's previous window procedure.
// The popup is made at a cell's first pop-out and parked (hidden, 10 x 10 at 0, 0) when the
// window goes back; it goes when the content window's own window is destroyed. Its system
// commands are bound through the cell's popupProperty "Opt" entries.
//
// User-interface thread only; the tables have no lock.
#pragma once

#include <map>
#include <string>

#include "platform/afx/afxdlgs.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::Interface {
class ContentWindowI;
}
class ContentWindowHolder;
struct LayoutNode;

class CDlgPopup : public CDialog {
public:
    using Window = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;
    static constexpr UINT TemplateId = 5001;

    explicit CDlgPopup(Window contentWindow);
    ~CDlgPopup() override;

    void SetName(const std::wstring& name) { m_name = name; }
    const std::wstring& GetName() const { return m_name; }
    void SetMinTrackSize(int width, int height)
    {
        m_minTrackWidth = width;
        m_minTrackHeight = height;
    }
    const Window& GetContentWindow() const { return m_contentWindow; }
    // The content window sits in this popup (not parked).
    bool IsHosting() const;

    // The content window's answer is not 0; false without a content window.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    DECLARE_MESSAGE_MAP()

private:
    std::wstring m_name;
    Window m_contentWindow;
    int m_minTrackWidth { 0 };
    int m_minTrackHeight { 0 };
};

struct PopupEntry {
    WNDPROC previousProc { nullptr };
    CDlgPopup* popup { nullptr };
    ContentWindowHolder* holder { nullptr };
};
using PopupTable = std::map<HWND, PopupEntry>;
using ContentProcTable = std::map<HWND, WNDPROC>;

PopupTable& GetPopupTable();
ContentProcTable& GetContentProcTable();
// Null when the content window never went out (or its popup is gone).
PopupEntry* FindPopupEntry(HWND contentWindow);

// Makes the popup of a holder's first pop-out: the minimum track size from the node, created
// modeless without a parent, the program's icon, the node's popupProperty "style" and
// "caption", both window procedures replaced and both table entries made. Null when the
// holder has no window or the dialog cannot be created.
CDlgPopup* CreateCellPopup(ContentWindowHolder& holder, const LayoutNode& node);

// The popup's outer rectangle (left, top, right, bottom) around a content area: from the
// position {"Left", "Top", "Width", "Height"} (decimal texts; others count as 0) when it is not
// null, else around the window's current screen rectangle. `frame` is 2 x SM_CXFRAME,
// `caption` SM_CYSMCAPTION.
RECT PopupOuterRect(const Json::Value& position, const RECT& windowRect, int frame, int caption);

// Hexadecimal digits as "%x" reads them ("F060", "0x80000"); anything else 0.
DWORD ParseHexText(const std::wstring& text);

// Destroys every popup and empties both tables, giving each window its procedure back: a
// popup holds its content window, so the frame lets them go when its cells go.
void ReleaseCellPopups();

LRESULT PopupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ContentWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Template 5001, pointed at by the dialog.
const platform::DialogTemplate* PopupDialogTemplate();
