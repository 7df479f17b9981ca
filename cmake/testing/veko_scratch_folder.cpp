// Scratch folders held by a lock file each, so that runs at once never share one.
#include "veko_scratch_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vekotest {

ScratchFolder::ScratchFolder(const std::filesystem::path& parent, const std::string& name)
{
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    for (int copy = 1; copy <= 64 && m_lock < 0; ++copy) {
        const std::filesystem::path folder = parent / (copy == 1 ? name : name + "." + std::to_string(copy));
        const int lock = ::open((folder.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock < 0) continue;
        if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
            ::close(lock);
            continue;
        }
        // What an earlier run left goes; nobody else uses it now.
        std::filesystem::remove_all(folder, error);
        if (!std::filesystem::create_directories(folder, error)) {
            ::close(lock);
            continue;
        }
        m_lock = lock;
        m_path = folder;
    }
}

ScratchFolder::~ScratchFolder()
{
    // The lock file stays: removed, one later run could lock the old file it had just opened
    // and another a new one of the same name, and both take the folder.
    if (m_lock >= 0) ::close(m_lock);
}

}  // namespace vekotest
