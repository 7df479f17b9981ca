#include "manage/instruct/InstructRecordTable.h"

namespace zrmanage {

std::shared_ptr<Veko::Interface::InstructRecords> MakeInstructRecords(std::span<const InstructRecordText> table)
{
    auto records = std::make_shared<Veko::Interface::InstructRecords>();
    for (const InstructRecordText& record : table) {
        records->push_back({ { L"Instruct", record.instruct },
                             { L"Name", record.name },
                             { L"Searchable", record.searchable ? L"true" : L"false" },
                             { L"Description", record.description } });
    }
    return records;
}

}  // namespace zrmanage
