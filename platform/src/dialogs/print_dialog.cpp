// PrintDlgW: the desktop's print dialog when a desktop backend runs; headless, a dialog of our
// own that prints to a PDF file and is answered only by a script.
#include <algorithm>
#include <cwctype>

#include "common_dialog.h"
#include "platform/headless.h"
#include "print_dialog.h"

namespace {

using platform::dialogs::kPapers;
using platform::dialogs::PrintChoice;

// Turns a print dialog's outcome into the caller's PRINTDLGW. PrintDlgW asks the desktop's dialog
// or, headless, RunScriptedDialog, which takes a scripted answer, builds a template and runs it
// modally with PrintDialogProc. That dialog posts itself kPrintDialogAnswerMessage, copies the
// answer into its controls and closes through TryOk, the same check that a click on OK passes.
// Either way a PrintChoice comes back, and PrintDlgW writes it into the caller's structure only
// once the choice is confirmed and a requested printer DC exists.
constexpr UINT kPrintDialogAnswerMessage = WM_USER + 0x73;

// Lives on RunScriptedDialog's stack and is reached through DWLP_USER; that holds because the
// dialog is modal and ends before the function returns. pd is borrowed from the caller and only
// read.
struct PrintDialog {
    const PRINTDLGW* pd { nullptr };
    platform::DialogAnswer answer;
    PrintChoice choice;
};

// Matches both sides exactly, in tenths of a millimetre: 2100 x 2970 gives 0 (A4), while 2970 x
// 2100 gives -1, since the table holds portrait sizes only.
int PaperIndex(SIZE size)
{
    for (size_t i = 0; i < std::size(kPapers); ++i)
        if (kPapers[i].size.cx == size.cx && kPapers[i].size.cy == size.cy) return static_cast<int>(i);
    return -1;
}

// The dialog's OK: a file to print to is needed; the range and paper come from the controls.
bool TryOk(HWND dialog, PrintDialog& d)
{
    wchar_t buffer[4096] {};
    GetDlgItemTextW(dialog, kPrintDialogFileId, buffer, 4096);
    std::wstring file = buffer;
    while (!file.empty() && std::iswspace(file.back())) file.pop_back();
    while (!file.empty() && std::iswspace(file.front())) file.erase(file.begin());
    // A name of nothing but blanks counts as no name. A click on OK then leaves the dialog open,
    // while a scripted answer ends as cancelled.
    if (file.empty()) return false;
    PrintChoice& c = d.choice;
    c.setup.output = file;
    c.toFile = true;
    c.range = PD_ALLPAGES;
    if (IsDlgButtonChecked(dialog, kPrintDialogSelectionId) == BST_CHECKED) c.range = PD_SELECTION;
    if (IsDlgButtonChecked(dialog, kPrintDialogPagesId) == BST_CHECKED) {
        BOOL fromOk = FALSE, toOk = FALSE;
        const UINT from = GetDlgItemInt(dialog, kPrintDialogFromId, &fromOk, FALSE);
        const UINT to = GetDlgItemInt(dialog, kPrintDialogToId, &toOk, FALSE);
        const PRINTDLGW& pd = *d.pd;
        // The two flags tell an empty or unreadable field from a typed 0. With pages 1 to 10
        // allowed, 3 to 3 passes, while 5 to 3 and 3 to 12 are refused. Fields of the choice set
        // before a refusal do no harm, as the choice is copied out only after IDOK.
        if (!fromOk || !toOk || from > to || from < pd.nMinPage || to > pd.nMaxPage) return false;
        c.range = PD_PAGENUMS;
        // The casts lose nothing: both numbers were just checked against nMaxPage, itself a WORD.
        c.fromPage = static_cast<WORD>(from);
        c.toPage = static_cast<WORD>(to);
    }
    const int paper = static_cast<int>(SendDlgItemMessageW(dialog, kPrintDialogPaperId, CB_GETCURSEL, 0, 0));
    // With nothing selected CB_GETCURSEL gives -1 and the size stays as it was; the scripted path
    // relies on this for papers outside the list.
    if (paper >= 0 && paper < static_cast<int>(std::size(kPapers))) {
        c.setup.paperWidth = kPapers[paper].size.cx;
        c.setup.paperHeight = kPapers[paper].size.cy;
    }
    c.setup.landscape = IsDlgButtonChecked(dialog, kPrintDialogLandscapeId) == BST_CHECKED;
    return true;
}

INT_PTR PrintDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG stores it. Messages that arrive earlier, such as WM_SETFONT, fall
    // to the default case, which doesn't touch it.
    auto* d = reinterpret_cast<PrintDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        d = reinterpret_cast<PrintDialog*>(lParam);
        HWND printers = GetDlgItem(dialog, kPrintDialogPrinterId);
        SendMessageW(printers, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(d->choice.setup.printer.c_str()));
        SendMessageW(printers, CB_SETCURSEL, 0, 0);
        HWND papers = GetDlgItem(dialog, kPrintDialogPaperId);
        // Added in table order to a list without sorting, so the index of a selected entry is also
        // its index in kPapers, as TryOk assumes.
        for (const auto& p : kPapers) SendMessageW(papers, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.name));
        SendMessageW(papers, CB_SETCURSEL, 0, 0);
        CheckDlgButton(dialog, kPrintDialogAllId, BST_CHECKED);
        CheckDlgButton(dialog, kPrintDialogPortraitId, BST_CHECKED);
        SetDlgItemInt(dialog, kPrintDialogFromId, d->pd->nFromPage, FALSE);
        SetDlgItemInt(dialog, kPrintDialogToId, d->pd->nToPage, FALSE);
        // Posted rather than sent, so the answer is handled from the modal loop, after
        // initialisation has returned.
        PostMessageW(dialog, kPrintDialogAnswerMessage, 0, 0);
        return TRUE;
    }
    case kPrintDialogAnswerMessage: {
        if (d->answer.result != IDOK) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        SetDlgItemTextW(dialog, kPrintDialogFileId, d->answer.path.c_str());
        CheckRadioButton(dialog, kPrintDialogPortraitId, kPrintDialogLandscapeId,
                         d->answer.landscape ? kPrintDialogLandscapeId : kPrintDialogPortraitId);
        const SIZE paper = d->answer.paper;
        // A size of 0 x 0 in the answer means no wish, which selects the first paper, A4.
        const bool keep = paper.cx == 0 && paper.cy == 0;
        const int index = keep ? 0 : PaperIndex(paper);
        // An index of -1 clears the selection, so TryOk leaves the paper size alone and the custom
        // size below can be put in its place.
        SendDlgItemMessageW(dialog, kPrintDialogPaperId, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // A scripted answer the dialog refuses ends it as cancelled, so no test waits for input.
        const bool ok = TryOk(dialog, *d);
        if (ok && !keep && index < 0) {  // a paper the list lacks, as a custom size
            d->choice.setup.paperWidth = paper.cx;
            d->choice.setup.paperHeight = paper.cy;
        }
        EndDialog(dialog, ok ? IDOK : IDCANCEL);
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(static_cast<DWORD>(wParam));
        if (id == IDOK) {
            if (TryOk(dialog, *d)) EndDialog(dialog, IDOK);
        } else if (id == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

// The headless dialog; false when cancelled.
bool RunScriptedDialog(PRINTDLGW& pd, PrintChoice& choice, INT_PTR& result)
{
    PrintDialog d;
    d.pd = &pd;
    d.choice = choice;
    // Without an answer no window is created. The result is IDCANCEL and not -1, so PrintDlgW
    // reports a plain cancel with no error code.
    if (!platform::dialogs::TakeScriptedAnswer(d.answer)) {
        result = IDCANCEL;  // nobody can answer: as cancelled
        return false;
    }
    // What the caller's flags rule out is shown but disabled, so the dialog keeps its layout.
    const DWORD pages = (pd.Flags & PD_NOPAGENUMS) ? WS_DISABLED : 0;
    const DWORD selection = (pd.Flags & PD_NOSELECTION) ? WS_DISABLED : 0;
    platform::DialogTemplate t(0, 260, 170, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER);
    t.Caption(L"打印").Font(L"宋体", 9);
    t.Control(-1, L"Static", L"名称(&N):", WS_VISIBLE, 7, 9, 50, 10);
    t.Control(kPrintDialogPrinterId, L"ComboBox", L"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 60, 7, 193, 60);
    t.Control(-1, L"Static", L"打印到文件(&L):", WS_VISIBLE, 7, 27, 50, 10);
    t.Control(kPrintDialogFileId, L"Edit", L"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 60, 25, 193, 12);
    t.Control(-1, L"Button", L"打印范围", WS_VISIBLE | BS_GROUPBOX, 7, 44, 120, 72);
    t.Control(kPrintDialogAllId, L"Button", L"全部(&A)", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 14, 56, 100, 10);
    t.Control(kPrintDialogPagesId, L"Button", L"页码范围(&G)", WS_VISIBLE | pages | BS_AUTORADIOBUTTON, 14, 70, 100, 10);
    t.Control(kPrintDialogSelectionId, L"Button", L"选定范围(&S)", WS_VISIBLE | selection | BS_AUTORADIOBUTTON, 14, 98, 100, 10);
    t.Control(-1, L"Static", L"从(&F):", WS_VISIBLE | pages, 24, 84, 18, 10);
    t.Control(kPrintDialogFromId, L"Edit", L"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER | pages, 42, 82, 26, 12);
    t.Control(-1, L"Static", L"到(&T):", WS_VISIBLE | pages, 72, 84, 18, 10);
    t.Control(kPrintDialogToId, L"Edit", L"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER | pages, 90, 82, 26, 12);
    t.Control(-1, L"Button", L"纸张", WS_VISIBLE | BS_GROUPBOX, 133, 44, 120, 72);
    t.Control(kPrintDialogPaperId, L"ComboBox", L"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 140, 56, 106, 80);
    t.Control(kPrintDialogPortraitId, L"Button", L"纵向(&O)", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 140, 76, 100, 10);
    t.Control(kPrintDialogLandscapeId, L"Button", L"横向(&E)", WS_VISIBLE | BS_AUTORADIOBUTTON, 140, 90, 100, 10);
    t.Control(IDOK, L"Button", L"确定", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 146, 149, 50, 14);
    t.Control(IDCANCEL, L"Button", L"取消", WS_VISIBLE | WS_TABSTOP, 203, 149, 50, 14);
    // Returns -1 when the dialog can't be created, which PrintDlgW turns into
    // CDERR_INITIALIZATION.
    result = DialogBoxIndirectParamW(HINSTANCE(), &t, pd.hwndOwner, PrintDialogProc, reinterpret_cast<LPARAM>(&d));
    if (result != IDOK) return false;
    choice = d.choice;
    return true;
}

}  // namespace

BOOL PrintDlgW(LPPRINTDLGW pd)
{
    using platform::dialogs::DesktopPrint;
    // Cleared first, so that after FALSE a zero error code means the user cancelled and any other
    // value means a failure.
    platform::dialogs::SetCommonDialogError(0);
    if (!pd || pd->lStructSize < sizeof(PRINTDLGW)) {
        platform::dialogs::SetCommonDialogError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    PrintChoice choice;
    choice.setup.printer = L"PDF";
    if (!platform::headless::IsHeadless()) {
        const DesktopPrint shown = platform::dialogs::RunDesktopPrintDialog(*pd, choice);
        if (shown == DesktopPrint::Cancelled) return FALSE;
        if (shown == DesktopPrint::Unavailable) {
            platform::dialogs::SetCommonDialogError(PDERR_NODEVICES);
            return FALSE;
        }
    } else {
        INT_PTR result = IDCANCEL;
        if (!RunScriptedDialog(*pd, choice, result)) {
            if (result == -1) platform::dialogs::SetCommonDialogError(CDERR_INITIALIZATION);
            return FALSE;
        }
    }
    // Done before the structure is updated: if no DC can be made, the caller's flags, pages and
    // copies are still as they were passed in.
    if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
        HDC dc = platform::gdi::CreatePrinterDC(choice.setup);
        if (!dc) {
            platform::dialogs::SetCommonDialogError(PDERR_CREATEICFAILURE);
            return FALSE;
        }
        pd->hDC = dc;
    }
    // These bits are input as well as output, so the old ones go first. PD_ALLPAGES is zero: a
    // choice of all pages shows only as the absence of the other two range bits.
    pd->Flags &= ~(PD_SELECTION | PD_PAGENUMS | PD_PRINTTOFILE);
    pd->Flags |= choice.range | (choice.toFile ? PD_PRINTTOFILE : 0);
    if (choice.range == PD_PAGENUMS) {
        pd->nFromPage = choice.fromPage;
        pd->nToPage = choice.toPage;
    }
    pd->nCopies = choice.copies;
    return TRUE;
}
