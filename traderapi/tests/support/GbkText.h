// GBK bytes of a UTF-8 text, for comparing the texts the bridge hands to its host.
#pragma once

#include <iconv.h>

#include <string>

namespace traderapitest {

inline std::string Gbk(const std::string& utf8)
{
    iconv_t converter = ::iconv_open("GBK", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return {};
    std::string input = utf8;
    std::string output(input.size() * 2 + 4, '\0');
    char* in = input.data();
    char* out = output.data();
    std::size_t inLeft = input.size();
    std::size_t outLeft = output.size();
    const std::size_t result = ::iconv(converter, &in, &inLeft, &out, &outLeft);
    ::iconv_close(converter);
    if (result == static_cast<std::size_t>(-1)) return {};
    output.resize(output.size() - outLeft);
    return output;
}

}  // namespace traderapitest
