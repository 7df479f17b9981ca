// vktraderhost: a command-line trading host over the staged trader API bridge.
//
//   vktraderhost --front tcp://HOST:PORT [--front ...] --user ID [--broker ID] [--login-seconds N]
//
// The password comes from VEKO_DEMO_PASSWORD or, without it, from the first line of standard
// input; never from the arguments, which any user of the machine can list. Then each input line
// is a command: "buy|sell CODE PRICE VOLUME", "cancel ORDERREF", "orders", "trades",
// "positions", "fund" or "quit"; every callback prints one line on standard output.
#include <dlfcn.h>
#include <limits.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "HostCommand.h"
#include "TraderHost.h"

namespace {

constexpr const char* kCreateSymbol = "_ZN19CThostFtdcTraderApi19CreateFtdcTraderApiEPKc";

std::string ProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string folder(path, std::size_t(length));
    return folder.substr(0, folder.rfind('/'));
}

// Read without echo when standard input is a terminal.
std::string ReadPassword()
{
    if (const char* given = std::getenv("VEKO_DEMO_PASSWORD")) {
        std::string password = given;
        ::explicit_bzero(const_cast<char*>(given), std::strlen(given));
        ::unsetenv("VEKO_DEMO_PASSWORD");
        return password;
    }
    termios saved {};
    const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        std::fprintf(stderr, "password: ");
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string password;
    std::getline(std::cin, password);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fprintf(stderr, "\n");
    }
    if (!password.empty() && password.back() == '\r') password.pop_back();
    return password;
}

using CreateApi = CThostFtdcTraderApi* (*)(const char*);

}  // namespace

int main(int argc, char** argv)
{
    using namespace Veko::TraderHost;
    std::string error;
    const auto options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "vktraderhost: %s\n", error.c_str());
        std::fprintf(stderr, "usage: vktraderhost --front tcp://HOST:PORT [--front ...] --user ID [--broker ID] "
                             "[--login-seconds N]\n");
        return 2;
    }
    const std::string library = ProgramFolder() + "/libTraderApiBridge.so";
    void* bridge = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto create = bridge ? reinterpret_cast<CreateApi>(::dlsym(bridge, kCreateSymbol)) : nullptr;
    if (!create) {
        std::fprintf(stderr, "vktraderhost: cannot load %s: %s\n", library.c_str(), ::dlerror());
        return 2;
    }
    CThostFtdcTraderApi* api = create("");
    if (!api) return 2;

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int code = 0;
    {
        TraderHost host(*api, *options, ReadPassword(), [](const std::string& line) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        });
        if (host.Start()) {
            for (std::string line; std::getline(std::cin, line);)
                if (!host.Execute(ParseCommand(line))) break;
            host.Stop();
        } else {
            code = 1;
        }
        api->Release();
    }
    // The bridge's threads have ended in Release; the library stays loaded until the exit.
    return code;
}
