// The coordinate transform a chart pane hands to its drawing view: the drawing area's size, the
// visible bars with their spacing and width, the value range and scale, and the series library
// whose time axis and bars map bar positions to date-times. The owner sets the fields and calls
// SetRange and RecalcScale; the drawing tools convert through the interface. Every conversion
// tolerates points far outside the chart and an empty or missing library.
//
// User-interface thread only; the Python answers need the interpreter's lock.
#pragma once

#include <string>
#include <vector>

#include "charts/layers/SubStockItem.h"
#include "sdk/component/CoordTransI.h"
#include "sdk/json/value.h"
#include "sdk/quote/DataKey.h"

class DataLibI;

class CoordTransBase : public Veko::LineKit::CoordTransI {
public:
    // Does nothing when all four are unchanged; a count of 0 is taken as 1.
    virtual void SetRange(int first, int count, double minimum, double maximum);
    // After the size or the scale type changed.
    void RecalcScale();

    // Members, in this order.
    int m_scaleType { 1 };
    bool m_inverted { false };
    unsigned m_width { 10 };
    unsigned m_height { 10 };
    int m_firstBar { 0 };
    int m_barCount { 0 };
    double m_minimum { 0 };
    double m_maximum { 1 };
    double m_spacing { 0 };
    double m_barWidth { 0 };
    double m_valueScale { 10 };
    unsigned char m_magnet { 1 };

protected:
    bool IsLog() const { return m_scaleType == 2; }
};

class CCoordTrans : public CoordTransBase {
public:
    void GetDimension(unsigned& width, unsigned& height) override;
    void Cvs2Scs(const Veko::LineKit::gePoint& in, Veko::LineKit::gePoint& out) override;
    void Scs2Cvs(const Veko::LineKit::gePoint& in, Veko::LineKit::gePoint& out) override;
    void Bar2Cvs(const Veko::LineKit::gePoint& in, Veko::LineKit::gePoint& out) override;
    void Cvs2Bar(const Veko::LineKit::gePoint& in, Veko::LineKit::gePoint& out) override;
    void Scs2Bar(const Veko::LineKit::gePoint& in, Veko::LineKit::gePoint& out) override;
    void Bar2Scs(const Veko::LineKit::gePoint& in, Veko::LineKit::gePoint& out) override;
    void Bar2Ucs(const Veko::LineKit::gePoint& in, Veko::Interface::UsrPoint& out) override;
    void Ucs2Bar(const Veko::Interface::UsrPoint& in, Veko::LineKit::gePoint& out) override;
    Veko::LineKit::gePoint Bar2CvsEx(const Veko::LineKit::gePoint& in) override;
    Veko::Utility::VirDate GetNearDateTime(const Veko::Utility::VirDate& in) override;
    PyObject* GetHisData(int index) override;
    PyObject* GetMiniMaxa(int first, int last) override;
    void EnableMagnetic(unsigned char on) override { m_magnet = on; }
    void Ucs2NearBar(const Veko::Interface::UsrPoint& in, Veko::LineKit::gePoint& out) override;

    // What the Python answers are made of: null when there is nothing to answer.
    Json::Value HisDataJson(int index);
    Json::Value MiniMaxaJson(int first, int last);

    DataLibI* m_lib { nullptr };
    std::vector<SubStockItem> m_items;
    Veko::DataKey m_dataKey;

private:
    // The last visible axis index (min(first + count, axis size - 1)); -1 without entries.
    int LastIndex(const std::vector<Veko::Utility::VirDate>& axis) const;
    bool IsDayCycle() const;
    // -1, 0 or 1; only the date for day cycles.
    int Compare(const Veko::Utility::VirDate& a, const Veko::Utility::VirDate& b) const;
    double ValueAt(int bar, double canvasY, const std::vector<Veko::Utility::VirDate>& axis);
    double CanvasOf(double value) const;
    double PlainValue(double canvasY) const;
};

// JSON to Python: null None, bool, integers int, reals float, strings str, arrays lists and
// objects dictionaries with str keys. A new reference; the caller holds the interpreter's lock.
PyObject* JsonToPython(const Json::Value& value);
