// A test's own trade-line manager lent to a chart part that owns its manager: the one the part
// made is deleted, the test's is put in its place, and taken back (the part left with none)
// before the test's manager goes.
#pragma once

namespace chartstest {

template <class Part, class Lines>
class TradeLinesOnLoan {
public:
    TradeLinesOnLoan(Part& part, Lines& lines) : m_part(part)
    {
        delete m_part.m_tradeLines;
        m_part.m_tradeLines = &lines;
    }
    ~TradeLinesOnLoan() { m_part.m_tradeLines = nullptr; }
    TradeLinesOnLoan(const TradeLinesOnLoan&) = delete;
    TradeLinesOnLoan& operator=(const TradeLinesOnLoan&) = delete;

private:
    Part& m_part;
};

}  // namespace chartstest
