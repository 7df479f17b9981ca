// What the host reads into the shared data trees at start-up: "Business.json" (the KRLP tree)
// and "Help/about.json" (the product information) of the configuration folder. The input is
// each in turn, in an installation of this run, put into a fresh container; the addresses the
// host and the login read afterwards must answer their kinds or their defaults.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "HostData.h"
#include "kernel/Container.h"
#include "platform/codec.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Installation {
    Installation()
    {
        const char* tmp = std::getenv("TMPDIR");
        root = fs::path(tmp && *tmp ? tmp : "/tmp") / ("host-data-" + std::to_string(getpid()));
        fs::create_directories(root / "bin");
        fs::create_directories(root / "Cfg" / "Help");
        platform::SetProgramPathForTesting(platform::Utf8ToWide((root / "bin" / "Veko").string()));
    }
    ~Installation()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Veko::Host;
    static const Installation installation;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const fs::path business = installation.root / "Cfg" / "Business.json";
    const fs::path about = installation.root / "Cfg" / "Help" / "about.json";

    for (int role = 0; role < 2; ++role) {
        Write(business, role == 0 ? input : std::string_view("{}"));
        Write(about, role == 1 ? input : std::string_view("{}"));
        Veko::Utility::Handle<Veko::Kernel::Container> container(new Veko::Kernel::Container);
        ReadBusinessFile(platform::Utf8ToWide(business.string()));
        LoadBusinessData(container.get());
        PublishProductInfo(container.get(), platform::Utf8ToWide((installation.root / "bin" / "Veko").string()), 1767139200);
        if (ReadJPathBool(container.get(), L"jpath://KRLP/Veko/System/Parameters/Relogin", false)) std::abort();
        ReadJPathBool(container.get(), L"jpath://KRLP/Veko/System/Parameters/AllowMultiProcess", true);
        ReadJPathText(container.get(), L"jpath://KRLT/Veko/System/Quote/NoticeServerIP", L"");
        const Json::Value port = container->GetJPathValue(L"jpath://KRLT/Veko/System/Quote/NoticePort", Json::Value());
        if (!port.isNull() && !port.isIntegral()) std::abort();
        ReadJPathText(container.get(), L"jpath://KRLP/Veko/Product/Info/Contact", L"");
    }
    return 0;
}
