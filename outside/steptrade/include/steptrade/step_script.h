// The trade-API stand-in's scripted mode, for tests only: a user whose address is "script:"
// sends nothing; it keeps what it was asked to send and answers what a test delivers.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Every request the user sent, in order, as one UTF-8 JSON array of [base, record...] arrays of
// texts; null for a user that is unknown or not scripted. The text stays valid on the calling
// thread until its next call.
const char* StepScript_Sent(int user);
// Queues an answer or push, a JSON array [header, record...], for the user's callback; 0 when
// queued, -1 for an unknown or unscripted user or a text that is no record set.
int StepScript_Deliver(int user, const char* json);
// Keeps an answer, as StepScript_Deliver takes it, for the user's next request: that send
// queues it and returns only once the callback has handled it, as a broker's answer may
// overtake its sender. Takes effect for a scripted user; 0 when kept, -1 as for Deliver.
int StepScript_AnswerNextSend(int user, const char* json);

#ifdef __cplusplus
}
#endif
