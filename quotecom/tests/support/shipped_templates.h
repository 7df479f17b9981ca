// The packet template file the build stages, for tests that decode real templates.
#pragma once

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "quotecom/template_parser.h"

namespace quotetest {

inline std::wstring ShippedTemplateFile()
{
    const char* stage = std::getenv("VEKO_STAGE_DIR");
    const std::string dir = stage ? stage : ".";
    return std::wstring(dir.begin(), dir.end()) + L"/Cfg/vktransclnt.xml";
}

// The shipped templates in a store of the test's own, loaded once.
inline const Veko::QuoteCom::TemplateParser& ShippedTemplates()
{
    static Veko::QuoteCom::TemplateParser store;
    static const bool loaded = store.Load(ShippedTemplateFile());
    EXPECT_TRUE(loaded);
    return store;
}

}  // namespace quotetest
