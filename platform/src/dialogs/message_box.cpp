// MessageBoxW as a real dialog, and the scripted answers of headless tests.
#include <algorithm>
#include <deque>
#include <mutex>

#include "dialog_state.h"
#include "platform/dialog_script.h"
#include "platform/windlg.h"
#include "platform/wingdi.h"

namespace {

constexpr UINT kMessageBoxAnswerMessage = WM_USER + 0x70;  // posted to itself: end with the scripted answer
constexpr int kTextId = 0xFFFF;
constexpr DWORD kBsPushButton = 0x0;
constexpr DWORD kBsDefPushButton = 0x1;
constexpr DWORD kSsNoPrefix = 0x80;

// One queue serves message boxes, file dialogs and folder dialogs alike, so answers must be queued
// in the order the dialogs open. The mutex guards both containers.
struct Script {
    std::mutex mutex;
    std::deque<platform::DialogAnswer> answers;
    std::vector<platform::ShownMessageBox> shown;
};

Script& Answers()
{
    // Built on first use, so it is ready even for a call made during static initialisation.
    static Script s;
    return s;
}

struct Button {
    int id;
    const wchar_t* text;
};

// The order is the order on screen and also what MB_DEFBUTTONn counts. An unknown type gets a lone
// OK.
std::vector<Button> ButtonsFor(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return { { IDOK, L"确定" }, { IDCANCEL, L"取消" } };
    case MB_ABORTRETRYIGNORE: return { { IDABORT, L"中止(&A)" }, { IDRETRY, L"重试(&R)" }, { IDIGNORE, L"忽略(&I)" } };
    case MB_YESNOCANCEL: return { { IDYES, L"是(&Y)" }, { IDNO, L"否(&N)" }, { IDCANCEL, L"取消" } };
    case MB_YESNO: return { { IDYES, L"是(&Y)" }, { IDNO, L"否(&N)" } };
    case MB_RETRYCANCEL: return { { IDRETRY, L"重试(&R)" }, { IDCANCEL, L"取消" } };
    default: return { { IDOK, L"确定" } };
    }
}

// Lives on the stack of MessageBoxW while the box is open; `iconRect` is in client pixels, not
// dialog units.
struct BoxData {
    UINT type { 0 };
    bool scripted { false };
    int answer { 0 };
    RECT iconRect {};
};

void PaintIcon(HDC dc, const RECT& r, UINT icon)
{
    // Blue with "i" is the fallback for icon values not tested below; the question mark keeps the
    // blue.
    COLORREF fill = RGB(0, 90, 200);
    const wchar_t* mark = L"i";
    if (icon == MB_ICONHAND) {
        fill = RGB(200, 30, 30);
        mark = L"x";
    } else if (icon == MB_ICONQUESTION) {
        mark = L"?";
    } else if (icon == MB_ICONEXCLAMATION) {
        fill = RGB(230, 180, 0);
        mark = L"!";
    }
    HBRUSH brush = CreateSolidBrush(fill);
    auto oldBrush = SelectObject(dc, brush);
    Ellipse(dc, r.left, r.top, r.right, r.bottom);
    // The old brush goes back first, since a brush must not be deleted while selected into a DC.
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT text = r;
    DrawTextW(dc, mark, 1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

INT_PTR MessageBoxProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* data = reinterpret_cast<BoxData*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        data = reinterpret_cast<BoxData*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        if (data->scripted) PostMessageW(dialog, kMessageBoxAnswerMessage, 0, 0);
        return TRUE;
    case kMessageBoxAnswerMessage:
        EndDialog(dialog, data->answer);
        return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(static_cast<DWORD>(wParam));
        // Esc and the close box give IDCANCEL only where a Cancel button exists; a lone OK ends with IDOK.
        if (id == IDCANCEL && !GetDlgItem(dialog, IDCANCEL)) {
            // In a Yes/No box Esc is swallowed here and the box stays open until a button is
            // pressed.
            if ((data->type & MB_TYPEMASK) != MB_OK) return TRUE;
            id = IDOK;
        }
        // The button ids run from IDOK (1) to IDNO (7); commands from other controls, such as the
        // text, don't end the box.
        if (id >= IDOK && id <= IDNO) EndDialog(dialog, id);
        return TRUE;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dialog, &ps);
        // BeginPaint and EndPaint run even without an icon, because they validate the area and
        // stop WM_PAINT from coming again. `data` is null before WM_INITDIALOG.
        if (data && (data->type & MB_ICONMASK)) PaintIcon(dc, data->iconRect, data->type & MB_ICONMASK);
        EndPaint(dialog, &ps);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

}  // namespace

namespace platform {

void ScriptDialogAnswers(std::vector<DialogAnswer> answers)
{
    auto& s = Answers();
    std::lock_guard<std::mutex> guard(s.mutex);
    // Appended behind answers still waiting; earlier ones are not replaced.
    for (auto& a : answers) s.answers.push_back(std::move(a));
}

void ClearDialogAnswers()
{
    auto& s = Answers();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.answers.clear();
    s.shown.clear();
}

std::vector<ShownMessageBox> ShownMessageBoxes()
{
    auto& s = Answers();
    std::lock_guard<std::mutex> guard(s.mutex);
    // Returned as a copy made under the lock, so the caller can walk it while other boxes are
    // recorded.
    return s.shown;
}

namespace dialogs {

bool TakeScriptedAnswer(DialogAnswer& out)
{
    auto& s = Answers();
    std::lock_guard<std::mutex> guard(s.mutex);
    // `out` is left untouched when the queue is empty.
    if (s.answers.empty()) return false;
    out = std::move(s.answers.front());
    s.answers.pop_front();
    return true;
}

}  // namespace dialogs

bool TakeScriptedDialogAnswer(DialogAnswer& answer) { return dialogs::TakeScriptedAnswer(answer); }

void RecordShownMessageBox(ShownMessageBox box)
{
    auto& s = Answers();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.shown.push_back(std::move(box));
}

}  // namespace platform

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    std::wstring body = text ? text : L"";
    std::wstring title = caption ? caption : L"Error";
    std::vector<Button> buttons = ButtonsFor(type);

    // Lay out in dialog units of the message font: text beside the icon, buttons centred below.
    SIZE units = platform::DialogBaseUnitsFor(L"宋体", 9);
    HDC dc = GetDC(HWND());
    // 12 pixels is 9 points at 96 DPI (9 * 96 / 72), to match the template's font; a different
    // size would make the measured text and the shown text disagree.
    HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"宋体");
    auto old = SelectObject(dc, font);
    // Text wraps at 400 pixels; DT_CALCRECT draws nothing and stores the size needed in the
    // rectangle.
    RECT textPx { 0, 0, 400, 0 };
    DrawTextW(dc, body.c_str(), static_cast<int>(body.size()), &textPx, DT_CALCRECT | DT_WORDBREAK);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(HWND(), dc);
    // Pixels to dialog units, rounded up so that no text is cut: a unit is a quarter of the base
    // width and an eighth of the base height. With a base of 8 by 16, 100 pixels across give 50 +
    // 2 = 52 units and 33 pixels down give 17.
    short textCx = static_cast<short>(std::max<long>(20, (textPx.right * 4 + units.cx - 1) / units.cx + 2));
    short textCy = static_cast<short>(std::max<long>(8, (textPx.bottom * 8 + units.cy - 1) / units.cy));

    bool hasIcon = (type & MB_ICONMASK) != 0;
    short iconSpace = hasIcon ? 32 : 0;
    // Buttons are 46 wide at a step of 50, without a gap after the last: three take 146.
    short buttonsCx = static_cast<short>(buttons.size() * 50 - 4);
    short cx = static_cast<short>(std::max<int>(iconSpace + textCx + 14, buttonsCx + 14));
    short textTop = 10;
    short bodyCy = std::max<short>(textCy, hasIcon ? 20 : 0);
    short buttonTop = static_cast<short>(textTop + bodyCy + 10);
    short cy = static_cast<short>(buttonTop + 14 + 7);

    platform::DialogTemplate t(0, cx, cy, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER);
    t.Caption(title).Font(L"宋体", 9);
    t.Control(kTextId, L"Static", body, WS_VISIBLE | kSsNoPrefix | WS_GROUP, static_cast<short>(7 + iconSpace), textTop,
              textCx, textCy);
    // MB_DEFBUTTON2 is 0x100 and gives index 1. An index beyond the buttons present falls back to
    // the first.
    int defIndex = static_cast<int>((type & MB_DEFMASK) >> 8);
    if (defIndex >= static_cast<int>(buttons.size())) defIndex = 0;
    short left = static_cast<short>((cx - buttonsCx) / 2);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // WS_GROUP on the first button alone makes the buttons one group, apart from the text.
        DWORD style = WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                      (static_cast<int>(i) == defIndex ? kBsDefPushButton : kBsPushButton);
        t.Control(buttons[i].id, L"Button", buttons[i].text, style, static_cast<short>(left + i * 50), buttonTop, 46, 14);
    }

    BoxData data;
    data.type = type;
    // Back from dialog units to pixels, since painting uses them: with a base of 8 by 16 this is
    // 16, 20, 48, 52, a square of 32.
    data.iconRect = { 7 * units.cx / 4 + 2, textTop * units.cy / 8, 7 * units.cx / 4 + 34, textTop * units.cy / 8 + 32 };
    platform::DialogAnswer answer;
    if (platform::dialogs::TakeScriptedAnswer(answer)) {
        data.scripted = true;
        data.answer = answer.result;
    }
    // The default button gets the focus, as Windows does with MB_DEFBUTTONn.
    struct Focuser {
        static INT_PTR Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
        {
            // Runs first, so DWLP_USER is set before the focus moves.
            INT_PTR r = MessageBoxProc(dialog, msg, wParam, lParam);
            if (msg == WM_INITDIALOG) {
                LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
                if (HWND b = GetDlgItem(dialog, LOWORD(static_cast<DWORD>(def)))) {
                    SendMessageW(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(b.value), TRUE);
                    // FALSE tells the dialog manager that the focus is already placed; otherwise
                    // it would go to the first tab stop.
                    return FALSE;
                }
            }
            return r;
        }
    };
    INT_PTR result = DialogBoxIndirectParamW(HINSTANCE(), &t, owner, Focuser::Proc, reinterpret_cast<LPARAM>(&data));
    // A box that couldn't be created (-1) is returned as 0.
    int r = static_cast<int>(result > 0 ? result : 0);
    {
        // The lock is taken after the box has closed. Held during the modal loop, it would block
        // any dialog opened meanwhile, which needs it to look for its answer. Boxes are thus
        // recorded in the order they close.
        auto& s = Answers();
        std::lock_guard<std::mutex> guard(s.mutex);
        s.shown.push_back({ title, body, type, r });
    }
    return r;
}
