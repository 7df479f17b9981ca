// "Veko.Platform.Service.Database": named memory databases, which live as long as the process,
// and storage databases, kept in files under the user's data folder. Opening a name that is
// open gives the same database; an empty handle means "none". Any thread may call.
//
// Every change of a unit is announced on the normal message centre as 10000002 with
// {"DBType", "DBName", "UnitName"}; the service writes changed storage units on that message.
// Each open database is also registered in the container under its object ID (IDObjI), as a
// message filter (MsgFilterI) that lets through the announcements of its own name.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/component/DatabaseI.h"
#include "sdk/component/ServiceInterface.h"

namespace Veko::Interface {

inline constexpr std::uint32_t MsgDataUnitChanged = 10000002;

// The slot order is shared by every library: never reorder.
class DatabaseServiceI : public virtual ServiceInterfaceI {
public:
    // The options are not read.
    virtual Utility::Handle<DatabaseI> OpenMemDB(const std::wstring& name, const Json::Value& options = Json::Value()) = 0;
    // Handles that callers keep stay usable. The second argument is not read.
    virtual void CloseMemDB(const std::wstring& name, const Json::Value& unused = Json::Value()) = 0;
    // OpenMemDB, then the database's OpenUnit with null options.
    virtual Utility::Handle<Utility::JsonDataUnit> OpenMemDBUnit(const std::wstring& name, const std::wstring& unit,
                                                                 const Json::Value& options = Json::Value()) = 0;
    // "LocalSecret" (a text) encrypts the files; it also applies to a database that is open.
    // Empty for a name that would leave the storage folder.
    virtual Utility::Handle<DatabaseI> OpenStorage(const std::wstring& name, const Json::Value& options = Json::Value()) = 0;
    // Writes what was already marked as changed once the last handle goes. The second argument
    // is not read.
    virtual void CloseStorage(const std::wstring& name, const Json::Value& unused = Json::Value()) = 0;
    // OpenStorage, then the database's OpenUnit, both with the options.
    virtual Utility::Handle<Utility::JsonDataUnit> OpenStorageUnit(const std::wstring& name, const std::wstring& unit,
                                                                   const Json::Value& options = Json::Value()) = 0;
};

}  // namespace Veko::Interface
