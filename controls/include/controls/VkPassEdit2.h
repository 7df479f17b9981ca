// CVkPassEdit2: the version-2 password edit.
//
// In safe mode (the default) keys never take the normal input path: the class's hooks take
// every key meant for a registered window, queue it in the focused edit and post it 40109;
// the edit then applies the key to its text itself. The text lives only as a Blowfish-
// encrypted record under a random per-object key; with a password character the window
// holds U+2020 placeholders. Copy, cut and undo are refused; paste and clear work on the
// stored text. An optional soft-keyboard button at the right end sends 40111 to the parent;
// every change posts 40112.
//
// Threads: UI thread only. The registry and the hooks belong to the class (shared by all
// objects, and by CVkPassEditEx2); the hook procedures run on the UI thread and only convert,
// queue and post.
#pragma once

#include <cstdint>
#include <vector>

#include "controls/ControlsExport.h"
#include "controls/VkPassEditTypes.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxgdi.h"

namespace zrctrls {
template <class Edit>
struct KeyCapture;
template <class Edit>
struct PassEditOps;
}  // namespace zrctrls

class ZRCTRLS_API CVkPassEdit2 : public CEdit {
    DECLARE_DYNAMIC(CVkPassEdit2)
public:
    using tagKBDEVENT = ::tagKBDEVENT;
    using _VKEncrypt_stru = ::_VKEncrypt_stru;

    static constexpr UINT WM_KBDEVENT_NOTIFY = 40109;  // to itself: drain the key queue
    static constexpr UINT WM_KEYBOARD_EVENT = 40110;   // a captured key for another registered window
    static constexpr UINT WM_KEYBOARD_SHOW = 40111;    // to the parent: keyboard button clicked
    static constexpr UINT WM_PASSWORD_CHANGED = 40112; // to the parent: the text changed
    // The longest ANSI form a text may have (the conversion buffer holds a terminator too).
    static constexpr unsigned MaxAnsiBytes = 259;

    CVkPassEdit2();
    ~CVkPassEdit2() override;

    void SetHook(int safeMode) { m_nSafeMode = safeMode; }
    // Replaces the whole text; the int is not used. A text whose ANSI form is longer than
    // MaxAnsiBytes leaves the previous text in place.
    virtual void SetSafeText(const wchar_t* text, int unused = 0);
    // The text length; copies at most size - 1 characters, terminated, when buffer is given.
    int GetSafeText(wchar_t* buffer, int size);
    int GetSafeText(CString& text);
    int GetSafeTextLength();
    void ResetContent() { SetSafeText(L"", 0); }
    // Character class: 0 any printable, 1 digits only, 2 letters only (others give 0).
    void SetStyle(int contentCheck, int maxLength, int charClass);
    void EnableSpace(int enable) { m_bSpaceAllowed = enable; }
    virtual int IsCharNeed(wchar_t ch, wchar_t& out);
    // One key of an on-screen keyboard: a printable character, or 8 for backspace.
    void PostCharKey(wchar_t ch);
    void ShowCapsLockTip();
    void SetNotification(const CString& text) { m_strNotification = text; }
    CString GetNotification() const { return m_strNotification; }

    void SetBGColor(COLORREF normal, COLORREF focused, COLORREF disabled);
    void SetBGColor(COLORREF color) { SetBGColor(color, color, color); }
    void SetTextColor(COLORREF first, COLORREF second, COLORREF third);
    void SetTextColor(COLORREF color) { SetTextColor(color, color, color); }
    void SetFrameColor(COLORREF color);
    // The control owns the three pictures from now on.
    void SetBitmap(HBITMAP normal, HBITMAP hover, HBITMAP pressed);
    void EnableSoftKeyboardBtn() { OnChangeLayout(); }
    virtual void OnChangeLayout();
    void CalcuBtnRect();
    void SetShowKeyBoard(int show);
    void OnNcPaintIcon(int picture, int force);

    void GetContent(_VKEncrypt_stru* record);
    int CheckContent(const wchar_t* text);
    // 1 when the record holds the current text and its length.
    int CheckContent(const _VKEncrypt_stru* record);

    // The record of `text` into out (null: only its size); 0 when the text does not fit.
    virtual std::uint32_t DoEncryptBuffer(const wchar_t* text, unsigned char* out);
    // The stored length of a record; the text into out when given.
    virtual std::uint32_t DoDecryptBuffer(const unsigned char* record, std::uint32_t size, wchar_t* out, int outSize);
    virtual void OnSystemNotSafe();

    // ---- Key capture ----
    void PostKbdEvent(const tagKBDEVENT* event);
    int InstallDaemon(HWND hwnd, int force);
    void ForceUninstallHook();
    static void KbdProcParamToKbdEvent(UINT vkCode, LPARAM keystroke, tagKBDEVENT* event);
    // The handler form of 40110 for windows that are not password edits.
    LRESULT OnKeyBoardEvent(WPARAM wParam, LPARAM lParam);

protected:
    void HandleKbdEvent(tagKBDEVENT* event);
    void UninstallDaemon(HWND hwnd);
    static void InstallHook();
    static void UninstallHook();
    static void KbdProcLLParamToKbdEvent(WPARAM message, const KBDLLHOOKSTRUCT* hook, tagKBDEVENT* event);
    static void KbdEventToKeyParam(const tagKBDEVENT* event, WPARAM* wParam, LPARAM* lParam);
    static LRESULT OurCallWndProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT OurCallWndRetProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT OurCBTProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT OurGetMsgProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT OurJournalPlaybackProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT OurJournalRecordProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT OurKeyboardProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT OurKeyboardProcLL(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT OurMouseProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT OurMessageProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT OurShellProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT OurSysMsgProc(int code, WPARAM wParam, LPARAM lParam);

    void PreSubclassWindow() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg LRESULT OnKbdEventNotify(WPARAM wParam, LPARAM lParam);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnEditPaste();
    afx_msg void OnEditClear();
    afx_msg void OnEditClearAll();
    afx_msg void OnEditSelectAll();
    afx_msg void OnChange();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnNcPaint();
    afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    // The brush the parent gives for WM_CTLCOLOREDIT on `dc`, or null.
    HBRUSH ParentEditBrush(HDC dc);
    bool IsReadOnly() const;

    RECT m_rcButton {};
    CBrush m_brBackground;
    std::vector<HBITMAP> m_vecBitmaps;
    std::int16_t m_nKeyLen { 0 };
    std::uint32_t m_nRecordSize { 8 };
    std::int32_t m_nTextLen { 0 };
    CList<tagKBDEVENT> m_lstKbdEvents { 10 };
    CString m_strNotification;
    wchar_t m_wszKey[260] {};
    int m_nContentCheck { 0 };
    int m_nCharClass { 0 };
    int m_nPicture { 0 };
    COLORREF m_clrBkFocused { 0 };
    COLORREF m_clrBkNormal { 0 };
    COLORREF m_clrBkDisabled { 0 };
    COLORREF m_clrText2 { 0 };
    COLORREF m_clrText { 0 };
    COLORREF m_clrText3 { 0 };
    HBRUSH m_hFrameBrush;
    unsigned char* m_pRecord { nullptr };
    int m_nSafeMode { 1 };
    int m_bKeyBoardShown { 0 };
    int m_bBkColorSet { 0 };
    int m_bTextColorSet { 0 };
    int m_bButtonHot { 0 };
    int m_bButtonPressed { 0 };
    int m_bButtonHover { 0 };
    int m_bSpaceAllowed { 1 };

    static CPtrList m_lstInsts;
    static HHOOK m_hHookCallWndProc;
    static HHOOK m_hHookCallWndRetProc;
    static HHOOK m_hHookCBTProc;
    static HHOOK m_hHookGetMsgProc;
    static HHOOK m_hHookJournalPlaybackProc;
    static HHOOK m_hHookJournalRecordProc;
    static HHOOK m_hHookKeyboardProc;
    static HHOOK m_hHookKeyboardProcLL;
    static HHOOK m_hHookMouseProc;
    static HHOOK m_hHookMessageProc;
    static HHOOK m_hHookShellProc;
    static HHOOK m_hHookSysMsgProc;

private:
    template <class Edit>
    friend struct zrctrls::KeyCapture;
    template <class Edit>
    friend struct zrctrls::PassEditOps;

    // ---- What the shared key handling asks of an edit ----
    static constexpr UINT KeyEventMessage = WM_KEYBOARD_EVENT;
    static CRuntimeClass* OwnRuntimeClass() { return RUNTIME_CLASS(CVkPassEdit2); }
    static constexpr UINT QueueMessage = WM_KBDEVENT_NOTIFY;
    static constexpr UINT KeyboardShowMessage = WM_KEYBOARD_SHOW;
    static constexpr bool HooksCheckNullHandle = true;
    bool SpaceTypesSpace() const { return m_bSpaceAllowed != 0; }
    // False when the text's ANSI form would not fit the record (safe mode only).
    bool FitsRecord(const wchar_t* text) const;
    void StoreEdited(const wchar_t* text) { SetSafeText(text, 0); }
    bool SafeMode() const { return m_nSafeMode != 0; }
    void ShowButtonPicture(int picture) { OnNcPaintIcon(picture, 0); }
    void DrawKey();
    void FreeRecord();
};
