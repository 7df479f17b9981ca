// Printer device contexts for the print dialogs: what the user chose becomes a DC whose
// documents are PDF files.
#pragma once

#include <functional>
#include <string>

#include "platform/wingdi.h"

namespace platform::gdi {

struct PrinterSetup {
    std::wstring printer;  // the printer's name
    std::wstring output;   // the file documents go to; empty hands them to `submit`
    // Hands a finished PDF to the printer; it owns the file from then on and removes it.
    std::function<bool(const std::string& pdfPath, const std::wstring& docName)> submit;
    int paperWidth { 2100 };  // tenths of a millimetre, portrait
    int paperHeight { 2970 };
    bool landscape { false };
    int dpi { 600 };
    RECT margins {};  // unprintable edges in tenths of a millimetre, in the page's orientation
};

// A printer DC, or null (ERROR_INVALID_PARAMETER) when the paper has no size.
HDC CreatePrinterDC(const PrinterSetup& setup);

}  // namespace platform::gdi
