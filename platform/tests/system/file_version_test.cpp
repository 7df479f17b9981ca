/*
 * Checks that a four-part version is read from a section of an ELF file, and that a kernel release
 * string is turned into four numbers. MiniElf builds a small ELF image in memory around a body
 * made by Record, and the fixture writes it to a file whose path goes to the readers. Several of
 * the bad inputs are that same good image with one thing spoiled, so an empty result points at
 * that one change.
 */
#include "platform/version.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/codec.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// A 64-bit ELF file with three sections: none, the section names, and `section` holding `body`.
std::string MiniElf(const std::string& section, const std::string& body)
{
    // The explicit length 11 keeps the leading NUL, where a plain C string would end. The names
    // therefore start at 1 (.shstrtab) and 11 (`section`), the two sh_name values used below.
    const std::string names = std::string("\0.shstrtab\0", 11) + section + '\0';
    Elf64_Ehdr header {};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_DYN;
    header.e_machine = EM_X86_64;
    header.e_version = EV_CURRENT;
    header.e_ehsize = sizeof(Elf64_Ehdr);
    header.e_shentsize = sizeof(Elf64_Shdr);
    header.e_shnum = 3;
    header.e_shstrndx = 1;
    const std::size_t namesAt = sizeof(Elf64_Ehdr);
    const std::size_t bodyAt = namesAt + names.size();
    // The section table comes last. With .veko_version and a 16-byte record the names take 25
    // bytes, so the body is at 64 + 25 = 89 and the table at 105.
    header.e_shoff = bodyAt + body.size();

    Elf64_Shdr sections[3] {};
    sections[1].sh_name = 1;
    sections[1].sh_type = SHT_STRTAB;
    sections[1].sh_offset = namesAt;
    sections[1].sh_size = names.size();
    sections[2].sh_name = 11;
    sections[2].sh_type = SHT_PROGBITS;
    sections[2].sh_offset = bodyAt;
    sections[2].sh_size = body.size();

    std::string file(reinterpret_cast<const char*>(&header), sizeof(header));
    file += names + body;
    file.append(reinterpret_cast<const char*>(sections), sizeof(sections));
    return file;
}

// Eight tag bytes, then the four parts low byte first, 16 bytes in all: 40000 is 0x9C40 and is
// stored as 40 9C.
std::string Record(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d)
{
    std::string record = "VekoVer1";
    for (std::uint16_t part : { a, b, c, d }) {
        record += static_cast<char>(part & 0xFF);
        record += static_cast<char>(part >> 8);
    }
    return record;
}

class FileVersions : public ::testing::Test {
protected:
    FileVersions() { fs::create_directories(m_folder); }
    ~FileVersions() override { fs::remove_all(m_folder); }

    std::wstring Write(const std::string& bytes)
    {
        const fs::path file = m_folder / ("f" + std::to_string(m_count++));
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(file, std::ios::binary) << bytes;
        return Utf8ToWide(file.string());
    }

    fs::path m_folder { fs::temp_directory_path() / ("veko_fileversion_" + std::to_string(::getpid())) };
    int m_count { 0 };
};

}  // namespace

TEST_F(FileVersions, RecordGivesFourUnsignedParts)
{
    // 40000 and 65535 would turn negative if the parts were read as signed 16-bit numbers.
    const std::wstring file = Write(MiniElf(".veko_version", Record(1, 40000, 0, 65535)));
    FileVersionParts parts {};
    ASSERT_TRUE(ReadFileVersion(file, parts));
    EXPECT_EQ(parts, (FileVersionParts { 1, 40000, 0, 65535 }));
    EXPECT_EQ(FileVersionText(file), L"1.40000.0.65535");
}

TEST_F(FileVersions, FilesWithoutAGoodRecordHaveNoVersion)
{
    std::string badOffset = MiniElf(".veko_version", Record(1, 2, 3, 4));
    reinterpret_cast<Elf64_Ehdr*>(badOffset.data())->e_shoff = 1u << 30;
    std::string badNames = MiniElf(".veko_version", Record(1, 2, 3, 4));
    reinterpret_cast<Elf64_Ehdr*>(badNames.data())->e_shstrndx = 9;
    // The cut at 40 ends inside the 64-byte ELF header; the 12-byte record keeps its tag but only
    // two of the four parts.
    const std::string cases[] = {
        "",
        "plain text, not a program",
        std::string(ELFMAG, SELFMAG),
        MiniElf(".veko_version", Record(1, 2, 3, 4)).substr(0, 40),
        MiniElf(".other", Record(1, 2, 3, 4)),
        MiniElf(".veko_version", "VekoVer2" + Record(1, 2, 3, 4).substr(8)),
        MiniElf(".veko_version", Record(1, 2, 3, 4).substr(0, 12)),
        badOffset,
        badNames,
    };
    for (const std::string& bytes : cases) {
        EXPECT_EQ(FileVersionText(Write(bytes)), L"") << bytes.size();
    }
    EXPECT_EQ(FileVersionText(Utf8ToWide((m_folder / "missing").string())), L"");
    EXPECT_EQ(FileVersionText(Utf8ToWide(m_folder.string())), L"");
}

TEST(OsVersion, ReleaseReadsAsFourNumbers)
{
    // A dash separates numbers as a dot does, missing parts become 0, a number too large for 16
    // bits is held at 65535, and a fifth part is dropped.
    const std::pair<std::string, std::wstring> cases[] = {
        { "6.1.0-18-amd64", L"6.1.0.18" },
        { "5.15.153.1-microsoft-standard-WSL2", L"5.15.153.1" },
        { "6.8", L"6.8.0.0" },
        { "99999999.2.3.4.5", L"65535.2.3.4" },
        { "", L"0.0.0.0" },
    };
    for (const auto& [release, expected] : cases) EXPECT_EQ(VersionNumbersOfRelease(release), expected) << release;
    EXPECT_FALSE(GetOsVersionNumbers().empty());
    EXPECT_TRUE(fs::exists(WideToUtf8(GetSystemFolder()) + "/libplatform.so"));
}
