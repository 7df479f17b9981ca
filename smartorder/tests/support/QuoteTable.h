// The quote table as far as the plug-in reads it: one quote block and one item record for every
// stock, registered under the base quote data service's name.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>

#include "base_data_service.h"

namespace smartordertest {

class QuoteTable : public quotetest::NullBaseQuoteDataSvc {
public:
    std::int32_t CopyQuote(const Veko::STKPTR&, void* dst, std::uint32_t len) override
    {
        std::memcpy(dst, &block, std::min<std::size_t>(len, sizeof block));
        return 0;
    }
    std::shared_ptr<Veko::BaseItemData> GetItemData(const Veko::STKPTR&) override { return item; }

    Veko::DynItemData block;
    std::shared_ptr<Veko::BaseItemData> item { std::make_shared<Veko::BaseItemData>() };
};

}  // namespace smartordertest
