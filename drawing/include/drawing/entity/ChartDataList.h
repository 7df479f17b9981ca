// ChartDataList: the drawings of one chart key, ordered by identity, with the chart's page record.
// The manager holds one per key and shares it with the chart views of that key. Hidden drawings
// are listed but neither drawn nor hit; where drawings overlap, the identity that sorts first is
// hit. User-interface thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "drawing/engine/EntityI.h"
#include "sdk/component/ChartViewI.h"

namespace Veko::LineKit {

class CanvasI;
class EntityBase;

class ChartDataList {
public:
    using Transform = EntityI::Transform;

    void SetStockRecord(const StockRecord& record) { m_record = record; }
    const StockRecord& GetStockRecord() const { return m_record; }
    void SetListWord(int word) { m_listWord = word; }

    unsigned GetCount() const { return static_cast<unsigned>(m_drawings.size()); }
    // Empty past the last.
    std::shared_ptr<EntityI> GetAt(unsigned index) const;
    std::shared_ptr<EntityI> Find(const std::wstring& identity) const;
    // Replaces a drawing of the same identity.
    void Add(const std::shared_ptr<EntityI>& drawing);
    void Remove(const std::wstring& identity);
    void Clear() { m_drawings.clear(); }
    void SetAllHidden(bool hidden);

    // Each visible drawing in mode 0; a drawing that fails (its script raised) is reported and
    // the rest are drawn. True when the list holds a drawing.
    bool DrawAll(const Transform& transform, const std::shared_ptr<CanvasI>& canvas);
    // 1 (an anchor, its index set) or 2 (the body) with the drawing hit first; 0 for none.
    int HitTestAll(const Transform& transform, const gePoint& point, std::shared_ptr<EntityI>& drawing, int& anchor);
    // Empties the list, then one drawing per object element with a text "Type", its chart key
    // set. Always true.
    bool LoadFromJson(const Json::Value& records, const std::wstring& chartKey);

private:
    // The drawing, and its state's holder when it has one (found once, not at every pass).
    struct Entry {
        std::shared_ptr<EntityI> drawing;
        EntityBase* base { nullptr };
        bool Hidden() const;
    };

    int m_listWord { 0 };
    std::map<std::wstring, Entry> m_drawings;
    StockRecord m_record;
};

}  // namespace Veko::LineKit
