// StepApiCallback: the one answer callback of the process, registered with every trade-API
// library by CStepApiWrap. It hands the answer to the entity-account manager's
// StepResponseSinkI and returns its result; -1 while the universal flag is set, when the
// manager is missing or is not a sink, or when the sink raised.
//
// Threads: any thread the library chooses, several at once; it takes no lock of its own.
#pragma once

extern "C" int StepApiCallback(int user, int response);
