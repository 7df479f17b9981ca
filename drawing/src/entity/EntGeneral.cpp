#include "drawing/entity/EntGeneral.h"

#include "drawing/entity/EntityImplBase.h"
#include "drawing/entity/ParameterSet.h"
#include "drawing/manager/LineKitMgr.h"
#include "drawing/store/LineKitDbMgr.h"
#include "sdk/json/json_helpers.h"
#include "vekopython/Gil.h"

namespace Veko::LineKit {

std::wstring EntGeneral::MakeIdentity(const std::wstring& type)
{
    int& next = LineKitDbMgr::NextId();
    const LineKitMgr* const manager = LineKitMgr::PeekInstance();
    std::wstring identity = type + L"_" + std::to_wstring(++next);
    while (manager && manager->IsIdentityTaken(identity)) identity = type + L"_" + std::to_wstring(++next);
    return identity;
}

EntGeneral::EntGeneral(const std::wstring& type)
{
    m_type = type;
    m_identity = MakeIdentity(type);
    CreateImpl();
    m_name = m_identity;
}

EntGeneral::~EntGeneral()
{
    // A script's implementation goes with the interpreter's lock held.
    Python::GilGuard gil;
    m_base = nullptr;
    m_impl.reset();
}

std::shared_ptr<EntityImplI> EntGeneral::CreateImpl()
{
    Python::GilGuard gil;
    const LineKitMgr* const manager = LineKitMgr::PeekInstance();
    m_impl = manager ? manager->CreateEntityImpl(m_type) : nullptr;
    m_base = dynamic_cast<EntityImplBase*>(m_impl.get());
    if (EntityImplBase* const base = BaseImpl()) {
        base->SetOwnerEntity(this);
        std::static_pointer_cast<ParameterSet>(base->GetParameterSet())->SetOwner(base);
    }
    if (m_impl) m_impl->InitParameters();
    return m_impl;
}

void EntGeneral::SetType(const std::wstring& type)
{
    m_type = type;
    CreateImpl();
    m_name = m_identity;
}

Json::Value EntGeneral::ToJson()
{
    Json::Value record(Json::objectValue);
    record[L"Type"] = m_type;
    record[L"Identity"] = m_identity;
    record[L"Name"] = m_name;
    record[L"State"] = Json::Value(static_cast<Json::UInt>(m_state & ~EntitySelected));
    if (m_impl) record[L"EntImpl"] = m_impl->ToJson();
    return record;
}

bool EntGeneral::FromJson(const Json::Value& record)
{
    const auto text = [&record](const wchar_t* name, std::wstring& field) {
        const Json::Value& value = JsonGetMember(record, name);
        if (value.isString()) field = value.asString();
    };
    text(L"Type", m_type);
    text(L"Identity", m_identity);
    text(L"Name", m_name);
    const Json::Value& state = JsonGetMember(record, L"State");
    if (state.isInt()) m_state = state.asInt();
    else if (state.isUInt()) m_state = static_cast<int>(state.asUInt());
    const Json::Value& impl = JsonGetMember(record, L"EntImpl");
    if (m_impl && impl.isObject()) m_impl->FromJson(impl);
    return true;
}

void EntGeneral::ModifyAnchor(const Transform& transform, unsigned index, const gePoint& point)
{
    if (m_impl) m_impl->OnModifyAnchor(transform, index, point);
}

void EntGeneral::Draw(const Transform& transform, const std::shared_ptr<CanvasI>& canvas, int anchorMode)
{
    if (!m_impl) return;
    m_impl->Draw(transform, canvas, anchorMode);
    if (EntityImplBase* const base = BaseImpl()) base->DrawAllAnchor(transform, canvas, anchorMode);
}

int EntGeneral::HitTest(const Transform& transform, const gePoint& point, int& anchor)
{
    if (!m_impl) return 0;
    EntityImplBase* const base = BaseImpl();
    if (base) base->BeginHitPass();
    int result = 0;
    const int hit = m_impl->HitTestOnAnchor(transform, point);
    if (hit >= 0) {
        anchor = hit;
        result = 1;
    } else if (m_impl->HitTestOnEntity(transform, point)) {
        result = 2;
    }
    if (base) base->EndHitPass();
    return result;
}

void EntGeneral::Move(const Transform& transform, double dx, double dy)
{
    if (m_impl) m_impl->Move(transform, dx, dy);
}

void EntGeneral::LeftDblDown()
{
    if (m_impl) m_impl->LeftDblDown();
}

unsigned EntGeneral::OnAllAnchorsSet()
{
    return m_impl ? m_impl->OnAllAnchorsSet() : 0;
}

std::shared_ptr<EntityI> EntGeneral::Clone()
{
    auto copy = std::make_shared<EntGeneral>(m_type);
    copy->m_state = m_state;
    if (EntityImplBase* const source = BaseImpl())
        if (copy->m_impl) copy->m_impl->CopyFrom(*source);
    return copy;
}

unsigned EntGeneral::GetAnchorCount() const
{
    const EntityImplBase* const base = BaseImpl();
    return base ? base->GetAnchorCounter() : 0;
}

Interface::UsrPoint EntGeneral::GetAnchorAt(unsigned index) const
{
    const EntityImplBase* const base = BaseImpl();
    if (!base || index >= base->GetAnchors().size()) return Interface::UsrPoint();
    return base->GetAnchors()[index].user;
}

void EntGeneral::ApplyPenStyle(unsigned color, int width, int style)
{
    if (EntityImplBase* const base = BaseImpl()) base->GetParameterSet()->SetAllPens(color, width, style);
}

}  // namespace Veko::LineKit
