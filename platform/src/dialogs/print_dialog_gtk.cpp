// The desktop's print dialog (GTK's): it lists the system's printers and "Print to File".
// A file printer's document is written to the chosen file; a real printer's PDF goes to it
// through GTK's print job.
#include <memory>

#include "print_dialog.h"

#if defined(VEKO_HAVE_GTK_UNIX_PRINT)
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <cmath>
#include <cstdio>
#include <unistd.h>

#include "platform/codec.h"

namespace platform::dialogs {
namespace {

// Runs GTK's print dialog and translates the result into a PrintChoice. The printer, settings and
// page setup are held by Keep, whose shared pointers drop the GObject reference with their last
// copy. A virtual printer with an output URI yields a file path; otherwise the choice gets a
// submit function that passes the finished file to SendToPrinter. Built without GTK's print
// support, the function reports Unavailable.
template <class T>
std::shared_ptr<T> Keep(T* object)
{
    return std::shared_ptr<T>(object, [](T* o) {
        if (o) g_object_unref(o);
    });
}

// Rounds instead of truncating, because a product such as 215.9 * 10 may fall just below the whole
// number; Letter's width must come out as 2159.
int TenthsMm(double mm) { return static_cast<int>(std::lround(mm * 10)); }

// Sends the finished file to the printer; the file goes once the job is done with it.
bool SendToPrinter(const std::shared_ptr<GtkPrinter>& printer, const std::shared_ptr<GtkPrintSettings>& settings,
                   const std::shared_ptr<GtkPageSetup>& page, const std::string& path, const std::wstring& name)
{
    const std::string title = name.empty() ? std::string("Document") : WideToUtf8(name);
    GtkPrintJob* job = gtk_print_job_new(title.c_str(), printer.get(), settings.get(), page.get());
    GError* error = nullptr;
    // On failure the job's only reference is dropped here, since the completion callback that
    // would otherwise do it never runs.
    if (!gtk_print_job_set_source_file(job, path.c_str(), &error)) {
        if (error) g_error_free(error);
        g_object_unref(job);
        return false;
    }
    // Sending is asynchronous, so the callback gets its own copy of the path, which g_free
    // releases afterwards. The job's reference is held until the callback drops it.
    gtk_print_job_send(
        job,
        [](GtkPrintJob* sent, gpointer file, const GError*) {
            ::unlink(static_cast<const char*>(file));
            g_object_unref(sent);
        },
        g_strdup(path.c_str()), g_free);
    return true;
}

}  // namespace

DesktopPrint RunDesktopPrintDialog(const PRINTDLGW& pd, PrintChoice& choice)
{
    GtkWidget* dialog = gtk_print_unix_dialog_new("打印", nullptr);
    auto* unix = GTK_PRINT_UNIX_DIALOG(dialog);
    gtk_print_unix_dialog_set_manual_capabilities(
        unix, static_cast<GtkPrintCapabilities>(GTK_PRINT_CAPABILITY_GENERATE_PDF | GTK_PRINT_CAPABILITY_COPIES));
    // -1 means there is no current page, which keeps that option unavailable.
    gtk_print_unix_dialog_set_current_page(unix, -1);
    const bool selection = !(pd.Flags & PD_NOSELECTION);
    gtk_print_unix_dialog_set_support_selection(unix, selection);
    gtk_print_unix_dialog_set_has_selection(unix, selection);
    auto initial = Keep(gtk_page_setup_new());
    GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
    gtk_page_setup_set_paper_size_and_default_margins(initial.get(), a4);
    gtk_paper_size_free(a4);
    gtk_print_unix_dialog_set_page_setup(unix, initial.get());
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);

    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    if (response != GTK_RESPONSE_OK) {
        gtk_widget_destroy(dialog);
        return DesktopPrint::Cancelled;
    }
    GtkPrinter* chosen = gtk_print_unix_dialog_get_selected_printer(unix);
    if (!chosen) {
        gtk_widget_destroy(dialog);
        return DesktopPrint::Cancelled;
    }
    // The dialog owns the selected printer and the page setup, so a reference to one and a copy of
    // the other are taken before the dialog is destroyed. The settings already come as a reference
    // of our own.
    auto printer = Keep(GTK_PRINTER(g_object_ref(chosen)));
    auto settings = Keep(gtk_print_unix_dialog_get_settings(unix));
    auto page = Keep(gtk_page_setup_copy(gtk_print_unix_dialog_get_page_setup(unix)));
    // The pending events are run right after this, so that the window really disappears before the
    // caller goes on to print.
    gtk_widget_destroy(dialog);
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);

    gdi::PrinterSetup& setup = choice.setup;
    setup.printer = Utf8ToWide(gtk_printer_get_name(printer.get()));
    // Belongs to the page setup and must not be freed. Its size is that of the upright sheet; the
    // orientation travels separately in landscape.
    GtkPaperSize* paper = gtk_page_setup_get_paper_size(page.get());
    setup.paperWidth = TenthsMm(gtk_paper_size_get_width(paper, GTK_UNIT_MM));
    setup.paperHeight = TenthsMm(gtk_paper_size_get_height(paper, GTK_UNIT_MM));
    const GtkPageOrientation orientation = gtk_page_setup_get_orientation(page.get());
    setup.landscape = orientation == GTK_PAGE_ORIENTATION_LANDSCAPE || orientation == GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE;

    const char* uri = gtk_print_settings_get(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI);
    if (gtk_printer_is_virtual(printer.get()) && uri) {
        gchar* file = g_filename_from_uri(uri, nullptr, nullptr);
        // A URI that names no local file can't be written to, so it ends like a cancel.
        if (!file) return DesktopPrint::Cancelled;
        setup.output = Utf8ToWide(file);
        g_free(file);
        choice.toFile = true;
    } else {
        setup.margins = { TenthsMm(gtk_page_setup_get_left_margin(page.get(), GTK_UNIT_MM)),
                          TenthsMm(gtk_page_setup_get_top_margin(page.get(), GTK_UNIT_MM)),
                          TenthsMm(gtk_page_setup_get_right_margin(page.get(), GTK_UNIT_MM)),
                          TenthsMm(gtk_page_setup_get_bottom_margin(page.get(), GTK_UNIT_MM)) };
        // Called after this function has returned; capturing the shared pointers by value keeps
        // the three objects alive until then.
        setup.submit = [printer, settings, page](const std::string& path, const std::wstring& name) {
            return SendToPrinter(printer, settings, page, path, name);
        };
    }

    switch (gtk_print_settings_get_print_pages(settings.get())) {
    case GTK_PRINT_PAGES_SELECTION:
        // If the caller ruled a selection out, the range stays as it came in, by default all
        // pages.
        if (selection) choice.range = PD_SELECTION;
        break;
    case GTK_PRINT_PAGES_RANGES: {
        gint count = 0;
        GtkPageRange* ranges = gtk_print_settings_get_page_ranges(settings.get(), &count);
        // GTK always offers page ranges; without page numbers the whole document prints.
        if (count > 0 && !(pd.Flags & PD_NOPAGENUMS)) {
            choice.range = PD_PAGENUMS;
            // GTK counts pages from 0 and PRINTDLGW from 1: a range of 0 to 4 becomes pages 1 to
            // 5.
            choice.fromPage = static_cast<WORD>(ranges[0].start + 1);
            choice.toPage = static_cast<WORD>(ranges[count - 1].end + 1);
        }
        g_free(ranges);
        break;
    }
    default: break;
    }
    return DesktopPrint::Chosen;
}

}  // namespace platform::dialogs

#else

namespace platform::dialogs {
// PrintDlgW turns this answer into PDERR_NODEVICES.
DesktopPrint RunDesktopPrintDialog(const PRINTDLGW&, PrintChoice&) { return DesktopPrint::Unavailable; }
}  // namespace platform::dialogs

#endif
