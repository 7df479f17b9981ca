// How the chart library's owner-drawn menus take the keyboard: while one is open, key messages
// reach its own window only (the focus being elsewhere, they are held back), and Escape closes
// it. User-interface thread only.
#pragma once

struct MSG;

// Sets this library's menu keyboard policy; again is harmless.
void InstallChartMenuKeyboard();
// The key filter of the chart library's menus: Escape pressed closes the menu.
bool ChartMenuClosesOnKey(const MSG* message);
