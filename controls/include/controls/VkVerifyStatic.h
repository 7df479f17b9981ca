// CVkVerifyStatic2 and CVkVerifyStatic: a small picture of a random four-digit code, each digit
// tilted (0 to 29.9 degrees) and coloured at random in "Tahoma", for the user to read and type.
// A click makes a new code; Check tells whether a typed text is the code. The code comes from
// the C library's generator seeded with the time in seconds, so two codes made within one
// second are the same. The controls own their picture and, in the second generation, the four
// digit fonts. Mouse input reaches them with SS_NOTIFY. UI thread only.
#pragma once

#include <cstdint>

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxstr.h"

class ZRCTRLS_API CVkVerifyStatic2 : public CStatic {
    DECLARE_DYNAMIC(CVkVerifyStatic2)
public:
    CVkVerifyStatic2();
    ~CVkVerifyStatic2() override;

    // A new code with new digit fonts and colours; the whole window is repainted.
    void ChangeCode();
    // 1 when the text is the code exactly, else 0.
    int Check(const CString& text) const;
    bool IsHaveCode() const { return m_szCode[0] != L'\0'; }
    // The colours of the next codes: each channel from its minimum up to below its maximum; a
    // maximum not above its minimum gives the minimum.
    void SetColorRange(std::uint8_t redMin, std::uint8_t redMax, std::uint8_t greenMin, std::uint8_t greenMax,
                       std::uint8_t blueMin, std::uint8_t blueMax);

    const wchar_t* GetCode() const { return m_szCode; }
    COLORREF GetDigitColor(int index) const { return m_clrDigits[index]; }
    HFONT GetDigitFont(int index) const { return m_hFonts[index]; }
    HCURSOR GetHandCursor() const { return m_hCursor; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    void PreSubclassWindow() override;

    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    HBITMAP m_hBitmap;
    HCURSOR m_hCursor;
    wchar_t m_szCode[5] {};
    COLORREF m_clrDigits[4] {};
    HFONT m_hFonts[4];
    bool m_bColorRange { false };
    std::uint8_t m_byRedMin { 0 };
    std::uint8_t m_byRedMax { 0 };
    std::uint8_t m_byGreenMin { 0 };
    std::uint8_t m_byGreenMax { 0 };
    std::uint8_t m_byBlueMin { 0 };
    std::uint8_t m_byBlueMax { 0 };

private:
    // Renders the picture of the current code at the client size; the old one stays when the
    // window has no device context.
    void RebuildVerify();
    void ReleaseFonts();
};

class ZRCTRLS_API CVkVerifyStatic : public CStatic {
    DECLARE_DYNAMIC(CVkVerifyStatic)
public:
    CVkVerifyStatic();
    ~CVkVerifyStatic() override;

    // A new code and its picture, at the window's present size; no repaint.
    void PanelVerifyClick();
    int Check(CString text) const;

    const wchar_t* GetCode() const { return m_szCode; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    wchar_t m_szCode[5] {};
    HBITMAP m_hBitmap;
};
