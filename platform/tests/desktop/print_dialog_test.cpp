// The desktop's print dialog: GTK's, driven from inside its own loop as a user would choose.
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "desktop_fixture.h"
#include "platform/codec.h"
#include "platform/commdlg.h"
#include "platform/wingdi.h"

namespace fs = std::filesystem;
using namespace desktoptest;

namespace {

// Plays the user of the next print dialog: picks "Print to File" with `uri` as its output and
// presses Print, or presses Cancel.
struct PrintUser {
    std::string uri;
    bool cancel { false };
    // Set once a visible print dialog is found, so a test can tell a dialog that was answered from
    // a call that never showed one.
    bool seen { false };
    bool settingsGiven { false };
    int ticks { 0 };

    // A GLib timeout callback: PrintDlgW blocks the test, so the dialog can be answered only from
    // the loop running inside that call. `data` is a PrintUser on the test's stack, which stays
    // alive while the call blocks.
    static gboolean Tick(gpointer data)
    {
        auto* user = static_cast<PrintUser*>(data);
        GtkPrintUnixDialog* dialog = nullptr;
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w; w = w->next)
            if (GTK_IS_PRINT_UNIX_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
                dialog = GTK_PRINT_UNIX_DIALOG(w->data);
        // Frees the list alone; the windows in it belong to GTK, so `dialog` is not released here.
        g_list_free(windows);
        // Ticks without a dialog count too: 400 ticks of 50 ms. Cancelling lets a blocked
        // PrintDlgW return, so the test fails instead of hanging.
        if (++user->ticks > 400) {  // twenty seconds: give up
            if (dialog) gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
            return G_SOURCE_REMOVE;
        }
        if (!dialog) return G_SOURCE_CONTINUE;
        user->seen = true;
        if (user->cancel) {
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
            return G_SOURCE_REMOVE;
        }
        // Settings are handed over once; later ticks only wait for the dialog to select the
        // printer they name.
        if (!user->settingsGiven) {
            GtkPrintSettings* settings = gtk_print_settings_new();
            gtk_print_settings_set_printer(settings, "Print to File");
            gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, user->uri.c_str());
            gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
            gtk_print_unix_dialog_set_settings(dialog, settings);
            g_object_unref(settings);
            user->settingsGiven = true;
            return G_SOURCE_CONTINUE;
        }
        GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog);
        // Printers are found asynchronously, so Print is pressed only when the selected one is
        // virtual, as the file printer is.
        if (!printer || !gtk_printer_is_virtual(printer)) return G_SOURCE_CONTINUE;
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
        return G_SOURCE_REMOVE;
    }
};

class PrintDialogTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        if (IsSkipped()) return;
        // Only the file printer: no print server is asked.
        g_object_set(gtk_settings_get_default(), "gtk-print-backends", "file", nullptr);
        // The process id keeps test runs at the same time out of each other's folder.
        m_root = fs::temp_directory_path() / ("desktop_print_" + std::to_string(::getpid()));
        fs::create_directories(m_root);
    }
    void TearDown() override
    {
        std::error_code error;
        // A skipped SetUp leaves m_root empty, and then there is nothing to remove. The error_code
        // overload keeps a failed removal from throwing.
        if (!m_root.empty()) fs::remove_all(m_root, error);
        DesktopTest::TearDown();
    }
    fs::path m_root;
};

TEST_F(PrintDialogTest, PrintToFileWritesThePdf)
{
    const fs::path file = m_root / "打印.pdf";
    // The URI form percent-escapes the non-ASCII name: 打印.pdf ends up as %E6%89%93%E5%8D%B0.pdf.
    // PrintUser copies the string, so the GLib buffer can be freed at once.
    gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
    PrintUser user { uri };
    g_free(uri);
    // Armed before PrintDlgW, which does not return until the dialog is answered.
    g_timeout_add(50, PrintUser::Tick, &user);
    PRINTDLGW pd;
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION;
    ASSERT_TRUE(PrintDlgW(&pd));
    EXPECT_TRUE(user.seen);
    ASSERT_TRUE(pd.hDC);
    EXPECT_TRUE(pd.Flags & PD_PRINTTOFILE);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_GT(GetDeviceCaps(pd.hDC, HORZRES), 0);

    DOCINFOW doc;
    doc.lpszDocName = L"QRCX Print Document";
    ASSERT_GT(StartDocW(pd.hDC, &doc), 0);
    ASSERT_GT(StartPage(pd.hDC), 0);
    RECT r { 0, 0, 600, 600 };
    FillRect(pd.hDC, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ASSERT_GT(EndPage(pd.hDC), 0);
    ASSERT_GT(EndDoc(pd.hDC), 0);
    DeleteDC(pd.hDC);
    // Read only after EndDoc and DeleteDC, when the document is finished. If the file cannot be
    // read, `head` keeps its five NULs and the comparison fails.
    std::ifstream in(file, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
}

TEST_F(PrintDialogTest, CancelledDialogAnswersFalse)
{
    PrintUser user;
    user.cancel = true;
    g_timeout_add(50, PrintUser::Tick, &user);
    PRINTDLGW pd;
    pd.Flags = PD_RETURNDC;
    EXPECT_FALSE(PrintDlgW(&pd));
    EXPECT_TRUE(user.seen);
    // Zero is how the common dialogs tell a cancel from a failure; both make PrintDlgW answer
    // FALSE.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_FALSE(pd.hDC);
}

}  // namespace
