#include "updaide/UpdateAssistant.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "sdk/util/TextFormat.h"
#include "updaide/UpdateCopy.h"
#include "updaide/UpdateSettings.h"
#include "updaide/UpdaterProcesses.h"

namespace updaide {

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::milliseconds EndedWait { 5000 };

// The updater's file in the folder: a name the setting gives, spelled as it stands, else any
// entry that matches it in ASCII letters of either case.
std::optional<fs::path> FindUpdater(const fs::path& folder, const std::wstring& name)
{
    const std::vector<std::wstring> names = UpdaterFileNames(name);
    std::error_code error;
    for (const std::wstring& file : names) {
        const fs::path exact = folder / platform::WideToUtf8(file);
        if (fs::is_regular_file(exact, error)) return exact;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::error_code statusError;
        if (!entry.is_regular_file(statusError)) continue;
        const std::wstring actual = ToUpperAscii(platform::Utf8ToWide(entry.path().filename().string()));
        for (const std::wstring& file : names)
            if (actual == ToUpperAscii(file)) return entry.path();
    }
    return std::nullopt;
}

void StartUpdater(const fs::path& folder, const std::wstring& name, bool autoStartup)
{
    const std::optional<fs::path> updater = FindUpdater(folder, name);
    if (!updater) return;
    std::vector<std::string> argv { updater->string() };
    if (autoStartup) argv.push_back("-AutoStartup");
    platform::StartDetachedProcess(updater->string(), argv);
}

}  // namespace

int RunUpdateAssistant()
{
    const std::wstring programFolder = platform::GetProgramFolder();
    const std::wstring settingsFile = programFolder + L"/updatecfg.ini";
    const int startMode = ReadStartMode(settingsFile);
    const UpdateSettings settings = LoadUpdateSettings(settingsFile);

    const fs::path ownFolder = platform::ToFileSystemPath(platform::GetProgramPath()).parent_path();
    WaitUntilGone(EndUpdaterProcesses(settings.updaterName, ownFolder, static_cast<int>(::getpid())), EndedWait);

    const fs::path program = platform::ToFileSystemPath(programFolder);
    const fs::path update = ResolveFolder(programFolder, settings.tempFolder);
    const fs::path client = ResolveFolder(programFolder, settings.clientFolder);
    std::error_code error;
    if (settings.tempFolder.empty() || !fs::exists(fs::symlink_status(update, error))) return 0;
    // An update folder that holds the installation would be removed with it: no update then.
    if (Contains(update, client) || Contains(update, program)) return 0;

    CopyUpdate(update, client);
    DeleteUpdateLogs(program);
    RemoveUpdateFolder(update, program);
    StartUpdater(client, settings.updaterName, startMode == 2);
    return 1;
}

}  // namespace updaide
