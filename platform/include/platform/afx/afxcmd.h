// CCmdTarget, message maps and CCmdUI.
//
// A message map is a table of entries, each with a small dispatcher that unpacks the
// message and calls the handler with the framework's signature; the handler macros are in
// afxmsg.h. Maps chain to the base class's map; the first matching entry, most derived
// first, handles the message.
#pragma once

#include "platform/afx/afxobj.h"
#include "platform/afx/afxtypes.h"

class CCmdTarget;
class CCmdUI;

using CREATESTRUCT = CREATESTRUCTW;
using LPCREATESTRUCT = CREATESTRUCTW*;

// Messages the framework keeps for itself: a control's message reflected back to it, and
// the single colour message that WM_CTLCOLORMSGBOX..WM_CTLCOLORSTATIC are handled as.
constexpr UINT WM_CTLCOLOR = 0x0019;
constexpr UINT WM_REFLECT_BASE = 0xBC00;

constexpr UINT CTLCOLOR_MSGBOX = 0;
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;

constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

// What a dispatcher is handed: the message, room for the result, and the extra record the
// router found (the colour record, the notify record, the CCmdUI).
struct AFX_MSGCALL {
    UINT message { 0 };
    WPARAM wParam { 0 };
    LPARAM lParam { 0 };
    UINT id { 0 };
    void* extra { nullptr };
    LRESULT result { 0 };
};

// Returns false when the handler declined (a reflected colour handler giving no brush).
using AFX_PMSG = bool (*)(CCmdTarget* target, AFX_MSGCALL& call);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage { 0 };  // 0 ends the table
    UINT nCode { 0 };     // control or notify code (as a 16-bit value), or 0
    UINT nID { 0 };       // first control or command id
    UINT nLastID { 0 };   // last id of a range
    AFX_PMSG pfn { nullptr };
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

struct AFX_NOTIFY {
    LRESULT* pResult { nullptr };
    NMHDR* pNMHDR { nullptr };
};

struct AFX_CTLCOLOR {
    HWND hWnd;
    HDC hDC;
    UINT nCtlType { 0 };
};

struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget { nullptr };
};

#define DECLARE_MESSAGE_MAP()                          \
protected:                                             \
    static const AFX_MSGMAP* GetThisMessageMap();      \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                       \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                  \
    {                                                                                \
        using ThisClass = theClass;                                                  \
        using TheBaseClass = baseClass;                                              \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                            \
    AFX_MSGMAP_ENTRY {} };                                                           \
    static const AFX_MSGMAP messageMap = { &TheBaseClass::GetThisMessageMap, &_messageEntries[0] }; \
    return &messageMap;                                                              \
    }

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Routes a command: nCode is CN_COMMAND, a control code, CN_UPDATE_COMMAND_UI (pExtra is
    // the CCmdUI), or MAKELONG(notify code, WM_NOTIFY) (pExtra is an AFX_NOTIFY).
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The first entry, most derived map first, for a message, code and id.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// The update record for one command: handlers enable, check or rename it.
class CCmdUI {
public:
    UINT m_nID { 0 };
    UINT m_nIndex { 0 };
    UINT m_nIndexMax { 0 };
    class CMenu* m_pMenu { nullptr };
    class CMenu* m_pSubMenu { nullptr };
    class CWnd* m_pOther { nullptr };
    BOOL m_bEnableChanged { FALSE };
    BOOL m_bContinueRouting { FALSE };

    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCWSTR lpszText);
    void ContinueRouting() { m_bContinueRouting = TRUE; }
    // Asks `target` for the update; with no handler, disables when asked to.
    BOOL DoUpdate(CCmdTarget* target, BOOL bDisableIfNoHandler);
};
