/*
 * Gives a new MsgPumpCW on each call for that exact type name and an empty handle for any other,
 * so two calls make two independent hidden dialogs.
 */
#include "messages/MsgPumpProvider.h"

#include "messages/MsgPumpCW.h"

namespace zrcloud {

Veko::Utility::Handle<Veko::Interface::ContentWindowI> MsgPumpProvider::CreateContentWindow(
    const std::wstring& type, Veko::Interface::ContentWindowParams&)
{
    if (type != L"MsgPumpCW") return {};
    return Veko::Utility::Handle<Veko::Interface::ContentWindowI>(new MsgPumpCW());
}

std::shared_ptr<Veko::Interface::ContentWindowTypes> MsgPumpProvider::GetContentWindowTypes()
{
    return std::make_shared<Veko::Interface::ContentWindowTypes>();
}

}  // namespace zrcloud
