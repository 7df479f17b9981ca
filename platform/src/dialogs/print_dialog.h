// What the print dialogs share: the choice they hand back to PrintDlgW.
#pragma once

#include "../gdi/printer.h"
#include "platform/commdlg.h"

namespace platform::dialogs {

struct PrintChoice {
    gdi::PrinterSetup setup;
    DWORD range { PD_ALLPAGES };  // PD_ALLPAGES, PD_SELECTION or PD_PAGENUMS
    WORD fromPage { 0 };
    WORD toPage { 0 };
    WORD copies { 1 };
    bool toFile { false };
};

enum class DesktopPrint { Unavailable, Cancelled, Chosen };

// The desktop's own print dialog, when a desktop backend runs.
DesktopPrint RunDesktopPrintDialog(const PRINTDLGW& pd, PrintChoice& choice);

// Known papers, portrait, in tenths of a millimetre.
struct Paper {
    const wchar_t* name;
    SIZE size;
};
inline constexpr Paper kPapers[] = {
    { L"A4", { 2100, 2970 } }, { L"A3", { 2970, 4200 } },     { L"A5", { 1480, 2100 } },
    { L"B5 (JIS)", { 1820, 2570 } }, { L"Letter", { 2159, 2794 } }, { L"Legal", { 2159, 3556 } },
};

}  // namespace platform::dialogs
