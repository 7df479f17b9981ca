// The plug-ins' exported functions: C names, visible from the hidden library.
#pragma once

#define STRATEGY_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
