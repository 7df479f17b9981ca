// The common dialogs: open and save file, choose colour, browse for a folder. Each is a
// modal dialog built from a code template. Headless tests script their answers with
// platform::ScriptDialogAnswers: the scripted user types the answer's path (or picks its
// colour) and presses the answer's button; an answer the dialog refuses ends it as cancelled.
// Paths are '/'-separated; the dialogs never change the process's current folder.
#pragma once

#include "platform/windlg.h"

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using LPCCHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEW {
    DWORD lStructSize { sizeof(OPENFILENAMEW) };
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter { nullptr };  // pairs of description and patterns, each ending in 0, then 0
    LPWSTR lpstrCustomFilter { nullptr };
    DWORD nMaxCustFilter { 0 };
    DWORD nFilterIndex { 0 };  // 1-based; 0 takes the first
    LPWSTR lpstrFile { nullptr };  // in: the initial name (or pattern); out: the full path
    DWORD nMaxFile { 0 };
    LPWSTR lpstrFileTitle { nullptr };  // out: the name without its folder
    DWORD nMaxFileTitle { 0 };
    LPCWSTR lpstrInitialDir { nullptr };
    LPCWSTR lpstrTitle { nullptr };
    DWORD Flags { 0 };
    WORD nFileOffset { 0 };
    WORD nFileExtension { 0 };
    LPCWSTR lpstrDefExt { nullptr };
    LPARAM lCustData { 0 };
    LPOFNHOOKPROC lpfnHook { nullptr };
    LPCWSTR lpTemplateName { nullptr };
    void* pvReserved { nullptr };
    DWORD dwReserved { 0 };
    DWORD FlagsEx { 0 };
};
using LPOPENFILENAMEW = OPENFILENAMEW*;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

// Control ids of the file dialog, as Windows numbers them.
constexpr int kFileDialogReadOnlyId = 0x0410;  // chx1
constexpr int kFileDialogTypeId = 0x0470;      // cmb1
constexpr int kFileDialogFolderId = 0x0471;    // cmb2 (here a read-only edit)
constexpr int kFileDialogListId = 0x0460;      // lst1
constexpr int kFileDialogNameId = 0x0480;      // edt1

constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;

BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn);
BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn);
// Why the last common dialog of this thread answered FALSE; 0 when the user cancelled.
DWORD CommDlgExtendedError();

struct CHOOSECOLORW {
    DWORD lStructSize { sizeof(CHOOSECOLORW) };
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult { 0 };
    COLORREF* lpCustColors { nullptr };  // 16 colours, kept between runs by the caller
    DWORD Flags { 0 };
    LPARAM lCustData { 0 };
    LPCCHOOKPROC lpfnHook { nullptr };
    LPCWSTR lpTemplateName { nullptr };
};
using LPCHOOSECOLORW = CHOOSECOLORW*;

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
constexpr DWORD CC_SOLIDCOLOR = 0x00000080;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

// Control ids of the colour dialog's red, green and blue fields, as Windows numbers them.
constexpr int kColorDialogRedId = 706;
constexpr int kColorDialogGreenId = 707;
constexpr int kColorDialogBlueId = 708;

BOOL ChooseColorW(LPCHOOSECOLORW cc);

// ---- Printing -------------------------------------------------------------------------------
// The print dialog lists the printers and where to print; with PD_RETURNDC (or PD_RETURNIC) it
// answers a printer DC in hDC whose paper, orientation and resolution set its device caps
// (wingdi_print.h). On a desktop it is the desktop's own print dialog. Headless, its answer is
// scripted: the answer's path is the PDF file the documents go to, with its paper and
// orientation; without a script it answers as cancelled. The device mode and device names
// blocks are not used: hDevMode and hDevNames stay as given.
using LPPRINTHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using LPSETUPHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct PRINTDLGW {
    DWORD lStructSize { sizeof(PRINTDLGW) };
    HWND hwndOwner;
    HANDLE hDevMode;
    HANDLE hDevNames;
    HDC hDC;
    DWORD Flags { 0 };
    WORD nFromPage { 0 };
    WORD nToPage { 0 };
    WORD nMinPage { 0 };
    WORD nMaxPage { 0 };
    WORD nCopies { 0 };
    HINSTANCE hInstance;
    LPARAM lCustData { 0 };
    LPPRINTHOOKPROC lpfnPrintHook { nullptr };
    LPSETUPHOOKPROC lpfnSetupHook { nullptr };
    LPCWSTR lpPrintTemplateName { nullptr };
    LPCWSTR lpSetupTemplateName { nullptr };
    HANDLE hPrintTemplate;
    HANDLE hSetupTemplate;
};
using LPPRINTDLGW = PRINTDLGW*;

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_NOWARNING = 0x00000080;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNIC = 0x00000200;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_SHOWHELP = 0x00000800;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = PD_USEDEVMODECOPIES;
constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;
constexpr DWORD PD_NONETWORKBUTTON = 0x00200000;

constexpr DWORD PDERR_SETUPFAILURE = 0x1001;
constexpr DWORD PDERR_NODEVICES = 0x1007;
constexpr DWORD PDERR_CREATEICFAILURE = 0x100A;

// Control ids of the headless print dialog, as Windows numbers them where it has them.
constexpr int kPrintDialogPrinterId = 0x0473;    // cmb4
constexpr int kPrintDialogAllId = 0x0420;        // rad1
constexpr int kPrintDialogSelectionId = 0x0421;  // rad2
constexpr int kPrintDialogPagesId = 0x0422;      // rad3
constexpr int kPrintDialogFromId = 0x0480;       // edt1
constexpr int kPrintDialogToId = 0x0481;         // edt2
constexpr int kPrintDialogFileId = 0x0482;       // the file printed to
constexpr int kPrintDialogPaperId = 0x0471;      // cmb2
constexpr int kPrintDialogPortraitId = 0x0430;
constexpr int kPrintDialogLandscapeId = 0x0431;

BOOL PrintDlgW(LPPRINTDLGW pd);

// ---- Browsing for a folder ----------------------------------------------------------------
// An item list names one folder by its path; free it with CoTaskMemFree.
struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;

using BFFCALLBACK = int (*)(HWND hwnd, UINT msg, LPARAM lParam, LPARAM lpData);

struct BROWSEINFOW {
    HWND hwndOwner;
    PCIDLIST_ABSOLUTE pidlRoot { nullptr };
    LPWSTR pszDisplayName { nullptr };  // out: the chosen folder's name (MAX_PATH characters)
    LPCWSTR lpszTitle { nullptr };
    UINT ulFlags { 0 };
    BFFCALLBACK lpfn { nullptr };
    LPARAM lParam { 0 };
    int iImage { 0 };
};
using LPBROWSEINFOW = BROWSEINFOW*;

constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_DONTGOBELOWDOMAIN = 0x0002;
constexpr UINT BIF_STATUSTEXT = 0x0004;
constexpr UINT BIF_EDITBOX = 0x0010;
constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;
constexpr UINT BIF_USENEWUI = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;

// To the callback.
constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SELCHANGED = 2;
// From the callback to the dialog.
constexpr UINT BFFM_ENABLEOK = WM_USER + 101;
constexpr UINT BFFM_SETSELECTIONW = WM_USER + 103;  // wParam TRUE: lParam is a path
constexpr UINT BFFM_SETSTATUSTEXTW = WM_USER + 104;
constexpr UINT BFFM_SETSELECTION = BFFM_SETSELECTIONW;
constexpr UINT BFFM_SETSTATUSTEXT = BFFM_SETSTATUSTEXTW;

// Control ids of the folder dialog.
constexpr int kFolderDialogListId = 0x3741;
constexpr int kFolderDialogStatusId = 0x3743;
constexpr int kFolderDialogEditId = 0x3744;

PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW bi);
BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR path);  // path holds MAX_PATH characters
void* CoTaskMemAlloc(std::size_t bytes);
void CoTaskMemFree(void* memory);

#ifndef MAX_PATH
#define MAX_PATH 260
#endif
