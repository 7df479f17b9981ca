// Printer DCs: a document is a Cairo PDF surface scaled from the printer's pixels to points;
// outside a page the DC draws nowhere.
#include <cairo-pdf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "gdi_internal.h"
#include "platform/codec.h"
#include "printer.h"

namespace platform::gdi {

// Turns what is drawn on a printer DC into a PDF file, one document at a time. CreatePrinterDC
// measures the paper in device pixels and ties a PrintJob to the DC; the print calls reach that
// job through WithJob and move its stage from Idle to Document to Page and back. During a page the
// DC draws on the PDF surface, otherwise on a one-pixel one. The PDF grows in a temporary file,
// which EndDoc renames to its final path or hands to the setup's submit function, and which
// Discard removes when the document is given up.
struct PrintJob {
    enum class Stage { Idle, Document, Page };

    PrinterSetup setup;
    int dpi { 600 };
    SIZE paper;   // device pixels
    POINT offset; // of the printable area on the paper
    SIZE printable;
    Stage stage { Stage::Idle };
    cairo_surface_t* idle { cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1) };
    cairo_surface_t* pdf { nullptr };
    // Not empty means there is a file that Discard has to remove; it is cleared once the file has
    // been renamed or handed over.
    std::string tempPath;
    std::string finalPath;  // empty: the document goes to setup.submit
    std::wstring docName;
    int pages { 0 };

    ~PrintJob()
    {
        Discard();
        cairo_surface_destroy(idle);
    }

    // Gives up the document in any stage and leaves the job ready for another StartDocW. A DC that
    // is still on a page has to leave the PDF surface first, through ShowNothing, since the
    // surface is destroyed here.
    void Discard()
    {
        if (pdf) {
            cairo_surface_finish(pdf);
            cairo_surface_destroy(pdf);
            pdf = nullptr;
        }
        if (!tempPath.empty()) ::unlink(tempPath.c_str());
        tempPath.clear();
        stage = Stage::Idle;
    }
};

namespace {

// An inch is 254 tenths of a millimetre: 2100 at 600 dpi is 1260000 / 254 = 4960.6, so 4961
// pixels.
int ToPixels(long tenthsMm, int dpi) { return static_cast<int>(std::lround(tenthsMm * dpi / 254.0)); }

// Outside a page the DC draws on nothing.
void ShowNothing(Dc& dc)
{
    dc.surface = dc.job->idle;
    dc.SurfaceChanged();
    if (dc.visible) cairo_region_destroy(dc.visible);
    // An empty region, not null: StartPage sets null to lift this limit.
    dc.visible = cairo_region_create();
    dc.ClipChanged();
}

// Runs `fn` with the DC and its job, or fails with ERROR_INVALID_HANDLE when the handle is not a
// printer DC. `dc` holds the DC for as long as `fn` runs.
template <class F>
int WithJob(HDC hdc, F fn)
{
    DcPtr dc = GetDcPtr(hdc);
    if (!dc || !dc->Printer()) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return SP_ERROR;
    }
    return fn(*dc, *dc->job);
}

int Refuse(DWORD error)
{
    ::SetLastError(error);
    return SP_ERROR;
}

// Translates errno of a failed mkstemp or rename into the Win32 error that the print calls report.
DWORD ErrorOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS: return ERROR_ACCESS_DENIED;
    case ENOSPC: return ERROR_DISK_FULL;
    default: return ERROR_WRITE_FAULT;
    }
}

// A temporary file beside `final`, so that the finished document is renamed into place.
bool MakeTemporary(const std::string& final, std::string& temp)
{
    namespace fs = std::filesystem;
    const fs::path target(final);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    // /home/a/report.pdf gives /home/a/.report.pdf.XXXXXX; mkstemp writes the real name over the
    // X's, so it needs a writable buffer. Staying in the target's folder also keeps the later
    // rename within one file system.
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return false;
    ::close(fd);
    temp = pattern;
    return true;
}

// Counts over the DCs together and rises only once a PDF surface exists, so a refused StartDocW
// uses up no number.
int jobCounter = 0;

}  // namespace

HDC CreatePrinterDC(const PrinterSetup& setup)
{
    if (setup.paperWidth <= 0 || setup.paperHeight <= 0) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto job = std::make_shared<PrintJob>();
    job->setup = setup;
    job->dpi = setup.dpi >= 72 && setup.dpi <= 2400 ? setup.dpi : 600;
    int width = ToPixels(setup.paperWidth, job->dpi), height = ToPixels(setup.paperHeight, job->dpi);
    // The paper is given in portrait, so landscape swaps its sides; the margins are already in the
    // page's orientation and are not swapped.
    if (setup.landscape) std::swap(width, height);
    job->paper = { width, height };
    const RECT& m = setup.margins;
    job->offset = { ToPixels(std::max<LONG>(m.left, 0), job->dpi), ToPixels(std::max<LONG>(m.top, 0), job->dpi) };
    job->printable = { width - job->offset.x - ToPixels(std::max<LONG>(m.right, 0), job->dpi),
                       height - job->offset.y - ToPixels(std::max<LONG>(m.bottom, 0), job->dpi) };
    // Rounding can bring a tiny paper down to 0 pixels, and wide margins can use up the whole
    // sheet.
    if (width <= 0 || height <= 0 || job->printable.cx <= 0 || job->printable.cy <= 0) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto dc = std::make_shared<Dc>();
    dc->job = job;
    dc->extent = job->printable;
    HDC hdc = AddDc(dc);
    ShowNothing(*dc);
    return hdc;
}

// The resolution and size indexes describe the printable area, the PHYSICAL ones the whole sheet,
// so a caller can work out the margins from the two.
int PrinterDeviceCaps(const Dc& dc, int index)
{
    const PrintJob& job = *dc.job;
    // The way back from ToPixels: 4961 pixels at 600 dpi are 210.02, so 210 mm.
    auto millimetres = [&](int pixels) { return static_cast<int>(std::lround(pixels * 25.4 / job.dpi)); };
    switch (index) {
    case TECHNOLOGY: return DT_RASPRINTER;
    case HORZRES: return job.printable.cx;
    case VERTRES: return job.printable.cy;
    case HORZSIZE: return millimetres(job.printable.cx);
    case VERTSIZE: return millimetres(job.printable.cy);
    case LOGPIXELSX:
    case LOGPIXELSY: return job.dpi;
    case PHYSICALWIDTH: return job.paper.cx;
    case PHYSICALHEIGHT: return job.paper.cy;
    case PHYSICALOFFSETX: return job.offset.x;
    case PHYSICALOFFSETY: return job.offset.y;
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHDIB;
    default: return 0;
    }
}

}  // namespace platform::gdi

using namespace platform::gdi;

int StartDocW(HDC hdc, const DOCINFOW* info)
{
    return WithJob(hdc, [&](Dc&, PrintJob& job) {
        if (!info || info->cbSize < static_cast<int>(sizeof(int) + 2 * sizeof(LPCWSTR))) return Refuse(ERROR_INVALID_PARAMETER);
        if (job.stage != PrintJob::Stage::Idle) return Refuse(ERROR_BUSY);
        // The caller's file name goes before the one from the setup; an empty string counts as no
        // name.
        const std::wstring output = info->lpszOutput && *info->lpszOutput ? info->lpszOutput : job.setup.output;
        if (output.empty() && !job.setup.submit) return Refuse(ERROR_INVALID_PARAMETER);
        job.finalPath = platform::WideToUtf8(output);
        job.docName = info->lpszDocName ? info->lpszDocName : L"";
        const std::string beside =
            job.finalPath.empty() ? (std::filesystem::temp_directory_path() / "print.pdf").string() : job.finalPath;
        if (!MakeTemporary(beside, job.tempPath)) return Refuse(ErrorOf(errno));
        // At 600 dpi a pixel is 0.12 points, so 4961 pixels make a page 595.32 points wide.
        const double points = 72.0 / job.dpi;
        job.pdf = cairo_pdf_surface_create(job.tempPath.c_str(), job.paper.cx * points, job.paper.cy * points);
        if (cairo_surface_status(job.pdf) != CAIRO_STATUS_SUCCESS) {
            job.Discard();
            return Refuse(ERROR_WRITE_FAULT);
        }
        cairo_surface_set_device_scale(job.pdf, points, points);
        // The offset is in points, after scaling: a left edge of 118 pixels moves the DC's x = 0
        // to 14.16 points, the corner of the printable area.
        cairo_surface_set_device_offset(job.pdf, job.offset.x * points, job.offset.y * points);
        if (!job.docName.empty())
            cairo_pdf_surface_set_metadata(job.pdf, CAIRO_PDF_METADATA_TITLE, platform::WideToUtf8(job.docName).c_str());
        job.pages = 0;
        // Set last, so that a failure above leaves the job Idle.
        job.stage = PrintJob::Stage::Document;
        if (++jobCounter <= 0) jobCounter = 1;
        return jobCounter;
    });
}

int StartPage(HDC hdc)
{
    return WithJob(hdc, [](Dc& dc, PrintJob& job) {
        if (job.stage != PrintJob::Stage::Document) return Refuse(ERROR_INVALID_PARAMETER);
        job.stage = PrintJob::Stage::Page;
        dc.surface = job.pdf;
        dc.SurfaceChanged();
        if (dc.visible) cairo_region_destroy(dc.visible);
        dc.visible = nullptr;
        dc.ClipChanged();
        return 1;
    });
}

int EndPage(HDC hdc)
{
    return WithJob(hdc, [](Dc& dc, PrintJob& job) {
        if (job.stage != PrintJob::Stage::Page) return Refuse(ERROR_INVALID_PARAMETER);
        // The DC leaves the PDF surface before Discard can destroy it below.
        ShowNothing(dc);
        cairo_surface_show_page(job.pdf);
        job.stage = PrintJob::Stage::Document;
        ++job.pages;
        // A Cairo surface keeps its first error, so a failure while the page was being drawn shows
        // up here too.
        if (cairo_surface_status(job.pdf) != CAIRO_STATUS_SUCCESS) {
            job.Discard();
            return Refuse(ERROR_WRITE_FAULT);
        }
        return 1;
    });
}

int EndDoc(HDC hdc)
{
    return WithJob(hdc, [](Dc& dc, PrintJob& job) {
        if (job.stage == PrintJob::Stage::Idle) return Refuse(ERROR_INVALID_PARAMETER);
        // A page left open is ended here as EndPage would end it, and counts as printed.
        if (job.stage == PrintJob::Stage::Page) {
            ShowNothing(dc);
            cairo_surface_show_page(job.pdf);
            ++job.pages;
        }
        if (job.pages == 0) {  // nothing was printed
            job.Discard();
            return 1;
        }
        // Finishing writes out the rest of the PDF, so the status is read after it, and before the
        // surface is destroyed.
        cairo_surface_finish(job.pdf);
        const bool written = cairo_surface_status(job.pdf) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(job.pdf);
        // Keeps Discard from finishing and destroying the surface a second time.
        job.pdf = nullptr;
        if (!written) {
            job.Discard();
            return Refuse(ERROR_WRITE_FAULT);
        }
        if (!job.finalPath.empty()) {
            if (std::rename(job.tempPath.c_str(), job.finalPath.c_str()) != 0) {
                // Read before Discard, whose unlink may change errno.
                const DWORD error = ErrorOf(errno);
                job.Discard();
                return Refuse(error);
            }
            job.tempPath.clear();
        } else {
            // The job lets go of the path before the call, so neither Discard nor the destructor
            // can remove a file that `submit` has taken.
            std::string file = std::move(job.tempPath);
            job.tempPath.clear();
            if (!job.setup.submit(file, job.docName)) {
                ::unlink(file.c_str());
                job.stage = PrintJob::Stage::Idle;
                return Refuse(ERROR_PRINT_CANCELLED);
            }
        }
        job.stage = PrintJob::Stage::Idle;
        return 1;
    });
}

int AbortDoc(HDC hdc)
{
    return WithJob(hdc, [](Dc& dc, PrintJob& job) {
        if (job.stage == PrintJob::Stage::Idle) return Refuse(ERROR_INVALID_PARAMETER);
        // As in EndPage, the DC has to be off the surface before Discard destroys it.
        ShowNothing(dc);
        job.Discard();
        return 1;
    });
}
