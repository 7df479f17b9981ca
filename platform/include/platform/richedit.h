// The rich edit control ("RichEdit20W", also "RICHEDIT50W"): the EDIT control's text,
// selection, clipboard and context menu, with word-wrapped lines, character formats (colour,
// face, size, character set, bold, italic, underline) for the default and the selection, and
// its own background colour.
#pragma once

#include "platform/wingdi.h"
#include "platform/winuser.h"

#define RICHEDIT_CLASSW L"RichEdit20W"
#define MSFTEDIT_CLASS L"RICHEDIT50W"

constexpr UINT EM_EXGETSEL = WM_USER + 52;
constexpr UINT EM_EXLIMITTEXT = WM_USER + 53;
constexpr UINT EM_EXSETSEL = WM_USER + 55;
constexpr UINT EM_GETCHARFORMAT = WM_USER + 58;
constexpr UINT EM_GETEVENTMASK = WM_USER + 59;
constexpr UINT EM_SETBKGNDCOLOR = WM_USER + 67;
constexpr UINT EM_SETCHARFORMAT = WM_USER + 68;
constexpr UINT EM_SETEVENTMASK = WM_USER + 69;
constexpr UINT EM_GETTEXTRANGE = WM_USER + 75;
constexpr UINT EM_AUTOURLDETECT = WM_USER + 91;
constexpr UINT EM_GETTEXTLENGTHEX = WM_USER + 95;

constexpr WPARAM SCF_DEFAULT = 0x0000;
constexpr WPARAM SCF_SELECTION = 0x0001;
constexpr WPARAM SCF_WORD = 0x0002;
constexpr WPARAM SCF_ALL = 0x0004;

constexpr DWORD CFM_BOLD = 0x00000001;
constexpr DWORD CFM_ITALIC = 0x00000002;
constexpr DWORD CFM_UNDERLINE = 0x00000004;
constexpr DWORD CFM_STRIKEOUT = 0x00000008;
constexpr DWORD CFM_PROTECTED = 0x00000010;
constexpr DWORD CFM_SIZE = 0x80000000;
constexpr DWORD CFM_COLOR = 0x40000000;
constexpr DWORD CFM_FACE = 0x20000000;
constexpr DWORD CFM_OFFSET = 0x10000000;
constexpr DWORD CFM_CHARSET = 0x08000000;
constexpr DWORD CFM_WEIGHT = 0x00400000;
constexpr DWORD CFM_BACKCOLOR = 0x04000000;

constexpr DWORD CFE_BOLD = 0x0001;
constexpr DWORD CFE_ITALIC = 0x0002;
constexpr DWORD CFE_UNDERLINE = 0x0004;
constexpr DWORD CFE_STRIKEOUT = 0x0008;
constexpr DWORD CFE_AUTOCOLOR = 0x40000000;

constexpr DWORD ENM_CHANGE = 0x00000001;
constexpr DWORD ENM_SELCHANGE = 0x00080000;

struct CHARFORMATW {
    UINT cbSize { sizeof(CHARFORMATW) };
    DWORD dwMask { 0 };
    DWORD dwEffects { 0 };
    LONG yHeight { 0 };  // twips
    LONG yOffset { 0 };
    COLORREF crTextColor { 0 };
    BYTE bCharSet { 0 };
    BYTE bPitchAndFamily { 0 };
    WCHAR szFaceName[LF_FACESIZE] {};
};

struct CHARFORMAT2W : CHARFORMATW {
    WORD wWeight { 0 };
    SHORT sSpacing { 0 };
    COLORREF crBackColor { 0 };
    DWORD lcid { 0 };
    DWORD dwCookie { 0 };
    SHORT sStyle { 0 };
    WORD wKerning { 0 };
    BYTE bUnderlineType { 0 };
    BYTE bAnimation { 0 };
    BYTE bRevAuthor { 0 };
    BYTE bUnderlineColor { 0 };
    CHARFORMAT2W() { cbSize = sizeof(CHARFORMAT2W); }
};

struct CHARRANGE {
    LONG cpMin { 0 };
    LONG cpMax { 0 };
};

struct TEXTRANGEW {
    CHARRANGE chrg;
    LPWSTR lpstrText { nullptr };
};
