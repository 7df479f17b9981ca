/*
 * Provides run-time class tests, framework exceptions, message-map lookup and command updating.
 * IsDerivedFrom follows the class chain and FindMessageEntry the chain of message maps, both
 * starting at the most derived end, so a derived class's handler hides its base's. OnCmdMsg turns
 * a command id and code into such a lookup, then calls the handler or merely reports it.
 * CCmdUI::DoUpdate relies on both uses: it runs the update handler, then may ask whether the
 * command has a handler at all.
 */
#include <cwchar>

#include "platform/afx/afxcmd.h"

// ---- Run-time classes ----
CRuntimeClass CObject::classCObject { "CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr };

CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    if (!base) return FALSE;
    // The walk starts at the class itself, so a class counts as derived from itself.
    for (const CRuntimeClass* c = this; c; c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr)
        if (c->SameClass(base)) return TRUE;
    return FALSE;
}

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

// ---- Exceptions ----
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)

namespace {

BOOL CopyMessage(const wchar_t* text, wchar_t* buffer, UINT maxCount)
{
    if (!buffer || maxCount == 0) return FALSE;
    std::wcsncpy(buffer, text, maxCount - 1);
    // wcsncpy adds no terminator when the text fills the space. With maxCount 5, four characters
    // are kept and the fifth is zero; a shortened text still returns TRUE.
    buffer[maxCount - 1] = 0;
    return TRUE;
}

}  // namespace

BOOL CException::GetErrorMessage(wchar_t* buffer, UINT maxCount, UINT* helpContext) const
{
    if (helpContext) *helpContext = 0;
    if (buffer && maxCount) *buffer = 0;
    return FALSE;
}

BOOL CResourceException::GetErrorMessage(wchar_t* buffer, UINT maxCount, UINT* helpContext) const
{
    if (helpContext) *helpContext = 0;
    return CopyMessage(L"A required resource was unavailable.", buffer, maxCount);
}

// These throw heap pointers, so a handler must catch by pointer, and the object stays allocated
// until it is deleted.
void AfxThrowResourceException() { throw new CResourceException; }
void AfxThrowMemoryException() { throw new CMemoryException; }
void AfxThrowUserException() { throw new CUserException; }

// ---- Command targets ----
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The empty entry, whose pfn is null, ends the table, and the null base function in the map
    // ends the chain.
    static const AFX_MSGMAP_ENTRY entries[] = { AFX_MSGMAP_ENTRY {} };
    static const AFX_MSGMAP map = { nullptr, &entries[0] };
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id)
{
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->pfn; ++e) {
            if (e->nMessage == message && e->nCode == code && id >= e->nID && id <= e->nLastID) return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    UINT message = WM_COMMAND;
    UINT code = 0;
    // Handled apart from other codes, so that its high word is not taken for a message number.
    if (nCode == CN_UPDATE_COMMAND_UI) {
        code = static_cast<WORD>(CN_UPDATE_COMMAND_UI);
    } else {
        const UINT packed = static_cast<UINT>(nCode);
        code = LOWORD(packed);
        // A packed code with 0x4E in the high word and 5 in the low word looks up message 0x4E,
        // code 5; a zero high word means WM_COMMAND.
        if (HIWORD(packed)) message = HIWORD(packed);
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), message, code, nID);
    if (!entry) return FALSE;
    // With handler info the caller only wants to know who would handle the command, so nothing is
    // run.
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    AFX_MSGCALL call;
    call.message = message;
    call.id = nID;
    call.extra = pExtra;
    return entry->pfn(this, call) ? TRUE : FALSE;
}

// ---- Command update ----
void CCmdUI::Enable(BOOL bOn)
{
    (void)bOn;
    // Records that a handler made a decision, which keeps DoUpdate from overriding it.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) { (void)nCheck; }
void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }
void CCmdUI::SetText(LPCWSTR lpszText) { (void)lpszText; }

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL bDisableIfNoHandler)
{
    if (!target) return FALSE;
    m_bEnableChanged = FALSE;
    m_bContinueRouting = FALSE;
    BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    // A handler that asked for routing to continue counts as not having handled the update.
    if (handled && m_bContinueRouting) handled = FALSE;
    if (bDisableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        // No update handler chose a state, so the item is enabled exactly when the target has a
        // handler for the command.
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, nullptr, &info));
    }
    return handled;
}
