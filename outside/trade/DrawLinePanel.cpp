/*
 * Forwards one chart instruction to another through the platform's instruction service. A JSON
 * request is flattened to texts and then takes the same path as a request that arrives as texts.
 * The registration object owns the provider's entry in the service: Register makes it, moves hand
 * it on, and the destructor takes it back.
 */
#include "DrawLinePanel.h"

#include <string>
#include <utility>

#include "sdk/component/ServiceGetter.h"

namespace Veko::TradeStandIn {

namespace {

// Whole numbers become decimal text, so 66052 gives "66052" and -5 gives "-5". Members of other
// types are left out, and parameters that are no object give an empty map.
Interface::InstructParams DrawLinePanelTexts(const Json::Value& params)
{
    Interface::InstructParams texts;
    if (!params.isObject()) return texts;
    for (const std::wstring& key : params.getMemberNames()) {
        const Json::Value& value = params[key];
        // Unsigned is tried first because a value above the signed 64-bit range does not fit
        // asInt64; a negative one fails isUInt64 and takes the signed branch.
        if (value.isString())
            texts[key] = value.asString();
        else if (value.isIntegral())
            texts[key] = value.isUInt64() ? std::to_wstring(value.asUInt64()) : std::to_wstring(value.asInt64());
    }
    return texts;
}

}  // namespace

DrawLinePanelProvider::DrawLinePanelProvider(Instructions instructions) : m_instructions(std::move(instructions))
{
    if (!m_instructions)
        m_instructions = [] { return Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">(); };
}

std::shared_ptr<Interface::InstructRecords> DrawLinePanelProvider::GetInstructs(const Interface::InstructParams&)
{
    return std::make_shared<Interface::InstructRecords>(Interface::InstructRecords {
        { { L"Instruct", ShowDrawLineOrderPanelInstruct }, { L"Name", L"画线下单" }, { L"Description", L"" },
          { L"Searchable", L"0" } } });
}

void DrawLinePanelProvider::ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value&)
{
    Execute(name, DrawLinePanelTexts(params), {});
}

Json::Value DrawLinePanelProvider::Execute(const std::wstring& name, const Interface::InstructParams& params,
                                           const Interface::InstructParams&)
{
    if (name != ShowDrawLineOrderPanelInstruct) return {};
    // The chart's window goes on as it came; the dialog reads the contract from the active chart.
    if (const auto instructions = m_instructions()) instructions->Execute(DrawOrderInstruct, params, {});
    return {};
}

DrawLinePanelRegistration DrawLinePanelRegistration::Register()
{
    DrawLinePanelRegistration made;
    made.m_instructions = Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">();
    // Without the service the result holds no provider, so the destructor has nothing to undo.
    if (!made.m_instructions) return made;
    made.m_provider = Utility::Handle<DrawLinePanelProvider>(new DrawLinePanelProvider());
    made.m_instructions->RegisterProvider(made.m_provider, { { L"AutoUpdate", L"true" } });
    return made;
}

DrawLinePanelRegistration::DrawLinePanelRegistration(DrawLinePanelRegistration&& other) noexcept
    : m_instructions(std::move(other.m_instructions)), m_provider(std::move(other.m_provider))
{
}

DrawLinePanelRegistration& DrawLinePanelRegistration::operator=(DrawLinePanelRegistration&& other) noexcept
{
    // Unregister would empty the very handles about to be moved.
    if (this == &other) return *this;
    // The provider held so far must leave the service before its handle is overwritten, or nothing
    // could unregister it later.
    Unregister();
    m_instructions = std::move(other.m_instructions);
    m_provider = std::move(other.m_provider);
    return *this;
}

DrawLinePanelRegistration::~DrawLinePanelRegistration() { Unregister(); }

void DrawLinePanelRegistration::Unregister()
{
    // Dropped from the index at once: the library may be unloaded before the next reload.
    if (m_instructions && m_provider) m_instructions->UnregisterProvider(m_provider, { { L"AutoUpdate", L"true" } });
    // Both handles are emptied, so a second call does nothing.
    m_provider = {};
    m_instructions = {};
}

}  // namespace Veko::TradeStandIn
