#include "shell/TextFile.h"

#include <cstdio>
#include <fstream>

#include "platform/codec.h"

namespace zrfunc {

void WriteTextFile(const std::wstring& path, std::string_view content)
{
    std::ofstream file(platform::WideToUtf8(path), std::ios::binary | std::ios::trunc);
    if (!file) return;
    // Text mode's line ends, written out: the files are read on Windows too.
    std::string written;
    written.reserve(content.size() + content.size() / 16);
    for (const char byte : content) {
        if (byte == '\n') written += '\r';
        written += byte;
    }
    file.write(written.data(), static_cast<std::streamsize>(written.size()));
}

std::string ToUtf8(const std::wstring& text) { return platform::WideToUtf8(text); }

std::wstring ReadTextFile(const std::wstring& path)
{
    // Plain reads: a folder or a failing read gives what was read so far, never an exception.
    std::FILE* file = std::fopen(platform::WideToUtf8(path).c_str(), "rb");
    if (!file) return {};
    std::string bytes;
    char buffer[8192];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, got);
    std::fclose(file);
    if (const std::size_t zero = bytes.find('\0'); zero != std::string::npos) bytes.resize(zero);
    return platform::Utf8ToWide(bytes);
}

}  // namespace zrfunc
