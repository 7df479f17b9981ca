// vkformulas: the formula engine's indicator manager and formula editor on the desktop, over the
// shipped indicators and a scratch user folder, for scripts/demo. Each dialog is kept in a PNG
// once the X server shows it, then closed as Cancel would close it; nothing is saved.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "platform/desktop.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "qrcalc/CalcInterface.h"

namespace {

std::string g_capturePath;
UINT_PTR g_captureTimer = 0;
bool g_captured = false;

// Runs on the dialog's modal loop: once the dialog is the active window, keeps what the display
// shows and cancels it.
void CaptureAndClose(HWND, UINT, UINT_PTR, DWORD)
{
    const HWND dialog = ::GetActiveWindow();
    if (!dialog) return;
    platform::desktop::Flush();
    RECT area {};
    ::GetWindowRect(dialog, &area);
    g_captured = platform::desktop::CaptureDisplayToPng(g_capturePath, &area);
    ::KillTimer(nullptr, g_captureTimer);
    ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

bool ShowAndKeep(const std::string& path, int (*open)(int), int number)
{
    g_capturePath = path;
    g_captured = false;
    g_captureTimer = ::SetTimer(nullptr, 0, 800, CaptureAndClose);
    open(number);
    ::KillTimer(nullptr, g_captureTimer);
    if (!g_captured) std::fprintf(stderr, "vkformulas: no picture of the dialog for %s\n", path.c_str());
    return g_captured;
}

int OpenManager(int) { return CalcInterface::PopupManageDlg(); }
int OpenEditor(int number) { return CalcInterface::PopupEditDlg(number); }

}  // namespace

int main(int argc, char** argv)
{
    std::string index;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--index") == 0 && i + 1 < argc) index = argv[++i];
        else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
        else {
            std::fprintf(stderr, "usage: vkformulas --index FOLDER --out FOLDER\n");
            return 2;
        }
    }
    if (index.empty() || out.empty()) {
        std::fprintf(stderr, "usage: vkformulas --index FOLDER --out FOLDER\n");
        return 2;
    }
    if (!platform::desktop::Start()) {
        std::fprintf(stderr, "vkformulas: no display\n");
        return 1;
    }

    std::error_code error;
    const std::filesystem::path user = std::filesystem::temp_directory_path(error) /
                                       ("vkformulas." + std::to_string(::getpid()));
    std::filesystem::create_directories(user, error);
    if (!CalcInterface::Init(30000, index.c_str(), user.c_str(), 0, 4)) {
        std::fprintf(stderr, "vkformulas: the indicators in %s cannot be read\n", index.c_str());
        std::filesystem::remove_all(user, error);
        return 1;
    }
    const tag_INDEXINFO* macd = CalcInterface::GetIndexInfo("MACD");
    const bool manager = ShowAndKeep(out + "/formulas.png", OpenManager, 0);
    const bool editor = macd && ShowAndKeep(out + "/formula-edit.png", OpenEditor, macd->id);
    std::filesystem::remove_all(user, error);
    platform::desktop::Stop();
    return manager && editor ? 0 : 1;
}
