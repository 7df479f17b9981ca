// TrimSpaces: the trade-middleware configuration reader's trim of one NUL-terminated text, in
// place: leading blanks (32) go, then trailing blanks and line feeds (10). Tabs, carriage
// returns and blanks inside the text stay. Answers the same text; a null text stays null.
#pragma once

namespace Veko::Account {

char* TrimSpaces(char* text);

}  // namespace Veko::Account
