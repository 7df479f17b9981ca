// One compiled indicator file: its directives and its program. Texts are GBK as the record
// holds them; `key` is the name folded to upper case, the catalogue's key.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Program.h"

namespace qrcalc {

struct Runnable;

struct IndicatorParam {
    std::string name;  // GBK, at most 15 bytes
    std::wstring key;  // upper case
    double defaultValue { 0 };
    double minValue { 0 };
    double maxValue { 0 };
    double step { 1 };
    int decimals { 0 };
    bool hidden { false };
};

struct Indicator {
    std::string name;  // GBK, at most 16 bytes
    std::wstring key;
    std::string title;  // GBK, at most 50 bytes
    std::string code;   // GBK, at most 8 bytes
    int group { 0 };
    int place { 1 };
    std::uint16_t flags { 0 };
    bool listed { true };
    std::vector<IndicatorParam> params;
    std::vector<double> refLines;
    std::vector<int> noPeriods;  // period codes it cannot be calculated on
    std::wstring help;
    Program program;
    // The program as the engines run it, made when the file is loaded.
    std::shared_ptr<const Runnable> runnable;
};

}  // namespace qrcalc
