// The process's pop-out windows, shared by every docking container: for each frame whose pane
// lives in a pop-out window, the window, its window procedure before the container's took its
// place, and the container that owns the frame; and the set of frames that are popped out.
//
// User-interface thread only, as the windows are. A container erases its own records before its
// window goes (CDlgDockBar's WM_DESTROY), so no record names a freed frame.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "combopanel/dock/PopupDialogEx.h"
#include "platform/winuser.h"

namespace vktframe {

class CVekoForm;

struct PopOutRecord {
    std::unique_ptr<CPopupDialogEx> window;
    WNDPROC previousProc { nullptr };
    CVekoForm* frame { nullptr };
    HWND owner;
};

class PopOutTable {
public:
    static PopOutTable& Instance();

    // Null when the frame has no pop-out window.
    PopOutRecord* Find(const CVekoForm* frame);
    PopOutRecord* FindWindow(HWND window);
    PopOutRecord& Add(PopOutRecord record);
    // Destroys the window (after WM_CLOSE) and drops the record; nothing without one.
    void Close(const CVekoForm* frame);

    bool IsPoppedOut(const CVekoForm* frame) const { return m_poppedOut.count(frame) != 0; }
    void SetPoppedOut(const CVekoForm* frame, bool poppedOut);

    // The frames with a pop-out window, in no particular order; of one owner, or of all.
    std::vector<CVekoForm*> FramesOf(HWND owner) const;
    std::vector<CVekoForm*> AllFrames() const;
    std::size_t RecordCount() const { return m_records.size(); }
    std::size_t PoppedOutCount() const { return m_poppedOut.size(); }

private:
    std::map<const CVekoForm*, PopOutRecord> m_records;
    std::set<const CVekoForm*> m_poppedOut;
};

}  // namespace vktframe
