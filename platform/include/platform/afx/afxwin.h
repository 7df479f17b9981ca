// The framework's classes in one include: values, objects, message maps, windows,
// drawing, application objects and module state, menus, controls and dialogs.
#pragma once

#include "platform/afx/afxstr.h"
#include "platform/afx/afxtypes.h"
#include "platform/afx/afxobj.h"
#include "platform/afx/afxcmd.h"
#include "platform/afx/afxmsg.h"
#include "platform/afx/afxgdi.h"
#include "platform/afx/afxpalette.h"
#include "platform/afx/afxwnd.h"
#include "platform/afx/afxres.h"
#include "platform/afx/afxapp.h"
#include "platform/afx/afxmenu.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxcmn.h"
#include "platform/afx/afxtooltip.h"
#include "platform/afx/afxdlgs.h"
