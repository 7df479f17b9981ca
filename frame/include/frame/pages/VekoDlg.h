// CVekoDlg: the base of the frame's owner-drawn child panels (the page desktop, the splitter
// overlay). A child window made from code, not a dialog resource, that is also a receiver of
// the normal message centre. It has a 3-pixel sizing border and a 25-pixel caption band below
// it, both answered by its own non-client hit test, and keeps the page record a desktop shows.
//
// User-interface thread only, except the message-receiver callbacks, which come on centre
// workers and must only hand the message on to the window.
#pragma once

#include <string>

#include "platform/afx/afxwnd.h"
#include "sdk/json/value.h"
#include "sdk/window/MsgReceiver.h"

// What a page desktop shows.
struct PageRecord {
    int PageID { 0 };
    std::wstring name;  // the window title at creation
    std::wstring kind;  // "NaviPage" for a navigation page, else empty
    Json::Value ExtraSpec;  // one more content-window entry for the root cell; null for none
};

// The control id of a panel made by CreateAsChild.
inline constexpr UINT VekoDlgControlId = 1999;

class CVekoDlg : public CWnd, public Veko::Kernel::MsgReceiver {
public:
    static constexpr int CaptionHeight = 25;
    static constexpr int BorderWidth = 3;

    CVekoDlg();
    ~CVekoDlg() override;

    // A visible child of the parent, titled with the page record's name, id 1999.
    BOOL CreateAsChild(CWnd* parent);

    void SetPageRecord(const PageRecord& record);
    virtual void OnPageRecordSet() {}
    virtual std::wstring GetTitle() const { return titleText; }
    virtual PageRecord GetPageRecord() const { return pageRecord; }
    virtual void OnPageLoaded() {}
    // Registers the panel's message numbers at the normal centre; none here.
    virtual void RegisterMessages() {}

    CWnd* GetParentWnd() const { return parentWnd; }

    // The non-client hit test of a window whose rectangle on screen is `window`; 0 when the
    // point is in none of the bands (the default hit test then answers).
    static LRESULT HitTestBands(const RECT& window, POINT screen);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcLButtonDown(UINT hitTest, CPoint point);
    DECLARE_MESSAGE_MAP()

    PageRecord pageRecord;
    CWnd* parentWnd { nullptr };
    std::wstring titleText { L"新页面" };
};
