// What an SMTP server says, read without the connection: a reply is one or more lines
// "ddd-text" closed by a line whose fourth character is not "-" ("ddd text", or a line shorter
// than four characters). Pure functions over the bytes received.
#pragma once

#include <string>

// Moves the first whole reply of `pending` into `reply`, its lines' ends included; false, and
// both left as they were, while the closing line has not arrived.
bool TakeSmtpReply(std::string& pending, std::string& reply);
// The reply's three-digit code; 0 when it does not start with three digits.
int SmtpReplyCode(const std::string& reply);
// Whether an EHLO reply offers STARTTLS on one of its lines (any case).
bool SmtpOffersStartTls(const std::string& reply);
