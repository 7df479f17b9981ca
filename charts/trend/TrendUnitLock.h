// A JSON data unit locked for a scope, its data made an object. Internal to charts/trend/.
#pragma once

#include "sdk/data/JsonDataUnit.h"

class TrendUnitLock {
public:
    explicit TrendUnitLock(Veko::Utility::JsonDataUnit& unit) : m_unit(unit), m_data(unit.Lock()) {}
    ~TrendUnitLock() { m_unit.Unlock(); }
    TrendUnitLock(const TrendUnitLock&) = delete;
    TrendUnitLock& operator=(const TrendUnitLock&) = delete;
    Json::Value& Data()
    {
        if (!m_data->isObject()) *m_data = Json::Value(Json::objectValue);
        return *m_data;
    }

private:
    Veko::Utility::JsonDataUnit& m_unit;
    Json::Value* m_data;
};
