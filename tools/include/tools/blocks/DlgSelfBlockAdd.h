// CDlgSelfBlockAdd (4003): asks for a custom block's name. OK takes the edit's text unless it is
// empty, is the renamed block's own name ("名称相同，请重新输入！"), or another custom block has
// it, in which case the first free "%s(%d)" from 2 on is offered. Without the quote data service
// OK keeps the initial name.
//
// Threads: the user-interface thread.
#pragma once

#include <string>

#include "platform/afx/afxdlgs.h"
#include "platform/windlg.h"

namespace zrtools {

class CDlgSelfBlockAdd : public CDialogEx {
public:
    static constexpr int TemplateId = 4003, NameEditId = 4002, HintId = 4004;
    static constexpr const wchar_t* NewCaption = L"新建板块";
    static constexpr const wchar_t* RenameCaption = L"重命名板块";

    explicit CDlgSelfBlockAdd(CWnd* parent = nullptr);
    static const platform::DialogTemplate& Template();

    void SetCaption(const std::wstring& caption) { m_caption = caption; }
    void SetBlockName(const std::wstring& name) { m_blockName = name; }
    const std::wstring& GetBlockName() const { return m_blockName; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::wstring m_caption { NewCaption };
    std::wstring m_blockName;
};

// The free name for `name` among the custom blocks: "%s(%d)" with the first n from 2 that no
// custom block carries.
std::wstring FreeBlockName(const std::wstring& name);

}  // namespace zrtools
