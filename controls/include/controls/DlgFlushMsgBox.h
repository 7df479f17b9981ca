// CDlgFlushMsgBox: the first-generation fading notice, a caption-less modeless pop-up without
// buttons (template 9012). It shows either a plain text in one colour ("宋体" 14) or a list of
// text runs ({"text", "Size", "Weight", "Fonts", "Color"}), at alpha 200, fades by 5 every
// 100 ms (black turning fully transparent from the first step) and at 1.5 s asks the library's
// registry of open notices to destroy it; one the registry does not hold stays. Lengths are
// unscaled pixels. Made on the heap by its caller, who registers it. UI thread only.
#pragma once

#include <string>

#include "controls/ControlsExport.h"
#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxstr.h"
#include "sdk/json/value.h"

namespace zrctrls {
struct NoticeBody;
}

class ZRCTRLS_API CDlgFlushMsgBox : public CDialogEx {
public:
    static constexpr UINT TemplateId = 9012;
    static constexpr int FirstAlpha = 200;
    static constexpr int FadeStep = 5;
    static constexpr UINT_PTR LastTimer = 15;  // timer i fires once after i x 100 ms
    static constexpr UINT TimerStepMs = 100;

    // The JSON form.
    CDlgFlushMsgBox(CWnd* parent, const Json::Value& runs, const CString& caption);
    // The text form; the text's lines are drawn in `color`.
    CDlgFlushMsgBox(CWnd* parent, const CString& text, const CString& caption, COLORREF color);
    ~CDlgFlushMsgBox() override;

    BOOL OnInitDialog() override;

    // The widest line and the lines' total height (16 more after each run).
    void GetMaxWidthAndTotalHeight(SIZE& size);
    // The size (max(w, 180) + 110) by (h + 40), within the work area, then centred.
    void MoveDialog(SIZE size);
    int GetAlpha() const { return m_nAlpha; }
    // The text form's text.
    const CString& GetText() const { return m_strText; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

    int m_nAlpha { 0 };
    HMODULE m_hUser32;
    Json::Value m_runs;
    CString m_strText;
    int m_nForm { 1 };  // 1 text, 2 JSON
    std::wstring m_caption;
    COLORREF m_clrText { 0 };

private:
    zrctrls::NoticeBody Body() const;
};
