// A test's scratch folder under a parent that other runs share (the tests' working directory,
// the temporary folder). Two runs of one test at once (shuffled rounds side by side, a program
// started twice in one working directory) would wipe each other's folder, programs and all:
// the later one gets `name.2` (or `.3`, ... up to `.64`) instead. A folder is held through a
// lock on `<folder>.lock` beside it, which a process that dies lets go of as well; the next
// run that claims a folder an ended run left empties it first.
#pragma once

#include <filesystem>
#include <string>

namespace vekotest {

class ScratchFolder {
public:
    ScratchFolder(const std::filesystem::path& parent, const std::string& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when no folder could be had.
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
    int m_lock { -1 };
};

}  // namespace vekotest
