// Test access to the reader's error list.
#pragma once

#include <string>
#include <vector>

#include "sdk/json/reader.h"

namespace Json {

struct ReaderTestAccess {
    static std::vector<std::wstring> messages(const Reader& reader)
    {
        std::vector<std::wstring> out;
        for (const auto& e : reader.m_errors) out.push_back(e.message);
        return out;
    }
};

}  // namespace Json
