#include "service/CloudService.h"

// The bindings, addresses and header sets of the cloud service come with its endpoints; until
// then every look-up answers empty and nothing is sent.

namespace Veko::Service {

Json::Value CloudService::BindTradeAccount(const Json::Value&) { return {}; }
bool CloudService::RemoveBinding(const std::wstring&) { return false; }
void CloudService::UpdateBindingList(const Json::Value&) {}
bool CloudService::ModifyBinding(const Json::Value&, std::uint32_t) { return false; }
std::wstring CloudService::FindBindingID(const std::wstring&, const std::wstring&, const std::wstring&) { return {}; }
std::wstring CloudService::GetBindingIDOfAccount(const Json::Value&) { return {}; }
std::wstring CloudService::GetBindingIDOfAccount2(const Json::Value&) { return {}; }
std::map<std::wstring, Json::Value> CloudService::GetBindings() { return {}; }
Json::Value CloudService::GetBinding(const std::wstring&) { return {}; }
Json::Value CloudService::AddJsonHeaders(const std::wstring&) { return Json::Value(Json::objectValue); }
std::wstring CloudService::MakeRequestURL(const std::wstring& baseUrl, const std::wstring&, const Json::Value&)
{
    return baseUrl;
}

}  // namespace Veko::Service
