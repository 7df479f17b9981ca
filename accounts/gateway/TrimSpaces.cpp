#include "gateway/TrimSpaces.h"

#include <cstring>

namespace Veko::Account {

char* TrimSpaces(char* text)
{
    if (!text) return text;
    std::size_t start = 0;
    while (text[start] == ' ') ++start;
    std::size_t length = std::strlen(text + start);
    std::memmove(text, text + start, length + 1);
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\n')) text[--length] = '\0';
    return text;
}

}  // namespace Veko::Account
