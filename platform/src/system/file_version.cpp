#include "platform/version.h"

#include <dlfcn.h>
#include <elf.h>
#include <sys/utsname.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

#include "platform/codec.h"
#include "platform/paths.h"

namespace platform {
namespace {

// Section headers of either ELF class, reduced to what the search needs.
struct Section {
    std::uint32_t name { 0 };
    std::uint32_t type { 0 };
    std::uint64_t offset { 0 };
    std::uint64_t size { 0 };
};

bool ReadAt(std::ifstream& in, std::uint64_t offset, void* out, std::size_t size)
{
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(static_cast<char*>(out), static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(in.gcount()) == size;
}

template <class Ehdr, class Shdr>
bool ReadSections(std::ifstream& in, std::vector<Section>& sections, std::uint16_t& namesIndex)
{
    Ehdr header {};
    if (!ReadAt(in, 0, &header, sizeof(header))) return false;
    if (header.e_shentsize != sizeof(Shdr) || header.e_shnum == 0 || header.e_shnum >= SHN_LORESERVE) return false;
    namesIndex = header.e_shstrndx;
    if (namesIndex >= header.e_shnum) return false;
    std::vector<Shdr> raw(header.e_shnum);
    if (!ReadAt(in, header.e_shoff, raw.data(), raw.size() * sizeof(Shdr))) return false;
    for (const Shdr& s : raw) sections.push_back({ s.sh_name, s.sh_type, s.sh_offset, s.sh_size });
    return true;
}

std::string FilePath(const std::wstring& path) { return ToFileSystemPath(path).string(); }

}  // namespace

bool ReadFileVersion(const std::wstring& path, FileVersionParts& parts)
{
    std::ifstream in(FilePath(path), std::ios::binary);
    if (!in) return false;
    unsigned char ident[EI_NIDENT] {};
    if (!ReadAt(in, 0, ident, sizeof(ident)) || std::memcmp(ident, ELFMAG, SELFMAG) != 0) return false;
    if (ident[EI_DATA] != (std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB)) return false;

    std::vector<Section> sections;
    std::uint16_t namesIndex = 0;
    const bool read = ident[EI_CLASS] == ELFCLASS64   ? ReadSections<Elf64_Ehdr, Elf64_Shdr>(in, sections, namesIndex)
                      : ident[EI_CLASS] == ELFCLASS32 ? ReadSections<Elf32_Ehdr, Elf32_Shdr>(in, sections, namesIndex)
                                                      : false;
    if (!read) return false;

    const Section& names = sections[namesIndex];
    if (names.size == 0 || names.size > (1u << 24)) return false;
    std::string table(names.size, '\0');
    if (!ReadAt(in, names.offset, table.data(), table.size())) return false;

    for (const Section& s : sections) {
        if (s.name >= table.size() || s.type == SHT_NOBITS) continue;
        if (std::string_view(table.c_str() + s.name) != VersionRecordSection) continue;
        if (s.size < VersionRecordSize) return false;
        unsigned char record[VersionRecordSize] {};
        if (!ReadAt(in, s.offset, record, sizeof(record))) return false;
        if (std::memcmp(record, VersionRecordMagic, 8) != 0) return false;
        for (std::size_t i = 0; i < 4; ++i) {
            parts[i] = static_cast<std::uint16_t>(record[8 + 2 * i] | (record[9 + 2 * i] << 8));
        }
        return true;
    }
    return false;
}

std::wstring FileVersionText(const std::wstring& path)
{
    FileVersionParts parts {};
    if (!ReadFileVersion(path, parts)) return {};
    return std::to_wstring(parts[0]) + L"." + std::to_wstring(parts[1]) + L"." + std::to_wstring(parts[2]) + L"." +
           std::to_wstring(parts[3]);
}

std::wstring GetSystemFolder()
{
    Dl_info info {};
    if (!::dladdr(reinterpret_cast<void*>(&GetSystemFolder), &info) || !info.dli_fname) return {};
    const std::string file = info.dli_fname;
    const auto slash = file.find_last_of('/');
    if (slash == std::string::npos) return {};
    return Utf8ToWide(slash == 0 ? "/" : file.substr(0, slash));
}

std::wstring GetOsVersionNumbers()
{
    struct utsname u {};
    if (::uname(&u) != 0) return {};
    return VersionNumbersOfRelease(u.release);
}

std::wstring VersionNumbersOfRelease(const std::string& release)
{
    unsigned long numbers[4] {};
    int found = 0;
    for (std::size_t i = 0; i < release.size() && found < 4;) {
        if (release[i] < '0' || release[i] > '9') {
            ++i;
            continue;
        }
        unsigned long n = 0;
        for (; i < release.size() && release[i] >= '0' && release[i] <= '9'; ++i) {
            n = std::min(65535ul, n * 10 + static_cast<unsigned long>(release[i] - '0'));
        }
        numbers[found++] = n;
    }
    return std::to_wstring(numbers[0]) + L"." + std::to_wstring(numbers[1]) + L"." + std::to_wstring(numbers[2]) +
           L"." + std::to_wstring(numbers[3]);
}

}  // namespace platform
