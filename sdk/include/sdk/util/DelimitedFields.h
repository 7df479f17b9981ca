// The fields of a text separated by one character.
#pragma once

// Copies field `field` (1-based) into `buffer`, at most capacity - 1 characters and terminated;
// an empty text when the text has too few fields. A capacity of 0 writes nothing. A null text
// reads as empty.
void GetDelimitedField(const wchar_t* text, wchar_t* buffer, int capacity, int field, wchar_t separator);

// 0 for an empty text; else the separators, not counting one at the first position, plus 1
// unless the text ends with the separator. So ",a,b" counts 2 while its field 1 is empty.
int CountDelimitedFields(const wchar_t* text, wchar_t separator);
