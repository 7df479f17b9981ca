/*
 * Shows a random four-digit code as tilted, coloured digits and compares entered text with it.
 * CVkVerifyStatic2 keeps the code, a font and a colour per digit, and builds its bitmap anew from
 * them in each WM_PAINT. CVkVerifyStatic draws the bitmap once, when the code is made, and its
 * paint just copies it. Neither makes a code on creation here: a click does, or a call to
 * ChangeCode or PanelVerifyClick.
 */
#include "controls/VkVerifyStatic.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "common/SdkNames.h"
#include "platform/crt.h"
#include "statics/DrawHelpers.h"
#include "platform/wingdi.h"
#include "platform/winuser_dc.h"

namespace {

// A negative height asks for the height of the characters; a positive one would mean the whole
// line cell.
constexpr int DigitHeight = -18;
constexpr int MostTilt = 300;            // tenths of a degree
constexpr int ColorSpan = 8421504;       // 0x808080: below it, as rand() runs, blue stays 0
constexpr wchar_t Face[] = L"Tahoma";
constexpr wchar_t MeasuredCharacter[] = L"获";

void SeedWithSeconds() { std::srand(static_cast<unsigned>(std::time(nullptr))); }

void NewCode(wchar_t (&code)[5])
{
    // The code can start with zeros, so it is kept and compared as text, not as a number.
    for (int i = 0; i < 4; ++i) code[i] = static_cast<wchar_t>(L'0' + std::rand() % 10);
    code[4] = L'\0';
}

HFONT DigitFont(int height, int tilt)
{
    // The tilt is the escapement, which turns the baseline counterclockwise: 150 means 15 degrees.
    // The caller has to delete the font.
    return ::CreateFontW(height, 0, tilt, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, Face);
}

// min + r mod (max - min), or the minimum when the range is empty.
BYTE InRange(int r, std::uint8_t low, std::uint8_t high)
{
    // The test also prevents a division by zero. With low 50, high 200 and r 1000 the result is 50
    // + 1000 % 150 = 150; high itself is never reached.
    if (high <= low) return low;
    return static_cast<BYTE>(low + r % (high - low));
}

// The picture of `code` in its fonts and colours, a column of client width / 4 per digit.
void DrawDigits(HDC dc, const wchar_t* code, const HFONT* fonts, const COLORREF* colors, SIZE client, int top)
{
    // Whole pixels only: a width of 82 gives columns of 20 and leaves 2 pixels unused at the
    // right.
    const int column = client.cx / 4;
    // Stops at the terminator, so an empty code draws nothing.
    for (int i = 0; i < 4 && code[i]; ++i) {
        if (!fonts[i]) continue;
        const HGDIOBJ old = ::SelectObject(dc, fonts[i]);
        ::SetTextColor(dc, colors[i]);
        ::TextOutW(dc, i * column, top, code + i, 1);
        ::SelectObject(dc, old);
    }
}

// The picture at (0, 0), the window's client size; nothing without one.
void CopyPicture(HDC dc, HWND window, HBITMAP picture)
{
    RECT client {};
    ::GetClientRect(window, &client);
    const POINT origin {};
    BlitBitmapPart(dc, &client, picture, &origin);
}

}  // namespace

// ---- CVkVerifyStatic2 ----

IMPLEMENT_DYNAMIC(CVkVerifyStatic2, CStatic)

BEGIN_MESSAGE_MAP(CVkVerifyStatic2, CStatic)
ON_WM_CREATE()
ON_WM_SETCURSOR()
ON_WM_LBUTTONUP()
ON_WM_PAINT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CVkVerifyStatic2::CVkVerifyStatic2() = default;

CVkVerifyStatic2::~CVkVerifyStatic2()
{
    // ChangeCode can create fonts without a window, and then no WM_DESTROY would come to free
    // them.
    ReleaseFonts();
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
}

void CVkVerifyStatic2::ReleaseFonts()
{
    for (HFONT& font : m_hFonts) {
        if (font) ::DeleteObject(font);
        // Cleared so that a repeated release finds nothing to delete; ChangeCode, OnDestroy and
        // the destructor all come through here.
        font = HFONT();
    }
}

void CVkVerifyStatic2::ChangeCode()
{
    // Sets up code, fonts and colours but draws nothing; the next paint turns them into a picture.
    // This also works before the window exists.
    SeedWithSeconds();
    NewCode(m_szCode);
    const int height = static_cast<int>(std::lround(DpiFactorX() * DigitHeight));
    ReleaseFonts();
    for (COLORREF& color : m_clrDigits) color = 0;
    for (int i = 0; i < 4; ++i) {
        m_hFonts[i] = DigitFont(height, std::rand() % MostTilt);
        // One random number serves all three channels, so equal limits for red, green and blue
        // give a grey.
        const int r = std::rand();
        // Without a range the number itself is the colour, red in the lowest byte: 0x1234 has red
        // 0x34 and green 0x12.
        m_clrDigits[i] = m_bColorRange ? RGB(InRange(r, m_byRedMin, m_byRedMax), InRange(r, m_byGreenMin, m_byGreenMax),
                                             InRange(r, m_byBlueMin, m_byBlueMax))
                                       : static_cast<COLORREF>(r % ColorSpan);
    }
    if (m_hWnd) Invalidate(TRUE);
}

int CVkVerifyStatic2::Check(const CString& text) const
{
    // Leading zeros count: for the code 0042 the text 42 fails.
    return text.GetLength() == static_cast<int>(std::wcslen(m_szCode)) && text == m_szCode ? 1 : 0;
}

void CVkVerifyStatic2::SetColorRange(std::uint8_t redMin, std::uint8_t redMax, std::uint8_t greenMin,
                                     std::uint8_t greenMax, std::uint8_t blueMin, std::uint8_t blueMax)
{
    // The limits are used when the next code is made; digits that already have a colour keep it.
    m_byRedMin = redMin;
    m_byRedMax = redMax;
    m_byGreenMin = greenMin;
    m_byGreenMax = greenMax;
    m_byBlueMin = blueMin;
    m_byBlueMax = blueMax;
    m_bColorRange = true;
}

void CVkVerifyStatic2::PreSubclassWindow()
{
    // With this style the parent is sent WM_DRAWITEM, which MFC routes back to DrawItem.
    ModifyStyle(0, SS_OWNERDRAW);
    CStatic::PreSubclassWindow();
}

int CVkVerifyStatic2::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1) return -1;
    // A control attached to an existing window gets no WM_CREATE, so this load does not run for
    // it.
    m_hCursor = ::LoadCursorW(HINSTANCE(), IDC_HAND);
    return 0;
}

BOOL CVkVerifyStatic2::OnSetCursor(CWnd*, UINT, UINT)
{
    if (!m_hCursor) return static_cast<BOOL>(Default());
    ::SetCursor(m_hCursor);
    return TRUE;
}

void CVkVerifyStatic2::OnLButtonUp(UINT, CPoint) { ChangeCode(); }

void CVkVerifyStatic2::RebuildVerify()
{
    // Draws the whole picture from the stored code, fonts and colours at the current client size,
    // so a resized control needs no extra handling.
    const HDC window = ::GetDC(m_hWnd);
    if (!window) return;
    RECT client {};
    GetClientRect(&client);
    const HDC dc = ::CreateCompatibleDC(window);
    // The old bitmap can be deleted because each rebuild ends by selecting it out of its memory
    // DC.
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
    m_hBitmap = ::CreateCompatibleBitmap(window, client.right, client.bottom);
    const HGDIOBJ oldBitmap = ::SelectObject(dc, m_hBitmap);

    HBRUSH back = HBRUSH();
    bool ownBrush = false;
    // A transparent control asks its parent for the background brush. That brush stays the
    // parent's, so only the white one made below is deleted.
    if (GetExStyle() & WS_EX_TRANSPARENT) {
        if (CWnd* parent = GetParent())
            back = HBRUSH(static_cast<std::uint32_t>(parent->SendMessage(
                WM_CTLCOLORBTN, static_cast<WPARAM>(dc.value), static_cast<LPARAM>(m_hWnd.value))));
    } else {
        back = ::CreateSolidBrush(RGB(255, 255, 255));
        ownBrush = true;
    }
    if (back) ::FillRect(dc, &client, back);
    if (ownBrush) ::DeleteObject(back);

    ::SetBkMode(dc, TRANSPARENT);
    // An upright font of the digits' size gives the line height; the tilted fonts play no part in
    // the measuring.
    const HFONT measuring = DigitFont(static_cast<int>(std::lround(DpiFactorX() * DigitHeight)), 0);
    const HGDIOBJ oldFont = ::SelectObject(dc, measuring);
    RECT measured {};
    ::DrawTextW(dc, MeasuredCharacter, 1, &measured, DT_CALCRECT | DT_SINGLELINE);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(measuring);
    const int characterHeight = measured.bottom - measured.top;

    // The top centres that height: a client height of 30 and a character height of 22 give (30 -
    // 22) / 2 = 4.
    DrawDigits(dc, m_szCode, m_hFonts, m_clrDigits, { client.right, client.bottom },
               (client.bottom - characterHeight) / 2);
    ::SelectObject(dc, oldBitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(m_hWnd, window);
}

void CVkVerifyStatic2::OnPaint()
{
    // The picture has to be finished before it is copied below; the rebuild uses a window DC of
    // its own, not the paint DC.
    RebuildVerify();
    PAINTSTRUCT ps {};
    CopyPicture(::BeginPaint(m_hWnd, &ps), m_hWnd, m_hBitmap);
    ::EndPaint(m_hWnd, &ps);
}

void CVkVerifyStatic2::DrawItem(LPDRAWITEMSTRUCT item)
{
    // Copies the picture as last built, without a rebuild.
    if (item) CopyPicture(item->hDC, m_hWnd, m_hBitmap);
}

void CVkVerifyStatic2::OnDestroy()
{
    ReleaseFonts();
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
    // Cleared because the destructor deletes whatever handle is still here.
    m_hBitmap = HBITMAP();
    Default();
}

// ---- CVkVerifyStatic ----

IMPLEMENT_DYNAMIC(CVkVerifyStatic, CStatic)

BEGIN_MESSAGE_MAP(CVkVerifyStatic, CStatic)
ON_WM_CREATE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_PAINT()
END_MESSAGE_MAP()

CVkVerifyStatic::CVkVerifyStatic() = default;

CVkVerifyStatic::~CVkVerifyStatic()
{
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
}

void CVkVerifyStatic::PanelVerifyClick()
{
    // Makes a new code and its finished picture in one go. The digits' fonts and colours are not
    // kept, so drawing again means a new code.
    SeedWithSeconds();
    NewCode(m_szCode);
    const HDC screen = ::GetDC(HWND());
    const HDC dc = ::CreateCompatibleDC(screen);
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
    RECT r {};
    // Without a window the rectangle stays empty, and the code is still replaced.
    if (m_hWnd) {
        GetWindowRect(&r);
        ScreenToClient(&r);
    }
    // The right and bottom edges serve as the size, counted from the client origin at 0.
    m_hBitmap = ::CreateCompatibleBitmap(screen, r.right, r.bottom);
    ::ReleaseDC(HWND(), screen);
    // The bitmap must be selected out again before the DC goes, or the next call could not delete
    // it.
    const HGDIOBJ oldBitmap = ::SelectObject(dc, m_hBitmap);
    const HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
    ::FillRect(dc, &r, white);
    ::DeleteObject(white);
    ::SetBkMode(dc, TRANSPARENT);
    const int top = DpiScaleY(2);
    const int column = (r.right - r.left) / 4;
    for (int i = 0; i < 4; ++i) {
        const HFONT font = DigitFont(DigitHeight, std::rand() % MostTilt);
        const HGDIOBJ old = ::SelectObject(dc, font);
        ::SetTextColor(dc, static_cast<COLORREF>(std::rand() % ColorSpan));
        ::TextOutW(dc, i * column, top, m_szCode + i, 1);
        ::SelectObject(dc, old);
        ::DeleteObject(font);
    }
    ::SelectObject(dc, oldBitmap);
    ::DeleteDC(dc);
}

int CVkVerifyStatic::Check(CString text) const
{
    // Same rule as in the other control: equal length and equal characters, zeros included.
    return text.GetLength() == static_cast<int>(std::wcslen(m_szCode)) && text == m_szCode ? 1 : 0;
}

int CVkVerifyStatic::OnCreate(LPCREATESTRUCT) { return Default() == -1 ? -1 : 0; }

// Windows sends WM_SETCURSOR ahead of the mouse move, and its default handling puts the class
// cursor back, so the hand is set again on each move.
void CVkVerifyStatic::OnMouseMove(UINT, CPoint)
{
    ::SetCursor(::LoadCursorW(HINSTANCE(), IDC_HAND));
    Default();
}

void CVkVerifyStatic::OnLButtonUp(UINT, CPoint)
{
    // PanelVerifyClick does not repaint; other callers have to invalidate the window themselves.
    PanelVerifyClick();
    Invalidate(TRUE);
}

void CVkVerifyStatic::OnPaint()
{
    PAINTSTRUCT ps {};
    // After a resize the old picture is still shown until a new code is made.
    CopyPicture(::BeginPaint(m_hWnd, &ps), m_hWnd, m_hBitmap);
    ::EndPaint(m_hWnd, &ps);
}
