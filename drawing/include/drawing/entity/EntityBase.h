// EntityBase: what every drawing carries besides its geometry: the list word and the chart's
// precision (both set by the drawing list before each pass, never stored), the state bits, the
// identity, the type name, the display name and the chart key of the list that holds it.
// User-interface thread only.
#pragma once

#include <string>

#include "drawing/engine/EntityI.h"

namespace Veko::LineKit {

class EntityBase : public EntityI {
public:
    std::wstring GetIdentity() override { return m_identity; }
    std::wstring GetType() override { return m_type; }
    void SetType(const std::wstring& type) override { m_type = type; }
    void SetIdentity(const std::wstring& identity) override { m_identity = identity; }
    void SetName(const std::wstring& name) override { m_name = name; }
    std::wstring GetName() override { return m_name; }
    void SetOwnerChart(const std::wstring& chartKey) override { m_ownerChart = chartKey; }
    std::wstring GetOwnerChart() override { return m_ownerChart; }

    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    // Sets or clears the bits.
    void SetStateBits(int bits, bool on) { m_state = on ? (m_state | bits) : (m_state & ~bits); }
    bool HasState(int bits) const { return (m_state & bits) != 0; }
    void SetListWord(int word) { m_listWord = word; }
    int GetListWord() const { return m_listWord; }
    void SetPrecision(int precision) { m_precision = precision; }
    int GetPrecision() const { return m_precision; }

protected:
    int m_listWord { 0 };
    int m_precision { -1 };
    int m_state { 0 };
    std::wstring m_identity { L"0" };
    std::wstring m_type { L"dumy" };
    std::wstring m_name;
    std::wstring m_ownerChart;
};

}  // namespace Veko::LineKit
