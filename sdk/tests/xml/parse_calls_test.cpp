// Counts Expat's parse calls by standing in for XML_Parse in this test program: the SDK's
// reference binds to this definition, which forwards to the library's.
#include <dlfcn.h>
#include <expat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sdk/xml/common_parser.h"

namespace {

struct ParseCall {
    int length;
    int isFinal;
};
// Filled by the function below in call order; the test clears it before each file.
std::vector<ParseCall> g_calls;

}  // namespace

extern "C" enum XML_Status XML_Parse(XML_Parser parser, const char* s, int len, int isFinal)
{
    using ParseFn = enum XML_Status (*)(XML_Parser, const char*, int, int);
    // RTLD_NEXT finds the next definition after this program's own, so the call does not come back
    // to this function. Looked up once, at the first call.
    static const auto real = reinterpret_cast<ParseFn>(dlsym(RTLD_NEXT, "XML_Parse"));
    g_calls.push_back({ len, isFinal });
    return real(parser, s, len, isFinal);
}

TEST(BaseParser, FileOfOneBlockTakesTwoParseCalls)
{
    const std::string path = (std::filesystem::temp_directory_path()
                              / ("veko_xml_calls_" + std::to_string(::getpid()) + ".xml")).string();
    for (std::size_t size : { 1023u, 1024u, 2049u }) {
        // The tags take 7 bytes, so content has exactly size bytes.
        std::string content = "<a>" + std::string(size - 7, 'x') + "</a>";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        Veko::Utility::CommonParser parser;
        g_calls.clear();
        EXPECT_TRUE(parser.ParseFile(std::filesystem::path(path).wstring())) << size;
        // A block shorter than 1024 bytes ends the file: 1023 takes one call, 1024 takes a full
        // one and an empty final one, and 2049 takes 1024, 1024 and 1.
        const std::size_t blocks = size / 1024 + 1;
        ASSERT_EQ(g_calls.size(), blocks) << size;
        for (std::size_t i = 0; i + 1 < blocks; ++i)
            EXPECT_EQ(g_calls[i].length, 1024);
        EXPECT_EQ(g_calls.back().length, static_cast<int>(size % 1024));
        EXPECT_EQ(g_calls.back().isFinal, 1);
    }
    std::filesystem::remove(path);
}
