// What the screen and page managers share: the row's id in a list's item data, the naming
// dialog's answer, the user-behaviour counter, and the file dialogs of their exports and
// imports. User-interface thread only.
#pragma once

#include <string>

#include "frame/app/UsageEvents.h"

class CListCtrl;
class CWnd;

// The id a manager keeps in the row's item data.
int RowId(const CListCtrl& list, int row);
// Runs the naming dialog with the caption and the name; its "NewName" and "NewSpell" (each
// empty when missing), or false when the user did not confirm.
bool AskNewName(CWnd* parent, const wchar_t* caption, const std::wstring& name, std::wstring& newName,
                std::wstring& newSpell);

// Asks for a target in a save dialog with the filter (no read-only box, no question before a
// file is replaced), appends the extension unless the path ends in it exactly, and writes the
// source's JSON value there (null when it cannot be read). False when the user cancelled.
bool ExportJsonFile(CWnd* parent, const wchar_t* filter, const std::wstring& extension, const std::wstring& source);
// Asks for a file in an open dialog with the filter (no read-only box): true with its path and
// its name without folder when that name holds the extension (case-sensitive); after a box
// with `refusal` ("提示", information) when it does not; false too when the user cancelled.
bool ChooseImportFile(CWnd* parent, const wchar_t* filter, const std::wstring& extension, const wchar_t* refusal,
                      std::wstring& path, std::wstring& fileName);
