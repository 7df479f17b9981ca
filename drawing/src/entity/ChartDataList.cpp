// Boost.Python comes first (a drawing's script error is caught here), so this file compiles
// alone, outside the batches.
#include <boost/python.hpp>

#include "drawing/entity/ChartDataList.h"

#include <cstdio>
#include <exception>

#include "drawing/entity/EntGeneral.h"
#include "platform/codec.h"
#include "sdk/json/json_helpers.h"
#include "vekopython/PyErrors.h"

namespace Veko::LineKit {

// The index counts in the iteration order of m_drawings, so adding or removing a drawing can shift
// it. The range check matters because std::next past the end is undefined.
std::shared_ptr<EntityI> ChartDataList::GetAt(unsigned index) const
{
    if (index >= m_drawings.size()) return nullptr;
    return std::next(m_drawings.begin(), index)->second.drawing;
}

std::shared_ptr<EntityI> ChartDataList::Find(const std::wstring& identity) const
{
    const auto found = m_drawings.find(identity);
    return found == m_drawings.end() ? nullptr : found->second.drawing;
}

// The key is the identity at this moment, so it has to be set beforehand. A second drawing with
// the same identity replaces the first, and null is ignored. The EntityBase pointer is looked up
// once here and stays null for other kinds of drawing.
void ChartDataList::Add(const std::shared_ptr<EntityI>& drawing)
{
    if (drawing) m_drawings[drawing->GetIdentity()] = Entry { drawing, dynamic_cast<EntityBase*>(drawing.get()) };
}

void ChartDataList::Remove(const std::wstring& identity)
{
    m_drawings.erase(identity);
}

void ChartDataList::SetAllHidden(bool hidden)
{
    for (const auto& [identity, entry] : m_drawings)
        if (entry.base) entry.base->SetStateBits(EntityHidden, hidden);
}

// Entries without an EntityBase have no state bits and count as visible, which is also why
// SetAllHidden skips them.
bool ChartDataList::Entry::Hidden() const
{
    return base && base->HasState(EntityHidden);
}

// Returns whether the list holds any drawings, even if all are hidden or failed.
bool ChartDataList::DrawAll(const Transform& transform, const std::shared_ptr<CanvasI>& canvas)
{
    for (const auto& [identity, entry] : m_drawings) {
        if (entry.Hidden()) continue;
        if (entry.base) {
            entry.base->SetListWord(m_listWord);
            entry.base->SetPrecision(m_record.Precision);
        }
        // The handler sits inside the loop so that one failing drawing does not keep the rest from
        // being drawn.
        try {
            entry.drawing->Draw(transform, canvas, 0);
        } catch (const boost::python::error_already_set&) {
            Python::ReportPythonError();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "LineKit: drawing %s failed: %s\n", platform::WideToUtf8(identity).c_str(), error.what());
        }
    }
    return !m_drawings.empty();
}

// The first hit in iteration order wins, not the nearest. On a miss the drawing argument is
// unchanged, but anchor may have been written. Exceptions are not caught here; OperatorBase::HitAt
// guards its call.
int ChartDataList::HitTestAll(const Transform& transform, const gePoint& point, std::shared_ptr<EntityI>& drawing,
                              int& anchor)
{
    for (const auto& [identity, entry] : m_drawings) {
        if (entry.Hidden()) continue;
        const int hit = entry.drawing->HitTest(transform, point, anchor);
        if (hit != 0) {
            drawing = entry.drawing;
            return hit;
        }
    }
    return 0;
}

bool ChartDataList::LoadFromJson(const Json::Value& records, const std::wstring& chartKey)
{
    // Old drawings go first, so records that are not an array leave an empty list and still count
    // as loaded.
    m_drawings.clear();
    if (!records.isArray()) return true;
    for (Json::ArrayIndex i = 0; i < records.size(); ++i) {
        const Json::Value& record = records[i];
        const Json::Value& type = JsonGetMember(record, L"Type");
        if (!type.isString()) continue;
        auto drawing = std::make_shared<EntGeneral>();
        const Json::Value& identity = JsonGetMember(record, L"Identity");
        if (identity.isString()) drawing->SetIdentity(identity.asString());
        drawing->SetType(type.asString());
        drawing->FromJson(record);
        // Set after FromJson so that the key of the chart being loaded has the last word.
        drawing->SetOwnerChart(chartKey);
        Add(drawing);
    }
    return true;
}

}  // namespace Veko::LineKit
