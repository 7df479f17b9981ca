// The time-sharing chart's settings: the members of "行情配置" in the working option tree,
// where the settings dialog and the chart's own commands store them (the option service's
// typed reads look at the tree's top level instead). Internal to charts/trend/. Any thread.
#pragma once

#include "sdk/json/value.h"

// A copy of the section; null without the option service or the section.
Json::Value TrendQuoteSettings();
