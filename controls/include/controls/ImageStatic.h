// CImageStatic: a label that shows a queue of short coloured messages one at a time, scrolling
// each in, resting it and scrolling it out before the next; or a picture instead. A message is
// a JSON array of runs {"Content": text, "Color": COLORREF, "Shift": pixels after the run}.
// A double click sends the parent WM_NOTIFY (NM_DBLCLK) with the shown message's index as
// idFrom. The message list may be changed from any thread; everything else runs on the
// window's thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxgdi.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"

namespace Gdiplus {
class Image;
}

enum EmScrollDirection { SCROLL_LEFT = 0, SCROLL_RIGHT = 1, SCROLL_UP = 2, SCROLL_DOWN = 3, SCROLL_NONE = 4 };
enum EmScrollMessageAlign { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2 };

class ZRCTRLS_API CImageStatic : public CStatic {
    DECLARE_DYNAMIC(CImageStatic)
public:
    static constexpr UINT_PTR TimerPause = 10001;
    static constexpr UINT_PTR TimerScrollOut = 10002;
    static constexpr UINT_PTR TimerScrollIn = 10003;

    CImageStatic();
    ~CImageStatic() override;

    void PushMessage(const Json::Value& message);
    // Replaces the message at index; past the end (a negative index too) inserts it before
    // the next one to show, or appends it and makes it the next.
    void ReplaceMessage(int index, const Json::Value& message);
    void ResetContent();
    int GetMessageIndex() const { return m_currentIndex; }
    int GetTextWidth() const { return m_textWidth; }

    void SetScrollDirection(EmScrollDirection direction) { m_direction = direction; }
    void SetScrollTextAlign(EmScrollMessageAlign align) { m_align = align; }
    // Both restart their timer, so they act only once the window exists.
    void SetScrollStepInterval(int ms);
    void SetScrollPauseInterval(int ms);
    void SetBGColor(COLORREF color) { m_colors[L"背景颜色"] = color; }
    void SetTextColor(COLORREF color) { m_colors[L"文字颜色"] = color; }
    void SetBorderColor(COLORREF color) { m_colors[L"边框颜色"] = color; }
    // The main font measures every run; the other two draw the first and the second run.
    void SetTextFont(const LOGFONTW& font);
    void SetTextFont_中文(const LOGFONTW& font);
    void SetTextFont_数字(const LOGFONTW& font);
    void SetShowSeparate(bool show) { m_showSeparator = show; }
    void SetStretchPaint(bool stretch) { m_stretch = stretch; }
    // Borrowed: the caller keeps the picture alive; null shows the messages again.
    void SetBitmap(Gdiplus::Image* picture);
    void SetTipMsg(wchar_t* text) { m_tip = text ? text : L""; }

protected:
    void MeasureTextSize();
    void Advance();
    void DrawRuns(HDC dc, const RECT& client);
    void DrawPicture(HDC dc, const RECT& client);
    void SetFontByKey(const wchar_t* key, const LOGFONTW& font);
    COLORREF Color(const wchar_t* key) const;
    bool HasCurrent() const;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    float m_scrollX { 0 };
    float m_scrollY { 0 };
    int m_textWidth { 0 };
    int m_textHeight { 0 };
    EmScrollDirection m_direction { SCROLL_NONE };
    EmScrollMessageAlign m_align { ALIGN_LEFT };
    Gdiplus::Image* m_picture { nullptr };
    bool m_showSeparator { false };
    bool m_stretch { false };
    int m_nextIndex { -1 };
    int m_stepInterval { 50 };
    int m_pauseInterval { 4000 };
    int m_currentIndex { 0 };
    std::map<std::wstring, COLORREF> m_colors;
    std::map<std::wstring, LOGFONTW> m_fontDescs;
    std::wstring m_tip;
    mutable Veko::Utility::RecMutex m_lock;
    std::vector<Json::Value> m_messages;
    std::map<std::wstring, CFont*> m_fonts;
};
