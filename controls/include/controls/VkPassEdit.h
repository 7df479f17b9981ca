// CVkPassEdit: the version-1 password edit.
//
// The input machinery of CVkPassEdit2 with its own class registry and hooks (the two classes
// hook independently) and its own messages: 5129 drains the key queue, 5136 carries a key to
// another registered window, 5137 reports a keyboard-button click to the parent and 5138
// every change. Its key is the library's setting (one for every object). In safe mode the
// window shows U+2020 for each character and refuses WM_SETTEXT and WM_GETTEXT; the stored
// text outlives the window. The keyboard button is an image list drawn on white, silver
// (RGB 192,192,192) being transparent.
//
// Threads: UI thread only; the registry and hooks belong to the class.
#pragma once

#include <cstdint>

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

class ZRCTRLS_API CVkPassEdit : public CEdit {
    DECLARE_DYNAMIC(CVkPassEdit)
public:
    static constexpr UINT WM_KBDEVENT_NOTIFY = 5129;
    static constexpr UINT WM_KEYBOARD_EVENT = 5136;
    static constexpr UINT WM_KEYBOARD_SHOW = 5137;
    static constexpr UINT WM_PASSWORD_CHANGED = 5138;
    static constexpr unsigned MaxAnsiBytes = 255;

    CVkPassEdit();
    ~CVkPassEdit() override;

    void SetEnableHook(bool enable) { m_nSafeMode = enable ? 1 : 0; }
    bool GetEnableHook() const { return m_nSafeMode == 1; }
    // With `update` the window shows one U+2020 per character. A text whose ANSI form is
    // longer than MaxAnsiBytes leaves the previous text in place.
    void SetSafeText(const wchar_t* text, int update = 1);
    int GetSafeText(wchar_t* buffer, int size);
    int GetSafeText(CString& text);
    int GetSafeTextLength();
    void ResetContent() { SetSafeText(L"", 1); }
    void SetStyle(int contentCheck, int maxLength, int charClass);
    virtual int IsCharNeed(wchar_t ch, wchar_t& out);
    void PostCharKey(wchar_t ch);
    void SetShowKeyBoard(int show) { m_bKeyBoardShown = show; }
    // The control deletes the three pictures when it is destroyed.
    void SetBitmap(HBITMAP normal, HBITMAP hover, HBITMAP pressed);
    void EnableSoftKeyboardBtn();

    void GetContent(_VKEncrypt_stru* record);
    int CheckContent(const wchar_t* text);
    int CheckContent(const _VKEncrypt_stru* record);

    virtual std::uint32_t DoEncryptBuffer(const wchar_t* text, unsigned char* out);
    virtual std::uint32_t DoDecryptBuffer(const unsigned char* record, std::uint32_t size, wchar_t* out,
                                          std::uint32_t outSize);
    virtual void OnSystemNotSafe();

    // ---- Key capture ----
    void PostKbdEvent(const tagKBDEVENT* event);
    int InstallDaemon(HWND hwnd, int force);
    void ForceUninstallHook();
    static void KbdProcParamToKbdEvent(UINT vkCode, LPARAM keystroke, tagKBDEVENT* event);
    LRESULT OnKeyBoardEvent(WPARAM wParam, LPARAM lParam);

protected:
    virtual void OnChangeLayout();
    virtual void OnDrawSoftKeyboardBtn(CDC* pDC, CRect rect);
    void OnDrawSoftKeyboardIcon(CDC* pDC, CRect rect, int state);
    void OnNcPaintIcon(int state);
    void SetIntenalImage();
    void SetBrowseButtonImage(HBITMAP picture, int deleteAfter);
    void SetBrowseButtonImage(UINT show);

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
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    wchar_t m_wszKey[260] {};
    std::int16_t m_nKeyLen { 8 };
    unsigned char* m_pRecord { nullptr };
    std::uint32_t m_nRecordSize { 8 };
    std::int32_t m_nTextLen { 0 };
    CList<tagKBDEVENT> m_lstKbdEvents { 10 };
    int m_nCharClass { 0 };
    int m_nContentCheck { 0 };
    RECT m_rcButton {};
    int m_nButtonWidth { 0 };
    int m_nButtonHeight { 0 };
    CImageList m_imgButton;
    int m_nImageWidth { 0 };
    int m_nImageHeight { 0 };
    int m_bButtonPressed { 0 };
    int m_bButtonHover { 0 };
    int m_bButtonHot { 0 };
    int m_bKeyBoardShown { 0 };
    HBITMAP m_hBmpNormal;
    HBITMAP m_hBmpHover;
    HBITMAP m_hBmpPressed;
    int m_nSafeMode { 1 };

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
    static CRuntimeClass* OwnRuntimeClass() { return RUNTIME_CLASS(CVkPassEdit); }
    static constexpr UINT KeyboardShowMessage = WM_KEYBOARD_SHOW;
    static constexpr bool HooksCheckNullHandle = false;
    static bool SpaceTypesSpace() { return true; }
    bool FitsRecord(const wchar_t* text) const;
    void StoreEdited(const wchar_t* text) { SetSafeText(text, 1); }
    bool SafeMode() const { return m_nSafeMode == 1; }
    void ShowButtonPicture(int picture) { OnNcPaintIcon(picture); }
    void FreeRecord();
    // The button strip right of the client area, in window coordinates; also kept, in client
    // coordinates, as the button rectangle.
    RECT ButtonRectInWindow();
    void PaintButton(int state, bool asState);
};
