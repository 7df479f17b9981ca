// What the host reads into the shared data trees at start-up: "Business.json" (the KRLP tree)
// and "Help/about.json" (the product information) of the configuration folder. The input is
// each in turn, in an installation of this run, put into a fresh container; the addresses the
// host and the login read afterwards must answer their kinds or their defaults.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "HostData.h"
#include "kernel/Container.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Veko::Host;
    static const fuzzsupport::ScratchInstallation installation("host-data");
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path business = installation / "Cfg" / "Business.json";
    const std::filesystem::path about = installation / "Cfg" / "Help" / "about.json";

    for (int role = 0; role < 2; ++role) {
        fuzzsupport::WriteFile(business, role == 0 ? input : std::string_view("{}"));
        fuzzsupport::WriteFile(about, role == 1 ? input : std::string_view("{}"));
        Veko::Utility::Handle<Veko::Kernel::Container> container(new Veko::Kernel::Container);
        ReadBusinessFile(fuzzsupport::WidePath(business));
        LoadBusinessData(container.get());
        PublishProductInfo(container.get(), fuzzsupport::WidePath(installation / "bin" / "Veko"), 1767139200);
        if (ReadJPathBool(container.get(), L"jpath://KRLP/Veko/System/Parameters/Relogin", false)) std::abort();
        ReadJPathBool(container.get(), L"jpath://KRLP/Veko/System/Parameters/AllowMultiProcess", true);
        ReadJPathText(container.get(), L"jpath://KRLT/Veko/System/Quote/NoticeServerIP", L"");
        const Json::Value port = container->GetJPathValue(L"jpath://KRLT/Veko/System/Quote/NoticePort", Json::Value());
        if (!port.isNull() && !port.isIntegral()) std::abort();
        ReadJPathText(container.get(), L"jpath://KRLP/Veko/Product/Info/Contact", L"");
    }
    return 0;
}
