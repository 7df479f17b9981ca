// The instruction service's "InstructToTranslate.json" (the instructions whose calls reach
// their provider as JSON), the input, in the configuration folder of an installation of this
// run: the service reads it when made, and of the names a provider offers (the file's own texts
// among them) exactly the texts listed under "InstructsToTranslate" are called as JSON.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "instruct/InstructService.h"
#include "scratch_folder.h"
#include "sdk/files/JsonFile.h"

namespace {

using Veko::Interface::InstructParams;
using Veko::Interface::InstructRecords;
using Veko::Utility::Handle;

class Provider : public Veko::Interface::InstructProviderI {
public:
    explicit Provider(const std::set<std::wstring>& names) : m_records(std::make_shared<InstructRecords>())
    {
        for (const auto& name : names) m_records->push_back({ { L"Instruct", name } });
    }
    std::shared_ptr<InstructRecords> GetInstructs(const InstructParams&) override { return m_records; }
    void ExecuteJson(const std::wstring& name, const Json::Value&, Json::Value&) override { asJson.insert(name); }
    Json::Value Execute(const std::wstring& name, const InstructParams&, const InstructParams&) override
    {
        asMap.insert(name);
        return {};
    }

    std::set<std::wstring> asJson;
    std::set<std::wstring> asMap;

private:
    std::shared_ptr<InstructRecords> m_records;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzzsupport::ScratchInstallation installation("instruct-translate");
    const std::filesystem::path file = installation / "Cfg" / "InstructToTranslate.json";
    fuzzsupport::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));

    // The listed texts, and some of the file's other texts as names a provider may offer.
    const Json::Value root = Veko::Utility::ReadJsonFile(fuzzsupport::WidePath(file), {});
    std::set<std::wstring> listed;
    std::set<std::wstring> names { L"Open", L"Close", L"" };
    const Json::Value& list = root.isObject() ? root[L"InstructsToTranslate"] : Json::Value::null;
    if (list.isArray()) {
        for (const Json::Value& element : list) {
            if (!element.isString()) continue;
            listed.insert(element.asString());
            names.insert(element.asString());
        }
    }
    if (root.isObject())
        for (auto member = root.begin(); member != root.end() && names.size() < 64; ++member) names.insert(member.name());

    Handle<Veko::Platform::InstructService> service(new Veko::Platform::InstructService);
    Handle<Provider> provider(new Provider(names));
    service->RegisterProvider(provider, { { L"AutoUpdate", L"true" } });
    for (const auto& name : names) {
        if (!service->HasInstruct(name)) std::abort();
        service->Execute(name, { { L"Stock", L"600000" } }, {});
        if ((provider->asJson.count(name) != 0) != (listed.count(name) != 0)) std::abort();
        if ((provider->asMap.count(name) != 0) == (listed.count(name) != 0)) std::abort();
    }
    return 0;
}
