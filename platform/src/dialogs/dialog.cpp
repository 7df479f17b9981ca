// Dialog creation from code templates, DefDlgProcW and the modal loop.
#include <mutex>
#include <unordered_map>

#include "dialog_state.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "platform/wingdi.h"

namespace platform {

DialogTemplate::DialogTemplate(int id_, short cx_, short cy_, DWORD style_) : id(id_), style(style_), cx(cx_), cy(cy_) {}

// The setters store their value and return *this, so a template can be built in one chained
// expression.
DialogTemplate& DialogTemplate::Caption(std::wstring text)
{
    caption = std::move(text);
    return *this;
}

DialogTemplate& DialogTemplate::Font(std::wstring face, int pointSize)
{
    fontFace = std::move(face);
    fontPointSize = pointSize;
    // CreateDialogIndirectParamW makes a font only when this flag is set and the face is not
    // empty, so the flag has to be stored together with the face.
    style |= DS_SETFONT;
    return *this;
}

DialogTemplate& DialogTemplate::Position(short x_, short y_)
{
    x = x_;
    y = y_;
    return *this;
}

DialogTemplate& DialogTemplate::ExStyle(DWORD ex)
{
    exStyle = ex;
    return *this;
}

DialogTemplate& DialogTemplate::Control(int itemId, std::wstring className, std::wstring text, DWORD itemStyle,
                                        short ix, short iy, short icx, short icy, DWORD itemExStyle)
{
    // Controls are created later in the order they are added here.
    items.push_back({ itemId, std::move(className), std::move(text), itemStyle, itemExStyle, ix, iy, icx, icy });
    return *this;
}

namespace {

struct FontUnits {
    const wchar_t* face;
    int pointSize;
    SIZE units;  // at 96 DPI
};

// The units Windows gives the common dialog fonts at 96 DPI. 宋体 (SimSun) has half-em Latin
// glyphs and no internal leading: 9 pt is 12 px high with 6 px letters, 11 pt is 15 px high
// with 7.5 px letters that round to 8. "MS Shell Dlg" 8 maps to a 13 px cell whose letter average
// rounds to 6.
constexpr FontUnits kKnownFonts[] = {
    { L"宋体", 9, { 6, 12 } },
    { L"宋体", 11, { 8, 15 } },
    { L"MS Shell Dlg", 8, { 6, 13 } },
};

// Falls back to 96 when there is no screen DC or the device reports nothing useful, so callers
// never scale by zero.
int ScreenDpi()
{
    HDC dc = GetDC(HWND());
    int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc) ReleaseDC(HWND(), dc);
    return dpi > 0 ? dpi : 96;
}

HFONT MakeDialogFont(const std::wstring& face, int pointSize)
{
    // A negative height asks for the character height without internal leading, which is what a
    // point size means. A point is 1/72 inch, so 9 pt at 96 DPI gives -(9 * 96 / 72) = -12.
    return CreateFontW(-dialogs::MulDivRound(pointSize, ScreenDpi(), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0,
                       0, 0, 0, face.c_str());
}

SIZE MeasureBaseUnits(HFONT font)
{
    SIZE units { 8, 16 };
    HDC dc = GetDC(HWND());
    if (!dc) return units;
    auto old = SelectObject(dc, font);
    static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent {};
    TEXTMETRICW tm;
    if (GetTextExtentPoint32W(dc, kLetters, 52, &extent) && GetTextMetricsW(dc, &tm)) {
        // The extent covers 52 letters, so dividing by 26 gives twice the average width, and
        // adding 1 before halving rounds it. An extent of 338 gives 13, then 14 / 2 = 7 for a true
        // average of 6.5.
        units.cx = (extent.cx / 26 + 1) / 2;
        units.cy = tm.tmHeight;
    }
    // The old font goes back in before the DC is released, because the caller deletes the measured
    // font and it must not still be selected then.
    SelectObject(dc, old);
    ReleaseDC(HWND(), dc);
    // Units of at least 1 keep a failed or odd measurement from shrinking every control to
    // nothing.
    if (units.cx <= 0) units.cx = 1;
    if (units.cy <= 0) units.cy = 1;
    return units;
}

// Dialog state keyed by window handle value. CreateDialogIndirectParamW adds an entry once the
// window exists and WM_NCDESTROY removes it; the mutex guards every access to the map.
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::uint32_t, dialogs::DialogState> dialogs;
};

Registry& Dialogs()
{
    static Registry r;
    return r;
}

HWND FirstTabStop(HWND dialog)
{
    // With no starting control the forward search begins at the first item of the tab order. The
    // result is null when no control can take the focus and there is none to fall back on.
    return GetNextDlgTabItem(dialog, HWND(), FALSE);
}

// For these messages the dialog procedure's return value is itself the answer, not a mere
// "handled" flag with the answer kept in DWLP_MSGRESULT.
bool IsSpecialReturn(UINT msg)
{
    return (msg >= WM_CTLCOLOREDIT && msg <= WM_CTLCOLORSTATIC) || msg == WM_INITDIALOG || msg == 0x0037 /* WM_QUERYDRAGICON */ ||
           msg == 0x0039 /* WM_COMPAREITEM */ || msg == 0x002E /* WM_VKEYTOITEM */ || msg == 0x002F /* WM_CHARTOITEM */;
}

void SetDefaultButtonStyle(HWND button, bool isDefault)
{
    // A push button answers whether it is the default one; only push buttons change style.
    LRESULT code = SendMessageW(button, WM_GETDLGCODE, 0, 0);
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) return;
    DWORD style = static_cast<DWORD>(GetWindowLongW(button, GWL_STYLE));
    DWORD kind = isDefault ? 1 /* BS_DEFPUSHBUTTON */ : 0 /* BS_PUSHBUTTON */;
    // The low four bits hold the button type; the other style bits are kept. TRUE makes the button
    // redraw with its new border.
    SendMessageW(button, BM_SETSTYLE, (style & ~0x0FUL) | kind, TRUE);
}

}  // namespace

// Pixel size of the average letter, the base of all dialog unit conversions. Listed fonts are
// scaled from the table: 宋体 9 at 144 DPI gives 6 * 144 / 96 = 9 by 12 * 144 / 96 = 18. Any other
// face is created, measured and deleted again, and an empty face gets a fixed 8 by 16.
SIZE DialogBaseUnitsFor(const std::wstring& face, int pointSize)
{
    int dpi = ScreenDpi();
    for (const auto& k : kKnownFonts)
        if (face == k.face && pointSize == k.pointSize)
            return { dialogs::MulDivRound(k.units.cx, dpi, 96), dialogs::MulDivRound(k.units.cy, dpi, 96) };
    if (face.empty()) return { 8, 16 };
    HFONT font = MakeDialogFont(face, pointSize);
    SIZE units = MeasureBaseUnits(font);
    DeleteObject(font);
    return units;
}

namespace dialogs {

// Runs fn on the dialog's state with the registry locked, or returns false without calling it when
// the handle has no state or its window is gone. The mutex is not recursive, so fn must only copy
// or set fields: sending a message or calling WithDialog from inside it could come back here and
// deadlock.
bool WithDialog(HWND dialog, const std::function<void(DialogState&)>& fn)
{
    auto& r = Dialogs();
    std::lock_guard<std::mutex> guard(r.mutex);
    auto it = r.dialogs.find(dialog.value);
    if (it == r.dialogs.end() || !IsWindow(dialog)) return false;
    fn(it->second);
    return true;
}

bool IsDialog(HWND hwnd)
{
    return WithDialog(hwnd, [](DialogState&) {});
}

void EnsureDialogClass()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXW wc;
        wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
        // Every dialog window runs DefDlgProcW, which calls the user's procedure itself. The extra
        // window bytes hold that procedure and its message result, so DLGWINDOWEXTRA is required.
        wc.lpfnWndProc = DefDlgProcW;
        wc.cbWndExtra = DLGWINDOWEXTRA;
        wc.lpszClassName = WC_DIALOG;
        platform::RegisterSystemClass(wc);
    });
}

}  // namespace dialogs
}  // namespace platform

using platform::dialogs::DialogState;
using platform::dialogs::MulDivRound;
using platform::dialogs::WithDialog;

LONG GetDialogBaseUnits()
{
    return static_cast<LONG>(MAKELONG(8, 16));
}

// Converts dialog units to pixels in place: a horizontal unit is a quarter of the base width, a
// vertical one an eighth of the base height. With base units 6 by 12, a right edge of 100 becomes
// 150 and a bottom edge of 50 becomes 75.
BOOL MapDialogRect(HWND dialog, RECT* rect)
{
    if (!rect) return FALSE;
    SIZE units {};
    if (!WithDialog(dialog, [&](DialogState& d) { units = d.baseUnits; })) {
        SetLastError(1400 /* ERROR_INVALID_WINDOW_HANDLE */);
        return FALSE;
    }
    rect->left = MulDivRound(rect->left, units.cx, 4);
    rect->right = MulDivRound(rect->right, units.cx, 4);
    rect->top = MulDivRound(rect->top, units.cy, 8);
    rect->bottom = MulDivRound(rect->bottom, units.cy, 8);
    return TRUE;
}

// Builds the dialog in a fixed order: font and base units first, since every size depends on them,
// then the window, its registered state and procedure, the controls, WM_INITDIALOG, and showing it
// last. Returns null if a step fails or if the procedure destroys the dialog while it is being
// initialised.
HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW t, HWND parent, DLGPROC proc, LPARAM initParam)
{
    if (!t) {
        SetLastError(87 /* ERROR_INVALID_PARAMETER */);
        return HWND();
    }
    platform::dialogs::EnsureDialogClass();

    DialogState state;
    if ((t->style & DS_SETFONT) && !t->fontFace.empty()) {
        state.font = platform::MakeDialogFont(t->fontFace, t->fontPointSize);
        state.ownFont = true;
        state.baseUnits = platform::DialogBaseUnitsFor(t->fontFace, t->fontPointSize);
    }
    auto toPixels = [&](int x, int y, int cx, int cy) {
        // The right and bottom edges are converted from x + cx and y + cy rather than from the
        // size alone. A control ending at unit 3 and its neighbour starting at 3 therefore land on
        // the same pixel, with no rounding gap.
        return RECT { MulDivRound(x, state.baseUnits.cx, 4), MulDivRound(y, state.baseUnits.cy, 8),
                      MulDivRound(x + cx, state.baseUnits.cx, 4), MulDivRound(y + cy, state.baseUnits.cy, 8) };
    };

    // The window stays hidden while its controls are added; the template's own WS_VISIBLE is
    // looked at again at the end.
    DWORD style = t->style & ~WS_VISIBLE;
    DWORD exStyle = t->exStyle;
    if (t->style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
    // A dialog used as a page inside another becomes a plain child without caption.
    // WS_EX_CONTROLPARENT lets tab navigation pass through to its controls.
    if (t->style & DS_CONTROL) {
        style = (style & ~(WS_CAPTION | WS_SYSMENU | WS_POPUP)) | WS_CHILD;
        exStyle |= WS_EX_CONTROLPARENT;
    }
    RECT client = toPixels(t->x, t->y, t->cx, t->cy);
    RECT frame { 0, 0, client.right - client.left, client.bottom - client.top };
    // The template gives the client size, so the frame is added around it. A 3 pixel border makes
    // frame.left -3, which widens the window by 6 and moves its origin 3 to the left, leaving the
    // client area where the template put it.
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    POINT origin { client.left + frame.left, client.top + frame.top };
    if (!(style & WS_CHILD)) {
        // Template positions count from the parent's client area unless DS_ABSALIGN says they are
        // screen positions. DS_CENTER then overrides either one.
        if (parent && !(t->style & DS_ABSALIGN)) ClientToScreen(parent, &origin);
        if (t->style & DS_CENTER) {
            MONITORINFO mi;
            GetMonitorInfoW(MonitorFromWindow(parent, MONITOR_DEFAULTTOPRIMARY), &mi);
            origin.x = mi.rcWork.left + (mi.rcWork.right - mi.rcWork.left - width) / 2;
            origin.y = mi.rcWork.top + (mi.rcWork.bottom - mi.rcWork.top - height) / 2;
        }
    }

    HWND owner = parent;
    // A child window cannot own a top-level one, so its root window is used. A child dialog keeps
    // the parent it was given.
    if (owner && !(style & WS_CHILD)) owner = GetAncestor(owner, GA_ROOT);
    HWND dialog = CreateWindowExW(exStyle, WC_DIALOG, t->caption.c_str(), style, origin.x, origin.y, width, height,
                                  owner, HMENU(static_cast<std::uint32_t>(t->id)), instance, nullptr);
    if (!dialog) {
        // No state is registered yet, so WM_NCDESTROY cannot free the font and it has to be done
        // here.
        if (state.ownFont) DeleteObject(state.font);
        return HWND();
    }
    {
        auto& r = platform::Dialogs();
        std::lock_guard<std::mutex> guard(r.mutex);
        // From here on the registered copy owns the font and WM_NCDESTROY deletes it. The local
        // state is only read for its handle and units, and later failure paths must not delete the
        // font again.
        r.dialogs[dialog.value] = state;
    }
    // Set only after creation, so messages sent while the window is being created get default
    // handling and never reach the procedure.
    SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if (state.font) SendMessageW(dialog, WM_SETFONT, static_cast<WPARAM>(state.font.value), FALSE);

    for (const auto& item : t->items) {
        RECT r = toPixels(item.x, item.y, item.cx, item.cy);
        HWND control = CreateWindowExW(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), item.text.c_str(),
                                       item.style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                       dialog, HMENU(static_cast<std::uint32_t>(item.id)), instance, nullptr);
        if (!control) {
            // DS_NOFAILCREATE accepts a dialog with controls left out. Otherwise the whole dialog
            // is taken down, and the error is saved first because DestroyWindow may change it.
            if (t->style & DS_NOFAILCREATE) continue;
            DWORD error = GetLastError();
            DestroyWindow(dialog);
            SetLastError(error ? error : ERROR_CANNOT_FIND_WND_CLASS);
            return HWND();
        }
        if (state.font) SendMessageW(control, WM_SETFONT, static_cast<WPARAM>(state.font.value), FALSE);
        LRESULT code = SendMessageW(control, WM_GETDLGCODE, 0, 0);
        // The control itself tells whether it is a default push button. If several do, the last
        // one created wins.
        if (code & DLGC_DEFPUSHBUTTON)
            WithDialog(dialog, [&](DialogState& d) {
                d.defId = item.id;
                d.hasDefId = true;
            });
    }

    HWND first = platform::FirstTabStop(dialog);
    // A nonzero answer asks for the focus to go to the first tab stop; zero means the procedure
    // has placed it itself. The procedure may also destroy the dialog here, hence the IsWindow
    // checks.
    if (SendMessageW(dialog, WM_INITDIALOG, static_cast<WPARAM>(first.value), initParam) && first && IsWindow(dialog)) {
        SendMessageW(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(first.value), TRUE);
    }
    if (!IsWindow(dialog)) return HWND();
    if (t->style & WS_VISIBLE) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
    }
    return dialog;
}

// Runs the dialog until EndDialog sets its flag, the window disappears or WM_QUIT arrives, then
// destroys it and returns the stored result. Returns -1 if the dialog could not be created.
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW t, HWND parent, DLGPROC proc, LPARAM initParam)
{
    if (!t) return -1;
    platform::DialogTemplate hidden = *t;
    // Created hidden, so that a dialog which calls EndDialog during WM_INITDIALOG never appears on
    // screen.
    hidden.style &= ~WS_VISIBLE;
    HWND owner = parent ? GetAncestor(parent, GA_ROOT) : HWND();
    HWND dialog = CreateDialogIndirectParamW(instance, &hidden, owner, proc, initParam);
    if (!dialog) return -1;
    // Marked modal only after creation, so an EndDialog call from WM_INITDIALOG leaves the owner's
    // enabled state alone; at that point it has not been disabled yet.
    WithDialog(dialog, [](DialogState& d) { d.modal = true; });

    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);

    bool ended = false;
    WithDialog(dialog, [&](DialogState& d) { ended = d.ended; });
    if (!ended) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        SetActiveWindow(dialog);
    }

    INT_PTR result = 0;
    MSG msg;
    for (;;) {
        // The flag and the result are read under one lock before each wait. False means the window
        // was destroyed without passing through the end of this loop.
        bool stillOpen = WithDialog(dialog, [&](DialogState& d) {
            ended = d.ended;
            result = d.result;
        });
        if (!stillOpen || ended) break;
        if (!PeekMessageW(&msg, HWND(), 0, 0, PM_NOREMOVE)) {
            // The owner hears that the dialog is idle each time the queue runs empty, before
            // GetMessageW blocks.
            if (owner && !(t->style & DS_NOIDLEMSG))
                SendMessageW(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, static_cast<LPARAM>(dialog.value));
            if (platform::headless::IsUnattended()) {
                // With nobody to answer, the dialog gets scripted input: the first callback tells
                // whether it has ended or gone, the second ends it. The loop then checks the state
                // again instead of blocking in GetMessageW.
                platform::dialogs::AnswerUnattended(
                    dialog, [&] { return !WithDialog(dialog, [&](DialogState& d) { ended = d.ended; }) || ended; },
                    [&](INT_PTR r) { EndDialog(dialog, r); });
                continue;
            }
        }
        if (!GetMessageW(&msg, HWND(), 0, 0)) {
            // WM_QUIT was meant for the outer message loop, so it is posted again with its exit
            // code before this loop stops.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // False means the message belongs to a window outside the dialog, which still needs normal
        // dispatch while the modal loop runs.
        if (!IsDialogMessageW(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    // The owner is enabled before the dialog is destroyed, since a disabled window could not take
    // the activation back.
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    if (IsWindow(dialog)) {
        if (owner && GetActiveWindow() == dialog) SetActiveWindow(owner);
        DestroyWindow(dialog);
    }
    return result;
}

// Only records the result and hides the window. For a modal dialog the loop in
// DialogBoxIndirectParamW destroys it; a modeless one stays hidden until its creator destroys it.
BOOL EndDialog(HWND dialog, INT_PTR result)
{
    bool modal = false;
    if (!WithDialog(dialog, [&](DialogState& d) {
            d.ended = true;
            d.result = result;
            modal = d.modal;
        }))
        return FALSE;
    // The owner comes back before the dialog hides, so activation returns to it.
    if (modal) {
        HWND owner = GetWindow(dialog, GW_OWNER);
        if (owner) EnableWindow(owner, TRUE);
    }
    // The window calls stay outside WithDialog because they send messages that come back into
    // DefDlgProcW, which takes the same lock.
    ShowWindow(dialog, SW_HIDE);
    // An empty message wakes a modal loop waiting in GetMessageW, so it sees the ended flag at
    // once.
    PostMessageW(dialog, WM_NULL, 0, 0);
    return TRUE;
}

namespace {

void SaveFocus(HWND dialog)
{
    HWND focus = GetFocus();
    // Focus outside the dialog is not recorded, so the last control saved remains the one to
    // return to.
    if (focus && IsChild(dialog, focus)) WithDialog(dialog, [&](DialogState& d) { d.savedFocus = focus; });
}

void RestoreFocus(HWND dialog)
{
    HWND saved;
    WithDialog(dialog, [&](DialogState& d) { saved = d.savedFocus; });
    // The saved control may have been destroyed or moved to another parent since; the first tab
    // stop then takes its place.
    if (!saved || !IsWindow(saved) || !IsChild(dialog, saved)) saved = platform::FirstTabStop(dialog);
    // With no control to take it, the dialog keeps the focus itself, so its keys still come.
    SetFocus(saved ? saved : dialog);
}

// Moves the focus and the default button look together. The stored default id does not change: a
// focused push button only borrows the look, and it returns to the stored default when the focus
// goes to another kind of control.
void SetDialogFocus(HWND dialog, HWND control)
{
    if (!control) return;
    HWND old = GetFocus();
    LRESULT code = SendMessageW(control, WM_GETDLGCODE, 0, 0);
    // Moving between push buttons moves the default look with the focus.
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        if (old && old != control && IsChild(dialog, old)) platform::SetDefaultButtonStyle(old, false);
        int defId = 0;
        WithDialog(dialog, [&](DialogState& d) { defId = d.defId; });
        if (HWND def = GetDlgItem(dialog, defId); def && def != control) platform::SetDefaultButtonStyle(def, false);
        platform::SetDefaultButtonStyle(control, true);
    } else if (old && IsChild(dialog, old) &&
               (SendMessageW(old, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        // The old button is cleared first because it may be the default button itself, which then
        // gets the look back below.
        platform::SetDefaultButtonStyle(old, false);
        int defId = 0;
        WithDialog(dialog, [&](DialogState& d) { defId = d.defId; });
        if (HWND def = GetDlgItem(dialog, defId)) platform::SetDefaultButtonStyle(def, true);
    }
    SetFocus(control);
    // Controls with selectable text, such as edits, get all of it selected, so typing replaces it.
    if (code & DLGC_HASSETSEL) SendMessageW(control, EM_SETSEL, 0, -1);
}

}  // namespace

// Window procedure of all dialogs: the user's procedure sees each message first, and what it
// leaves unhandled gets the default behaviour below.
LRESULT DefDlgProcW(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
    if (proc) {
        // Cleared before each call so that a result left by an earlier message is not returned for
        // this one.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
        INT_PTR handled = proc(dialog, msg, wParam, lParam);
        if (platform::IsSpecialReturn(msg)) {
            // WM_INITDIALOG is returned even when zero, as zero is a valid answer about the focus.
            // For the other special messages zero means no answer, and default handling follows.
            if (handled || msg == WM_INITDIALOG) return handled;
        } else if (handled) {
            // The procedure may have destroyed the dialog, and then there is no result slot left
            // to read.
            return IsWindow(dialog) ? GetWindowLongPtrW(dialog, DWLP_MSGRESULT) : 0;
        }
        if (!IsWindow(dialog)) return 0;
    }

    switch (msg) {
    case WM_ERASEBKGND: {
        HDC dc(static_cast<std::uint32_t>(wParam));
        RECT rc;
        GetClientRect(dialog, &rc);
        // The dialog procedure may give its own background brush.
        HBRUSH own(static_cast<std::uint32_t>(SendMessageW(dialog, WM_CTLCOLORDLG, wParam, static_cast<LPARAM>(dialog.value))));
        // This brush belongs to the procedure and is not deleted here, unlike the fallback brush
        // created below.
        if (own) {
            FillRect(dc, &rc, own);
            return TRUE;
        }
        HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FillRect(dc, &rc, brush);
        DeleteObject(brush);
        return TRUE;
    }
    case WM_SETFONT:
        WithDialog(dialog, [&](DialogState& d) {
            HFONT font(static_cast<std::uint32_t>(wParam));
            // An owned font is deleted only when a different one replaces it. Creation sends the
            // dialog its own font through this message, and the equal handle keeps it alive and
            // owned. A replacement belongs to the sender.
            if (d.ownFont && d.font && d.font != font) {
                DeleteObject(d.font);
                d.ownFont = false;
            }
            d.font = font;
        });
        return 0;
    case WM_GETFONT: {
        HFONT font;
        WithDialog(dialog, [&](DialogState& d) { font = d.font; });
        return static_cast<LRESULT>(font.value);
    }
    case DM_GETDEFID: {
        LRESULT r = 0;
        WithDialog(dialog, [&](DialogState& d) {
            // The flag in the high word tells a default id of 0 from having no default, which is
            // answered with 0.
            if (d.hasDefId) r = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(d.defId), DC_HASDEFID));
        });
        return r;
    }
    case DM_SETDEFID: {
        int oldId = 0;
        WithDialog(dialog, [&](DialogState& d) {
            // The old id is taken out under the lock, and the buttons are restyled after it is
            // released because that sends messages.
            oldId = d.hasDefId ? d.defId : 0;
            d.defId = static_cast<int>(wParam);
            d.hasDefId = true;
        });
        if (HWND old = GetDlgItem(dialog, oldId); old && oldId != static_cast<int>(wParam))
            platform::SetDefaultButtonStyle(old, false);
        if (HWND now = GetDlgItem(dialog, static_cast<int>(wParam))) platform::SetDefaultButtonStyle(now, true);
        return TRUE;
    }
    case WM_NEXTDLGCTL: {
        HWND target;
        // With lParam set, wParam is the control to focus. Otherwise wParam is a direction,
        // nonzero meaning backwards from the current focus.
        if (lParam) {
            target = HWND(static_cast<std::uint32_t>(wParam));
        } else {
            HWND focus = GetFocus();
            // Focus in another window gives no starting point, so the search begins at the end of
            // the tab order that suits the direction.
            if (focus && !IsChild(dialog, focus)) focus = HWND();
            target = GetNextDlgTabItem(dialog, focus, wParam != 0);
        }
        SetDialogFocus(dialog, target);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(static_cast<DWORD>(wParam)) == WA_INACTIVE) SaveFocus(dialog);
        else RestoreFocus(dialog);
        return 0;
    // When the dialog window itself gets the focus, it passes it on to the last used control.
    case WM_SETFOCUS:
        RestoreFocus(dialog);
        return 0;
    // Closing becomes a Cancel command and destroys nothing itself, so the dialog procedure
    // decides what happens. A disabled Cancel button blocks closing; with no such button the
    // command is still posted, with a null handle.
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) return 0;
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0 /* BN_CLICKED */), static_cast<LPARAM>(cancel.value));
        return 0;
    }
    // The state goes with the window, so a later window that reuses the handle value cannot find
    // it. The font is deleted only if the dialog still owns it.
    case WM_NCDESTROY: {
        auto& r = platform::Dialogs();
        std::lock_guard<std::mutex> guard(r.mutex);
        if (auto it = r.dialogs.find(dialog.value); it != r.dialogs.end()) {
            if (it->second.ownFont && it->second.font) DeleteObject(it->second.font);
            r.dialogs.erase(it);
        }
        return DefWindowProcW(dialog, msg, wParam, lParam);
    }
    default:
        return DefWindowProcW(dialog, msg, wParam, lParam);
    }
}
