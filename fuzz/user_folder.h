// A user data folder of this run for the targets whose readers find their file through the
// user service: the folder, under TMPDIR, and the service that names it, registered while the
// process lives.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/codec.h"
#include "support/service_stage.h"

namespace fuzzsupport {

class UserFolder {
public:
    UserFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        m_root = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / ("user-folder-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_root);
        m_users = Veko::Utility::Handle<quotetest::FolderUsers>(new quotetest::FolderUsers(platform::Utf8ToWide(m_root.string())));
        m_stage.Add(m_users);
    }
    ~UserFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    // Registers another service of the run (the option service, ...) beside the user service.
    template <class T>
    void Add(const Veko::Utility::Handle<T>& service)
    {
        m_stage.Add(service);
    }

    const std::filesystem::path& Root() const { return m_root; }

    // The bytes as the file at `path` (a path inside the folder, as the reader names it).
    static void Write(const std::wstring& path, const std::uint8_t* data, std::size_t size)
    {
        const std::filesystem::path file = platform::WideToUtf8(path);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

private:
    std::filesystem::path m_root;
    quotetest::ServiceStage m_stage;
    Veko::Utility::Handle<quotetest::FolderUsers> m_users;
};

}  // namespace fuzzsupport
