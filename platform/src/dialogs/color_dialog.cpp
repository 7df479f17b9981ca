// The colour dialog: the basic colours, the caller's custom colours and red, green and blue
// fields, painted by the dialog itself.
#include <algorithm>
#include <cwchar>
#include <string>

#include "common_dialog.h"
#include "platform/wingdi.h"

namespace {

// Runs a modal colour picker and hands the chosen colour back to the caller. ChooseColorW builds
// the dialog template and a ColorDialog on its stack, and ColorDialogProc reaches that state
// through DWLP_USER. A click on a swatch or an edit in a number field changes the one current
// colour, from which Paint and ShowColor draw the rest. A scripted answer, when there is one,
// closes the dialog through a posted message instead of user input. The caller's structure gets
// the colour only on OK, and its custom colours are read but not changed.
constexpr UINT kAnswerMessage = WM_USER + 0x72;
constexpr int kColumns = 8;
constexpr int kBasicRows = 6;
// Two rows of eight match the 16 entries that lpCustColors points to.
constexpr int kCustomRows = 2;

// The basic colours, row by row.
constexpr COLORREF kBasic[kBasicRows * kColumns] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128), RGB(128, 255, 255), RGB(0, 128, 255), RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0), RGB(255, 255, 0), RGB(128, 255, 0), RGB(0, 255, 64), RGB(0, 255, 255), RGB(0, 128, 192), RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64), RGB(255, 128, 64), RGB(0, 255, 0), RGB(0, 128, 128), RGB(0, 64, 128), RGB(128, 128, 255), RGB(128, 0, 64), RGB(255, 0, 128),
    RGB(128, 0, 0), RGB(255, 128, 0), RGB(0, 128, 0), RGB(0, 128, 64), RGB(0, 0, 255), RGB(0, 0, 160), RGB(128, 0, 128), RGB(128, 0, 255),
    RGB(64, 0, 0), RGB(128, 64, 0), RGB(0, 64, 0), RGB(0, 64, 64), RGB(0, 0, 128), RGB(0, 0, 64), RGB(64, 0, 64), RGB(64, 0, 128),
    RGB(0, 0, 0), RGB(128, 128, 0), RGB(128, 128, 64), RGB(128, 128, 128), RGB(64, 128, 128), RGB(192, 192, 192), RGB(64, 0, 64), RGB(255, 255, 255),
};

struct ColorDialog {
    CHOOSECOLORW* cc { nullptr };
    // The current colour as 0x00BBGGRR; the top byte is masked off wherever a value comes from
    // outside.
    COLORREF color { 0 };
    bool scripted { false };
    platform::DialogAnswer answer;
    bool updating { false };  // the fields are being set from the colour
    // In pixels, from the template's dialog units.
    int cell { 18 };
    POINT basicOrigin {};
    POINT customOrigin {};
    RECT sample {};
};

// Both painting and hit testing use this, so a click lands on what is drawn. With cells of 18,
// index 10 is column 2, row 1: its cell starts 36 right and 18 down from the origin, and the
// swatch inside is 14 by 14. The margin of 2 leaves room for the frame around a chosen swatch.
RECT SwatchRect(const ColorDialog& d, POINT origin, int index)
{
    int x = origin.x + (index % kColumns) * d.cell;
    int y = origin.y + (index / kColumns) * d.cell;
    return { x + 2, y + 2, x + d.cell - 2, y + d.cell - 2 };
}

void ShowColor(HWND dialog, ColorDialog& d)
{
    // Setting a field sends EN_CHANGE at once, and the handler would rebuild the colour from
    // fields only partly updated. Going from black to 255, 128, 64, the red field alone would turn
    // the colour into 255, 0, 0 before green and blue were written.
    d.updating = true;
    SetDlgItemInt(dialog, kColorDialogRedId, GetRValue(d.color), FALSE);
    SetDlgItemInt(dialog, kColorDialogGreenId, GetGValue(d.color), FALSE);
    SetDlgItemInt(dialog, kColorDialogBlueId, GetBValue(d.color), FALSE);
    d.updating = false;
    // Only the sample is repainted here; callers that need the frame moved to another swatch
    // invalidate the whole dialog.
    InvalidateRect(dialog, &d.sample, TRUE);
}

// A field's value, held to 0..255 as the dialog does.
int FieldValue(HWND dialog, int id)
{
    BOOL ok = FALSE;
    UINT v = GetDlgItemInt(dialog, id, &ok, FALSE);
    // An empty field counts as 0. The limit matters because RGB keeps only the low byte of each
    // part: 300 would turn into 44 instead of 255.
    return ok ? static_cast<int>(std::min<UINT>(v, 255)) : 0;
}

void Paint(HWND dialog, ColorDialog& d)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dialog, &ps);
    auto swatch = [&](RECT r, COLORREF c, bool chosen) {
        HBRUSH b = CreateSolidBrush(c);
        FillRect(dc, &r, b);
        DeleteObject(b);
        HBRUSH frame = CreateSolidBrush(chosen ? RGB(0, 0, 0) : GetSysColor(COLOR_BTNSHADOW));
        RECT outer = r;
        InflateRect(&outer, chosen ? 2 : 1, chosen ? 2 : 1);
        FrameRect(dc, &outer, frame);
        DeleteObject(frame);
    };
    // The chosen swatch is found by value, so a colour typed into the fields is framed too when it
    // is one of the basic ones.
    for (int i = 0; i < kBasicRows * kColumns; ++i) swatch(SwatchRect(d, d.basicOrigin, i), kBasic[i], kBasic[i] == d.color);
    for (int i = 0; i < kCustomRows * kColumns; ++i) {
        // Without custom colours from the caller the cells are drawn white, and WM_LBUTTONDOWN
        // does not let them be picked.
        COLORREF c = d.cc->lpCustColors ? d.cc->lpCustColors[i] : RGB(255, 255, 255);
        swatch(SwatchRect(d, d.customOrigin, i), c, false);
    }
    swatch(d.sample, d.color, false);
    EndPaint(dialog, &ps);
}

INT_PTR ColorDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored the pointer.
    auto* d = reinterpret_cast<ColorDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        d = reinterpret_cast<ColorDialog*>(lParam);
        // Cells of 12 x 12 units: the basic colours under their label, the custom ones under theirs.
        RECT cell { 0, 0, 12, 12 };
        MapDialogRect(dialog, &cell);
        // The mapped width serves for both directions, so cells are square. The minimum of 8
        // leaves a swatch of at least 4 pixels after the margins.
        d->cell = std::max<int>(8, cell.right);
        // Not an area but three measures mapped together: the left edge shared by both grids, the
        // top of the basic one (16) and the top of the custom one (104).
        RECT basic { 7, 16, 7, 104 };
        MapDialogRect(dialog, &basic);
        d->basicOrigin = POINT { basic.left, basic.top };
        d->customOrigin = POINT { basic.left, basic.bottom };
        RECT sample { 112, 16, 152, 40 };
        MapDialogRect(dialog, &sample);
        d->sample = sample;
        ShowColor(dialog, *d);
        // Posted, so the answer is handled after initialisation has finished.
        if (d->scripted) PostMessageW(dialog, kAnswerMessage, 0, 0);
        return TRUE;
    }
    case kAnswerMessage:
        // Any scripted result other than IDOK ends as a cancel.
        if (d->answer.result == IDOK) {
            d->color = d->answer.color & 0x00FFFFFF;
            ShowColor(dialog, *d);
            EndDialog(dialog, IDOK);
        } else {
            EndDialog(dialog, IDCANCEL);
        }
        return TRUE;
    case WM_PAINT: Paint(dialog, *d); return TRUE;
    case WM_LBUTTONDOWN: {
        POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        for (int i = 0; i < kBasicRows * kColumns; ++i) {
            RECT r = SwatchRect(*d, d->basicOrigin, i);
            if (PtInRect(&r, p)) {
                d->color = kBasic[i];
                ShowColor(dialog, *d);
                // The whole dialog is repainted because the frame has to leave the old swatch as
                // well as appear on the new one.
                InvalidateRect(dialog, nullptr, TRUE);
            }
        }
        // The null test is in the loop condition, so without custom colours the loop does not run
        // at all.
        for (int i = 0; d->cc->lpCustColors && i < kCustomRows * kColumns; ++i) {
            RECT r = SwatchRect(*d, d->customOrigin, i);
            if (PtInRect(&r, p)) {
                d->color = d->cc->lpCustColors[i];
                ShowColor(dialog, *d);
                InvalidateRect(dialog, nullptr, TRUE);
            }
        }
        return TRUE;
    }
    case WM_COMMAND: {
        int id = LOWORD(static_cast<DWORD>(wParam));
        WORD code = HIWORD(static_cast<DWORD>(wParam));
        if (id == IDOK || id == IDCANCEL) {
            // The id becomes the result of DialogBoxIndirectParamW, where ChooseColorW compares it
            // with IDOK.
            EndDialog(dialog, id);
        } else if ((id == kColorDialogRedId || id == kColorDialogGreenId || id == kColorDialogBlueId) && code == EN_CHANGE &&
                   !d->updating) {
            // All three fields are read again whichever one changed. Their text is not rewritten,
            // so a typed 300 stays visible while the colour uses 255.
            d->color = RGB(FieldValue(dialog, kColorDialogRedId), FieldValue(dialog, kColorDialogGreenId),
                           FieldValue(dialog, kColorDialogBlueId));
            InvalidateRect(dialog, nullptr, TRUE);
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

}  // namespace

BOOL ChooseColorW(LPCHOOSECOLORW cc)
{
    // Cleared first, so that after FALSE a zero error means the user cancelled and a nonzero one
    // means a failure.
    platform::dialogs::SetCommonDialogError(0);
    // A structure smaller than the full one by up to one pointer is still accepted; null gets the
    // same error as a wrong size.
    if (!cc || cc->lStructSize < sizeof(CHOOSECOLORW) - sizeof(LPCWSTR)) {
        platform::dialogs::SetCommonDialogError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    ColorDialog d;
    d.cc = cc;
    // Without CC_RGBINIT the caller's rgbResult is ignored and the dialog starts on black.
    d.color = (cc->Flags & CC_RGBINIT) ? (cc->rgbResult & 0x00FFFFFF) : RGB(0, 0, 0);
    d.scripted = platform::dialogs::TakeScriptedAnswer(d.answer);

    platform::DialogTemplate t(0, 222, 157, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER);
    t.Caption(L"颜色").Font(L"宋体", 9);
    t.Control(-1, L"Static", L"基本颜色(&B):", WS_VISIBLE, 7, 4, 80, 9);
    t.Control(-1, L"Static", L"自定义颜色(&C):", WS_VISIBLE, 7, 93, 80, 9);
    // A label's access key moves the focus to the next control that can take it, so each label has
    // to come right before its field.
    t.Control(-1, L"Static", L"红(&R):", WS_VISIBLE, 130, 50, 30, 9);
    t.Control(kColorDialogRedId, L"Edit", L"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER, 162, 48, 30, 12);
    t.Control(-1, L"Static", L"绿(&G):", WS_VISIBLE, 130, 66, 30, 9);
    t.Control(kColorDialogGreenId, L"Edit", L"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER, 162, 64, 30, 12);
    t.Control(-1, L"Static", L"蓝(&U):", WS_VISIBLE, 130, 82, 30, 9);
    t.Control(kColorDialogBlueId, L"Edit", L"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER, 162, 80, 30, 12);
    t.Control(IDOK, L"Button", L"确定", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 108, 136, 50, 14);
    t.Control(IDCANCEL, L"Button", L"取消", WS_VISIBLE | WS_TABSTOP, 165, 136, 50, 14);

    // The call returns only once the dialog has closed, so passing the address of the local d is
    // valid throughout.
    INT_PTR result = DialogBoxIndirectParamW(HINSTANCE(), &t, cc->hwndOwner, ColorDialogProc, reinterpret_cast<LPARAM>(&d));
    if (result == -1) {
        platform::dialogs::SetCommonDialogError(CDERR_INITIALIZATION);
        return FALSE;
    }
    // On cancel rgbResult keeps the value the caller put there.
    if (result != IDOK) return FALSE;
    cc->rgbResult = d.color;
    return TRUE;
}
