// Blank trimming of the text fields of stored records and of formatted values. Any thread; no
// state.
#pragma once

// Removes the blanks (0x20) at both ends of the NUL-terminated text in place and returns the
// index of the last character kept: -1 for a text left empty. Nothing before text[0] is read
// or written; a null text gives -1.
int TrimBlanks(char* text);
int TrimBlanks(wchar_t* text);
