// The dialog templates of the drawing property dialog, its two pages and their editors.
#pragma once

namespace platform {
class DialogTemplate;
}

namespace Veko::LineKit {

// 3003 the dialog, 3004 the parameter editor, 3006 and 3007 the pages, 3201 the anchor editor;
// null for any other id.
const platform::DialogTemplate* PropertyDialogTemplate(int id);

}  // namespace Veko::LineKit
