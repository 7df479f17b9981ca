#include "common/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace sim {

bool MakeFolders(const std::string& path)
{
    std::string at;
    std::stringstream parts(path);
    std::string part;
    if (!path.empty() && path[0] == '/')
        at = "/";
    while (std::getline(parts, part, '/')) {
        if (part.empty())
            continue;
        at += part + "/";
        if (::mkdir(at.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool WriteFile(const std::string& path, const std::string& bytes, std::string* error)
{
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) {
            if (error)
                *error = "cannot write " + path;
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        if (error)
            *error = "cannot write " + path;
        return false;
    }
    return true;
}

std::optional<std::string> ReadExisting(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

bool KeepReplaced(const std::string& path, const std::string& bytes, std::string* error)
{
    const auto old = ReadExisting(path);
    if (!old || *old == bytes)
        return true;
    std::string backup = path + ".bak";
    for (int n = 1; ::access(backup.c_str(), F_OK) == 0; ++n)
        backup = path + ".bak." + std::to_string(n);
    if (std::rename(path.c_str(), backup.c_str()) == 0)
        return true;
    if (error)
        *error = "cannot keep " + path + " as " + backup;
    return false;
}

}  // namespace sim
