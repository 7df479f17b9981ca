// Blank trimming of the 8-bit text fields of stored records. Any thread; no state.
#pragma once

// Removes the blanks (0x20) at both ends of the NUL-terminated text in place and returns the
// index of the last character kept: -1 for a text left empty. Nothing before text[0] is read
// or written; a null text gives -1.
int TrimBlanks(char* text);
