// A 6019 answer of orders as the trade simulator writes one, for the benchmarks of its readers:
// the header, then `records` records of `fields` numbered fields (100, 101, ...) holding
// number texts, some with two decimals.
#pragma once

#include <string>

inline std::string StepOrdersAnswer(int records, int fields)
{
    const std::string count = std::to_string(records);
    std::string json = R"([{"1":"0","2":"","3":"6019","5":"7","6":")" + count + R"(","7":")" + count + R"("})";
    for (int r = 0; r < records; ++r) {
        json += ",{";
        for (int f = 0; f < fields; ++f) {
            if (f) json += ',';
            json += "\"" + std::to_string(100 + f) + "\":\"" + std::to_string(r * 31 + f) + (f % 3 ? ".50" : "") + "\"";
        }
        json += "}";
    }
    return json + "]";
}
