#include "sdk/net/SmtpReplies.h"

#include <cctype>

bool TakeSmtpReply(std::string& pending, std::string& reply)
{
    std::size_t pos = 0;
    for (;;) {
        const std::size_t end = pending.find('\n', pos);
        if (end == std::string::npos) return false;
        const bool continued = end - pos >= 4 && pending[pos + 3] == '-';
        pos = end + 1;
        if (!continued) {
            reply = pending.substr(0, pos);
            pending.erase(0, pos);
            return true;
        }
    }
}

int SmtpReplyCode(const std::string& reply)
{
    if (reply.size() < 3) return 0;
    int code = 0;
    for (int i = 0; i < 3; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(reply[i]))) return 0;
        code = code * 10 + (reply[i] - '0');
    }
    return code;
}

bool SmtpOffersStartTls(const std::string& reply)
{
    std::size_t pos = 0;
    while (pos < reply.size()) {
        std::size_t end = reply.find('\n', pos);
        if (end == std::string::npos) end = reply.size();
        std::string line = reply.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() >= 12) {
            std::string word = line.substr(4);
            for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (word == "STARTTLS" || word.rfind("STARTTLS ", 0) == 0) return true;
        }
        pos = end + 1;
    }
    return false;
}
