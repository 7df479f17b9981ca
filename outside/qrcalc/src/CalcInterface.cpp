/*
 * Forwards the public calculation interface to the process-wide catalogue, the dialogs and a
 * session owned by each CalcInterface object. Catalogue and dialog calls need no session, whereas
 * Calc and UpdateCalc give 0 until InputData has created one. Calls into those parts are wrapped
 * so that an exception ends as a neutral result (0, null, -1 or "use the default") instead of
 * crossing into the caller. Output objects are allocated and freed here too, so that new[] and
 * delete[] stay paired.
 */
#include "qrcalc/CalcInterface.h"

#include <algorithm>

#include "Catalogue.h"
#include "FormulaDialogs.h"
#include "Session.h"
#include "platform/codec.h"

using qrcalc::ProcessCatalogue;

namespace {

// A folder as the caller gives it (ANSI code page, either separator), opened by its UTF-8 name.
std::string FolderPath(const char* ansi)
{
    if (!ansi) return {};
    // Separators are replaced after widening because in double-byte code pages such as GBK the
    // second byte of a character can be 0x5C, the code of a backslash. Replacing in the raw bytes
    // would break such characters.
    std::wstring wide = platform::AnsiToWide(ansi);
    std::replace(wide.begin(), wide.end(), L'\\', L'/');
    return platform::WideToUtf8(wide);
}

// Frees an array made with new[]; length must be its true element count, as each element is
// released before the array goes.
void ReleaseColumn(CalcParam* values, std::size_t length)
{
    if (!values) return;
    for (std::size_t i = 0; i < length; ++i) CalcParamRelease(values[i]);
    delete[] values;
}

}  // namespace

_outputdata::~_outputdata() { ClearValues(); }

// The pointers and lengths are reset together, so a second call, or the destructor after an
// explicit call, finds null columns and does not free them twice.
void _outputdata::ClearValues()
{
    ReleaseColumn(values, count);
    ReleaseColumn(further, furtherLength);
    values = nullptr;
    further = nullptr;
    count = 0;
    furtherLength = 0;
    CalcParamRelease(attr1);
    CalcParamRelease(attr2);
}

CalcInterface::CalcInterface() = default;

CalcInterface::~CalcInterface() { delete m_session; }

int CalcInterface::Init(int maxRecords, const char* systemFolder, const char* userFolder, int reserved, unsigned long mode)
{
    try {
        qrcalc::CatalogueSettings settings;
        settings.maxRecords = maxRecords;
        settings.systemFolder = FolderPath(systemFolder);
        settings.userFolder = FolderPath(userFolder);
        settings.reserved = reserved;
        settings.mode = mode;
        ProcessCatalogue().Init(settings);
        return 1;
    } catch (...) {
        return 0;
    }
}

int CalcInterface::GetIndexCount()
{
    try {
        return ProcessCatalogue().GetIndexCount();
    } catch (...) {
        return 0;
    }
}

const tag_INDEXINFO* CalcInterface::GetIndexInfo(int number)
{
    try {
        return ProcessCatalogue().GetIndexInfo(number);
    } catch (...) {
        return nullptr;
    }
}

// The name is taken as GBK here, unlike the folders of Init, which use the ANSI code page.
const tag_INDEXINFO* CalcInterface::GetIndexInfo(const char* name)
{
    if (!name) return nullptr;
    try {
        return ProcessCatalogue().GetIndexInfo(platform::GbkToWide(name));
    } catch (...) {
        return nullptr;
    }
}

int CalcInterface::GetGroupNum(short kind)
{
    try {
        return ProcessCatalogue().GetGroupNum(kind);
    } catch (...) {
        return 0;
    }
}

int CalcInterface::GetGroupID(short kind, int position)
{
    try {
        return ProcessCatalogue().GetGroupID(kind, position);
    } catch (...) {
        // Position 0 is a valid group id, so failure has to be -1 here rather than 0.
        return -1;
    }
}

const char* CalcInterface::GetGroupName(short kind, int group)
{
    try {
        return ProcessCatalogue().GetGroupName(kind, group);
    } catch (...) {
        return nullptr;
    }
}

tag_PARAMPERIOD CalcInterface::GetParamPeriod(std::uint32_t table, int param, int periodCode)
{
    try {
        return ProcessCatalogue().GetParamPeriod(table, param, periodCode);
    } catch (...) {
        // The first member set to 1 tells the caller to use the parameter's default; the 0.0
        // beside it is a filler.
        return { 1, 0.0 };
    }
}

// Allocates the full array of CalcMaxOutputs elements, or gives null when memory runs out. It must
// go back through DestroyOutObject, which uses the matching delete[].
_outputdata* CalcInterface::CreateOutObject() { return new (std::nothrow) _outputdata[CalcMaxOutputs]; }

void CalcInterface::DestroyOutObject(_outputdata** outputs)
{
    if (!outputs) return;
    delete[] *outputs;
    *outputs = nullptr;
}

int CalcInterface::PopupManageDlg()
{
    try {
        return qrcalc::dialogs::RunManageDialog();
    } catch (...) {
        return 0;
    }
}

int CalcInterface::PopupEditDlg(int id)
{
    try {
        return qrcalc::dialogs::RunEditDialog(id);
    } catch (...) {
        return 0;
    }
}

int CalcInterface::PopupHelpDlg(int id)
{
    try {
        return qrcalc::dialogs::RunHelpDialog(id);
    } catch (...) {
        return 0;
    }
}

int CalcInterface::PopupParamDlg(int id, unsigned short periodCode)
{
    try {
        return qrcalc::dialogs::RunParamDialog(id, periodCode);
    } catch (...) {
        return 0;
    }
}

int CalcInterface::InputData(unsigned short marketId, const char* code, unsigned int, unsigned short period, void* feeder,
                             int, int, HisBar* bars, int barCount, std::uint32_t)
{
    try {
        // Made on the first input and kept for later ones, so the session's state carries over
        // between calls.
        if (!m_session) m_session = new qrcalc::Session;
        return m_session->InputData(marketId, code, period, feeder, bars, barCount);
    } catch (...) {
        return 0;
    }
}

int CalcInterface::Calc(int indexId, _outputdata* outputs)
{
    try {
        return m_session ? m_session->Calc(indexId, outputs, false) : 0;
    } catch (...) {
        return 0;
    }
}

// Differs from Calc in the last argument alone, which tells the session that this is an update.
int CalcInterface::UpdateCalc(int indexId, _outputdata* outputs)
{
    try {
        return m_session ? m_session->Calc(indexId, outputs, true) : 0;
    } catch (...) {
        return 0;
    }
}
