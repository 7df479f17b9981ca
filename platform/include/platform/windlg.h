// Dialogs from templates described in code, the dialog manager, message boxes and the common
// dialogs. Everything here runs on the thread that owns the dialog.
#pragma once

#include <string>
#include <vector>

#include "platform/winuser.h"

// ---- Templates ------------------------------------------------------------------------------
constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_LOCALEDIT = 0x20;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100;
constexpr DWORD DS_SETFOREGROUND = 0x200;
constexpr DWORD DS_3DLOOK = 0x0004;
constexpr DWORD DS_FIXEDSYS = 0x0008;
constexpr DWORD DS_NOFAILCREATE = 0x0010;
constexpr DWORD DS_CONTROL = 0x0400;
constexpr DWORD DS_CENTER = 0x0800;
constexpr DWORD DS_CENTERMOUSE = 0x1000;
constexpr DWORD DS_CONTEXTHELP = 0x2000;
constexpr DWORD DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;

namespace platform {

// One control of a template; the rectangle is in dialog units.
struct DialogItem {
    int id { 0 };
    std::wstring className;
    std::wstring text;
    DWORD style { 0 };
    DWORD exStyle { 0 };
    short x { 0 };
    short y { 0 };
    short cx { 0 };
    short cy { 0 };
};

// A dialog template built in code, in place of a resource template.
class DialogTemplate {
public:
    DialogTemplate(int id, short cx, short cy, DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);

    DialogTemplate& Caption(std::wstring text);
    DialogTemplate& Font(std::wstring face, int pointSize);
    DialogTemplate& Position(short x, short y);
    DialogTemplate& ExStyle(DWORD exStyle);
    DialogTemplate& Control(int id, std::wstring className, std::wstring text, DWORD style, short x, short y,
                            short cx, short cy, DWORD exStyle = 0);

    int id { 0 };
    DWORD style { 0 };
    DWORD exStyle { 0 };
    short x { 0 };
    short y { 0 };
    short cx { 0 };
    short cy { 0 };
    std::wstring caption;
    std::wstring fontFace;  // empty: the system font
    int fontPointSize { 0 };
    std::vector<DialogItem> items;
};

// Dialog base units (horizontal, vertical) in pixels of the given font at the screen's DPI.
// The common dialog fonts use the units Windows gives them; others are measured.
SIZE DialogBaseUnitsFor(const std::wstring& face, int pointSize);

}  // namespace platform

using LPCDLGTEMPLATEW = const platform::DialogTemplate*;
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

constexpr int DWLP_MSGRESULT = 0;
constexpr int DWLP_DLGPROC = static_cast<int>(sizeof(LRESULT));
constexpr int DWLP_USER = DWLP_DLGPROC + static_cast<int>(sizeof(DLGPROC));
constexpr int DLGWINDOWEXTRA = DWLP_USER + static_cast<int>(sizeof(LONG_PTR));

// The class of dialogs.
inline const wchar_t* const WC_DIALOG = L"#32770";

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;

constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr UINT DM_REPOSITION = WM_USER + 2;
constexpr WORD DC_HASDEFID = 0x534B;

constexpr UINT WM_NEXTDLGCTL = 0x0028;


// Creation fails, like Windows, when a control's class is unknown (unless DS_NOFAILCREATE):
// CreateDialogIndirectParamW returns null and DialogBoxIndirectParamW returns -1.
HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent, DLGPROC proc,
                                LPARAM initParam);
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent, DLGPROC proc,
                                LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcW(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL MapDialogRect(HWND dialog, RECT* rect);
LONG GetDialogBaseUnits();

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);

// ---- The dialog manager ---------------------------------------------------------------------
BOOL IsDialogMessageW(HWND dialog, MSG* msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// ---- Message boxes --------------------------------------------------------------------------
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFMASK = 0x00000F00;

// A modal dialog with the text, an icon and the buttons of `type`; a null caption gives "Error".
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

namespace platform {

// Answers for the next message boxes and common dialogs, taken in order (headless tests).
// A dialog with a scripted answer still opens as a real dialog and ends with the answer once
// its loop runs; without a script it waits for input.
struct DialogAnswer {
    int result { IDOK };   // the message box's button; IDOK or IDCANCEL for a common dialog
    std::wstring path {};  // what a file dialog's user types, the folder a folder dialog picks,
                           // the file a print dialog prints to
    COLORREF color { 0 };  // the colour a colour dialog's user picks
    // The print dialog's paper in tenths of a millimetre, portrait ({0, 0} keeps A4), and
    // its orientation.
    SIZE paper {};
    bool landscape { false };
};
void ScriptDialogAnswers(std::vector<DialogAnswer> answers);
void ClearDialogAnswers();
// What the message boxes showed, in order (caption and text), since the last clear.
struct ShownMessageBox {
    // The text colour of a box that is given one; this value for the boxes in the system's colours.
    static constexpr COLORREF NoColour = 0xFFFFFFFFu;
    std::wstring caption;
    std::wstring text;
    UINT type { 0 };
    int result { 0 };
    COLORREF color { NoColour };
};
std::vector<ShownMessageBox> ShownMessageBoxes();

}  // namespace platform
