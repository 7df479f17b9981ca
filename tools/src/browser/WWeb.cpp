#include "tools/browser/WWeb.h"

namespace zrtools {

Json::Value CWWeb::Do(const Json::Value& input)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!input.isObject() || !input[L"Function"].isString() || !Made()) return {};
    const std::wstring function = input[L"Function"].asString();
    auto text = [&input](const wchar_t* member) {
        const Json::Value& value = input[member];
        return value.isString() ? value.asString() : std::wstring();
    };
    if (function == L"ChangeURL") m_dialog->ShowUrl(text(L"URL"));
    if (function == L"ChangeBlock") m_dialog->ChangeBlock(text(L"BlockID"));
    return {};
}

Veko::Kernel::ContentWindow* MakeWeb(const Veko::Interface::ContentWindowParams& params) { return new CWWeb(params); }

}  // namespace zrtools
