// The current end-to-end demonstration: what the platform layer can do so far.
#include "platform/codec.h"

#include <cstdio>

int main()
{
    const std::wstring text = platform::GbkToWide("\xD6\xD0\xCE\xC4");
    std::printf("GBK D6D0 CEC4 -> UTF-8 \"%s\"\n", platform::WideToUtf8(text).c_str());
    return 0;
}
