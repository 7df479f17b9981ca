/*
 * Builds the paths of screen frame and page layout files, adjusts file name text, and copies files
 * in two ways. CopyJsonValue parses the source and writes the value anew, while
 * CopyFileThroughTemporary carries the bytes over unchanged.
 */
#include "frame/screens/ScreenFiles.h"

#include <fstream>
#include <iterator>

#include "frame/pages/PageFiles.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/paths.h"
#include "sdk/files/JsonFile.h"

namespace {

// Layout and frame files are small; a chosen file beyond this is no page file.
constexpr std::streamoff MaxCopiedBytes = 64 * 1024 * 1024;

std::wstring UICfgFile(bool installation, const std::wstring& name)
{
    const std::wstring folder = installation ? GetInstallUICfgFolder() : GetUserUICfgFolder();
    // An unknown folder gives an empty path. Joining anyway could leave a bare file name, which
    // would resolve against the current directory.
    return folder.empty() ? std::wstring() : platform::JoinPath(folder, name);
}

}  // namespace

std::wstring WithoutEvery(std::wstring text, const std::wstring& part)
{
    // An empty part is found at every position and erasing it removes nothing, so the loop below
    // would never end.
    if (part.empty()) return text;
    for (auto at = text.find(part); at != std::wstring::npos; at = text.find(part, at)) text.erase(at, part.size());
    return text;
}

std::wstring WithExtension(const std::wstring& path, const std::wstring& extension)
{
    // The length test comes first because the sizes are unsigned: a path shorter than the
    // extension would make the subtraction wrap round.
    const bool ends = path.size() >= extension.size() && path.compare(path.size() - extension.size(), extension.size(), extension) == 0;
    return ends ? path : path + extension;
}

std::wstring ScreenFrameFilePath(bool systemScreen, int pageId)
{
    return UICfgFile(systemScreen, L"frame_" + std::to_wstring(pageId) + L".json");
}

std::wstring PageLayoutFilePath(bool systemPage, int pageId) { return UICfgFile(systemPage, PageFileName(pageId)); }

bool CopyJsonValue(const std::wstring& source, const std::wstring& target)
{
    // An empty source path stands for a null value, which is still written to the target.
    const Json::Value value = source.empty() ? Json::Value() : Veko::Utility::ReadJsonFile(source, {});
    return Veko::Utility::WriteJsonFile(target, value, {});
}

bool CopyFileThroughTemporary(const std::wstring& source, const std::wstring& target)
{
    std::ifstream in(platform::WideToUtf8(source), std::ios::binary | std::ios::ate);
    if (!in) return false;
    // The stream was opened at its end, so the position is the file size, known before anything is
    // read into memory.
    const std::streamoff size = in.tellg();
    if (size < 0 || size > MaxCopiedBytes) return false;
    in.seekg(0);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return false;
    platform::FileReplacement replacement;
    return replacement.Open(platform::WideToUtf8(target)) && replacement.Write(bytes) && replacement.Commit();
}
