// What the control library exports to the libraries that link it.
#pragma once

#define ZRCTRLS_API __attribute__((visibility("default")))
