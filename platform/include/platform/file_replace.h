// Crash-safe file writes: the new content goes to a temporary file beside the target
// ("<target>.~XXXXXX"), is flushed to disk and renamed over the target, for a first write as
// for a rewrite, so the target's name only ever shows a whole file. A kill at any instant
// leaves the target absent, old or new.
//
// Writers of one target exclude each other with an exclusive lock on "<target>.~lock", a file
// that lives only while a writer holds it (a killed writer's lock file is taken over by the
// next one). Holding the lock, a writer removes the temporaries that killed writers left.
//
// Threads: an object belongs to one thread; writers in other threads or processes are
// excluded by the lock.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class FileReplacement {
public:
    enum class Wait { No, Yes };

    FileReplacement() = default;
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Takes the target's lock (failing at once while another writer has it, unless `wait`),
    // removes stale temporaries and makes the new temporary. The path is UTF-8; a symbolic
    // link is followed, so the rename replaces the file and keeps the link.
    bool Open(const std::string& path, Wait wait = Wait::No);
    bool IsOpen() const { return m_temp >= 0; }
    bool Write(std::string_view bytes);
    // Flushes and renames; the object is closed afterwards whatever the result.
    bool Commit();

private:
    bool Lock(Wait wait);
    void RemoveStaleTemporaries() const;
    bool MakeTemporary();
    void Close();

    std::string m_target;
    std::string m_tempPath;
    int m_lock { -1 };
    int m_temp { -1 };
    bool m_failed { false };
};

// Open, Write and Commit in one step.
bool ReplaceFileBytes(const std::string& path, std::string_view bytes,
                      FileReplacement::Wait wait = FileReplacement::Wait::No);

}  // namespace platform
