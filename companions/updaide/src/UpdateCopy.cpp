#include "updaide/UpdateCopy.h"

#include <fstream>

#include "updaide/UpdAideLog.h"

namespace updaide {

namespace fs = std::filesystem;

namespace {

fs::path Beside(const fs::path& target) { return target.string() + ".new"; }

// The new entry made beside the target takes its place in one rename.
bool Replace(const fs::path& made, const fs::path& target)
{
    std::error_code error;
    fs::rename(made, target, error);
    if (!error) return true;
    fs::remove(made, error);
    return false;
}

bool CopyFile(const fs::path& source, const fs::path& target)
{
    const fs::path made = Beside(target);
    std::error_code error;
    fs::remove(made, error);
    fs::copy_file(source, made, fs::copy_options::overwrite_existing, error);
    if (error) {
        fs::remove(made, error);
        return false;
    }
    return Replace(made, target);
}

bool CopyLink(const fs::path& source, const fs::path& target)
{
    std::error_code error;
    const fs::path pointsTo = fs::read_symlink(source, error);
    if (error) return false;
    const fs::path made = Beside(target);
    fs::remove(made, error);
    fs::create_symlink(pointsTo, made, error);
    if (error) return false;
    return Replace(made, target);
}

bool CopyEntry(const fs::path& source, const fs::file_status status, const fs::path& target)
{
    std::error_code error;
    if (fs::is_symlink(status)) return CopyLink(source, target);
    if (fs::is_directory(status)) return fs::is_directory(target, error) || fs::create_directories(target, error);
    if (fs::is_regular_file(status)) return CopyFile(source, target);
    return false;
}

}  // namespace

int CopyUpdate(const fs::path& update, const fs::path& destination)
{
    std::error_code error;
    fs::create_directories(destination, error);
    const fs::file_status top = fs::symlink_status(update, error);
    if (!fs::is_directory(top)) return CopyEntry(update, top, destination / update.filename()) ? 0 : 1;
    int failed = 0;
    fs::recursive_directory_iterator entry(update, fs::directory_options::skip_permission_denied, error);
    for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        const fs::path target = destination / entry->path().lexically_relative(update);
        std::error_code statusError;
        if (!CopyEntry(entry->path(), entry->symlink_status(statusError), target)) ++failed;
    }
    return failed + (error ? 1 : 0);
}

void DeleteUpdateLogs(const fs::path& folder)
{
    const struct {
        const char* file;
        const char* failure;
    } logs[] = {
        { "updateprocess.log", "del process log file FAILED!" },
        { "rdErr.log", "del rdErr log file FAILED!" },
        { "updateinfo.log", "del update info file FAILED!" },
    };
    for (const auto& log : logs) {
        std::error_code error;
        if (!fs::remove(folder / log.file, error)) CLog::Instance().Write(CLog::Error, log.failure);
    }
}

void RemoveUpdateFolder(const fs::path& update, const fs::path& logFolder)
{
    std::error_code error;
    fs::remove_all(update, error);
    if (!error) return;
    std::ofstream(logFolder / "rdErr.log", std::ios::binary | std::ios::trunc) << error.message() << "\n";
}

bool Contains(const fs::path& update, const fs::path& folder)
{
    std::error_code error;
    const fs::path outer = fs::weakly_canonical(update, error);
    if (error) return false;
    const fs::path inner = fs::weakly_canonical(folder, error);
    if (error) return false;
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end() && !o->empty(); ++o, ++i) {
        if (i == inner.end() || *o != *i) return false;
    }
    return true;
}

}  // namespace updaide
