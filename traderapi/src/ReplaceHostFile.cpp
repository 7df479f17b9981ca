#include "ReplaceHostFile.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>

namespace Veko::TraderApi {

namespace {

// Larger files are not host lists; reading stops there.
constexpr std::size_t kFileLimit = 1 << 20;
constexpr std::size_t kValueLimit = 255;

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string Lowered(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string Unquoted(const std::string& value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The keys of section "hosts", lower-cased; the first of two equal keys holds.
std::map<std::string, std::string> HostsSection(const std::string& content)
{
    std::map<std::string, std::string> keys;
    bool inHosts = false;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        const std::string line = Trimmed(content.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            inHosts = close != std::string::npos && Lowered(Trimmed(line.substr(1, close - 1))) == "hosts";
            continue;
        }
        if (!inHosts) continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = Lowered(Trimmed(line.substr(0, equals)));
        std::string value = Unquoted(Trimmed(line.substr(equals + 1)));
        if (value.size() > kValueLimit) value.resize(kValueLimit);
        keys.emplace(key, value);
    }
    return keys;
}

}  // namespace

std::string ProgramFolder()
{
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) return {};
    const std::string program(path, static_cast<std::size_t>(length));
    const auto slash = program.rfind('/');
    if (slash == std::string::npos) return {};
    return program.substr(0, slash);
}

std::vector<std::string> ReadReplacementHosts(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    std::string content;
    content.resize(kFileLimit);
    file.read(content.data(), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<std::size_t>(file.gcount()));

    const auto keys = HostsSection(content);
    std::vector<std::string> hosts;
    for (int index = 1;; ++index) {
        char name[16];
        std::snprintf(name, sizeof(name), "s%i", index);
        const auto found = keys.find(name);
        if (found == keys.end() || found->second.empty()) break;
        hosts.push_back(found->second);
    }
    return hosts;
}

}  // namespace Veko::TraderApi
