#include "market/universe_file.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "market/option_chain.h"
#include "platform/codec.h"
#include "sdk/json/exceptions.h"
#include "sdk/json/reader.h"
#include "sdk/json/value.h"
#include "sdk/json/writer.h"

namespace sim::market {
namespace {

struct Fault {
    std::string text;
};

const Json::Value& Member(const Json::Value& object, const wchar_t* name, const std::string& at)
{
    if (!object.isObject() || !object.isMember(name))
        throw Fault { at + platform::WideToUtf8(name) + ": missing" };
    return object[name];
}

double Number(const Json::Value& object, const wchar_t* name, const std::string& at)
{
    const Json::Value& v = Member(object, name, at);
    if (!v.isIntegral() && !v.isDouble())
        throw Fault { at + platform::WideToUtf8(name) + ": a number is needed" };
    return v.asDouble();
}

int Integer(const Json::Value& object, const wchar_t* name, const std::string& at)
{
    const double d = Number(object, name, at);
    if (d != std::floor(d) || std::fabs(d) > 2e9)
        throw Fault { at + platform::WideToUtf8(name) + ": a whole number is needed" };
    return int(d);
}

std::string Text(const Json::Value& object, const wchar_t* name, const std::string& at)
{
    const Json::Value& v = Member(object, name, at);
    if (!v.isString())
        throw Fault { at + platform::WideToUtf8(name) + ": a text is needed" };
    return platform::WideToUtf8(v.asString());
}

const Json::Value& Array(const Json::Value& object, const wchar_t* name, const std::string& at)
{
    const Json::Value& v = Member(object, name, at);
    if (!v.isArray())
        throw Fault { at + platform::WideToUtf8(name) + ": a list is needed" };
    return v;
}

std::string Index(const std::string& at, const char* name, unsigned i)
{
    return at + name + "[" + std::to_string(i) + "].";
}

Universe Read(const Json::Value& root)
{
    if (!root.isObject())
        throw Fault { "the file must hold one object" };
    Universe u;
    const Json::Value& markets = Array(root, L"Markets", "");
    for (unsigned i = 0; i < markets.size(); ++i) {
        const std::string at = Index("", "Markets", i);
        Market m;
        m.id = Integer(markets[i], L"MarketID", at);
        m.code = Text(markets[i], L"Code", at);
        if (markets[i].isMember(L"Name"))
            m.name = Text(markets[i], L"Name", at);
        u.markets.push_back(m);
    }
    const Json::Value& varieties = Array(root, L"Varieties", "");
    for (unsigned i = 0; i < varieties.size(); ++i) {
        const Json::Value& jv = varieties[i];
        const std::string at = Index("", "Varieties", i);
        Variety v;
        v.code = Text(jv, L"Code", at);
        if (jv.isMember(L"Name"))
            v.name = Text(jv, L"Name", at);
        v.market = Integer(jv, L"Market", at);
        v.tick = Number(jv, L"Tick", at);
        v.multiplier = Integer(jv, L"Multiplier", at);
        v.deci = Integer(jv, L"Deci", at);
        v.limitPercent = Integer(jv, L"Limit", at);
        v.basePrice = Number(jv, L"BasePrice", at);
        if (jv.isMember(L"VolumeUnit")) {
            v.volumeUnit = Integer(jv, L"VolumeUnit", at);
            if (v.volumeUnit < 1)
                throw Fault { at + "VolumeUnit: a whole number of at least 1 is needed" };
        }
        const Json::Value& group = Member(jv, L"Group", at);
        const std::string gat = at + "Group.";
        v.group.id = Integer(group, L"GroupID", gat);
        v.group.flag = Integer(group, L"Flag", gat);
        v.group.askBidCount = Integer(group, L"AskBidCount", gat);
        const Json::Value& sessions = Array(group, L"Sessions", gat);
        for (unsigned s = 0; s < sessions.size(); ++s) {
            const Json::Value& pair = sessions[s];
            if (!pair.isArray() || pair.size() != 2 || !pair[0].isIntegral() || !pair[1].isIntegral())
                throw Fault { at + "Sessions[" + std::to_string(s) + "]: [begin, end] in hhmm is needed" };
            v.group.sessions.push_back({ pair[0].asInt(), pair[1].asInt() });
        }
        const Json::Value& contracts = Array(jv, L"Contracts", at);
        for (unsigned c = 0; c < contracts.size(); ++c) {
            if (!contracts[c].isString())
                throw Fault { at + "Contracts[" + std::to_string(c) + "]: a text is needed" };
            v.contracts.push_back(platform::WideToUtf8(contracts[c].asString()));
        }
        if (jv.isMember(L"ContractNames")) {
            const Json::Value& names = jv[L"ContractNames"];
            if (!names.isObject())
                throw Fault { at + "ContractNames: an object of code and name is needed" };
            for (const auto& code : names.getMemberNames())
                v.contractNames[platform::WideToUtf8(code)] = Text(names, code.c_str(), at + "ContractNames.");
        }
        if (jv.isMember(L"BaseData")) {
            const Json::Value& all = jv[L"BaseData"];
            if (!all.isObject())
                throw Fault { at + "BaseData: an object of codes is needed" };
            for (const auto& code : all.getMemberNames()) {
                const std::string cat = at + "BaseData." + platform::WideToUtf8(code) + ".";
                const Json::Value& fields = all[code];
                if (!fields.isObject())
                    throw Fault { cat + ": an object of field ids is needed" };
                auto& out = v.baseData[platform::WideToUtf8(code)];
                for (const auto& id : fields.getMemberNames()) {
                    const std::string name = platform::WideToUtf8(id);
                    char* end = nullptr;
                    const long number = std::strtol(name.c_str(), &end, 10);
                    if (name.empty() || *end != '\0' || number < 1 || number > 65535)
                        throw Fault { cat + name + ": a field id of 1 to 65535 is needed" };
                    const Json::Value& value = fields[id];
                    if (value.isString())
                        out[int(number)] = platform::WideToUtf8(value.asString());
                    else if (value.isIntegral() || value.isDouble())
                        out[int(number)] = value.asDouble();
                    else
                        throw Fault { cat + name + ": a number or a text is needed" };
                }
            }
        }
        if (jv.isMember(L"PricedFromUnderlying")) {
            if (!jv[L"PricedFromUnderlying"].isBool())
                throw Fault { at + "PricedFromUnderlying: true or false is needed" };
            v.pricedFromUnderlying = jv[L"PricedFromUnderlying"].asBool();
        }
        u.varieties.push_back(std::move(v));
    }
    if (root.isMember(L"Foreign")) {
        const Json::Value& foreign = Array(root, L"Foreign", "");
        for (unsigned i = 0; i < foreign.size(); ++i) {
            const std::string at = Index("", "Foreign", i);
            ForeignVariety f;
            f.variety = Text(foreign[i], L"Variety", at);
            f.rate = Number(foreign[i], L"Rate", at);
            f.foreignUnit = Text(foreign[i], L"ForeignUnit", at);
            f.localUnit = Text(foreign[i], L"LocalUnit", at);
            f.decimals = Integer(foreign[i], L"Decimals", at);
            f.currency = Text(foreign[i], L"Currency", at);
            f.currencyRate = Number(foreign[i], L"CurrencyRate", at);
            u.foreign.push_back(f);
        }
    }
    if (root.isMember(L"Holidays")) {
        const Json::Value& holidays = Array(root, L"Holidays", "");
        for (unsigned i = 0; i < holidays.size(); ++i) {
            if (!holidays[i].isIntegral())
                throw Fault { "Holidays[" + std::to_string(i) + "]: a yyyymmdd number is needed" };
            u.holidays.push_back(holidays[i].asInt());
        }
    }
    return u;
}

}  // namespace

std::optional<Universe> ParseUniverse(const std::string& utf8, std::string* error)
{
    try {
        Json::Reader reader;
        Json::Value root;
        if (!reader.parse(platform::Utf8ToWide(utf8), root, false)) {
            if (error)
                *error = "not valid JSON";
            return std::nullopt;
        }
        Universe u = Read(root);
        if (const auto fault = CheckUniverse(u)) {
            if (error)
                *error = *fault;
            return std::nullopt;
        }
        return u;
    } catch (const Fault& f) {
        if (error)
            *error = f.text;
    } catch (const std::exception&) {
        if (error)
            *error = "not valid JSON (nested too deeply)";
    }
    return std::nullopt;
}

std::optional<Universe> LoadUniverseFile(const std::string& path, std::string* error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error)
            *error = "cannot open the file";
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return ParseUniverse(text.str(), error);
}

std::string UniverseToJson(const Universe& u)
{
    Json::Value root(Json::objectValue);
    Json::Value& markets = root[L"Markets"] = Json::Value(Json::arrayValue);
    for (const auto& m : u.markets) {
        Json::Value jm(Json::objectValue);
        jm[L"MarketID"] = m.id;
        jm[L"Code"] = platform::Utf8ToWide(m.code);
        jm[L"Name"] = platform::Utf8ToWide(m.name);
        markets.append(jm);
    }
    Json::Value& varieties = root[L"Varieties"] = Json::Value(Json::arrayValue);
    for (const auto& v : u.varieties) {
        Json::Value jv(Json::objectValue);
        jv[L"Code"] = platform::Utf8ToWide(v.code);
        if (!v.name.empty())
            jv[L"Name"] = platform::Utf8ToWide(v.name);
        jv[L"Market"] = v.market;
        jv[L"Tick"] = v.tick;
        jv[L"Multiplier"] = v.multiplier;
        jv[L"Deci"] = v.deci;
        jv[L"Limit"] = v.limitPercent;
        jv[L"BasePrice"] = v.basePrice;
        if (v.volumeUnit > 0)
            jv[L"VolumeUnit"] = v.volumeUnit;
        if (v.pricedFromUnderlying)
            jv[L"PricedFromUnderlying"] = true;
        Json::Value group(Json::objectValue);
        group[L"GroupID"] = v.group.id;
        group[L"Flag"] = v.group.flag;
        group[L"AskBidCount"] = v.group.askBidCount;
        Json::Value& sessions = group[L"Sessions"] = Json::Value(Json::arrayValue);
        for (const auto& s : v.group.sessions) {
            Json::Value pair(Json::arrayValue);
            pair.append(s.begin);
            pair.append(s.end);
            sessions.append(pair);
        }
        jv[L"Group"] = group;
        Json::Value& contracts = jv[L"Contracts"] = Json::Value(Json::arrayValue);
        for (const auto& c : v.contracts)
            contracts.append(platform::Utf8ToWide(c));
        if (!v.contractNames.empty()) {
            Json::Value& names = jv[L"ContractNames"] = Json::Value(Json::objectValue);
            for (const auto& [code, name] : v.contractNames)
                names[platform::Utf8ToWide(code)] = platform::Utf8ToWide(name);
        }
        if (!v.baseData.empty()) {
            Json::Value& all = jv[L"BaseData"] = Json::Value(Json::objectValue);
            for (const auto& [code, fields] : v.baseData) {
                Json::Value& out = all[platform::Utf8ToWide(code)] = Json::Value(Json::objectValue);
                for (const auto& [id, value] : fields) {
                    const std::wstring key = std::to_wstring(id);
                    if (const auto* text = std::get_if<std::string>(&value))
                        out[key] = platform::Utf8ToWide(*text);
                    else
                        out[key] = std::get<double>(value);
                }
            }
        }
        varieties.append(jv);
    }
    if (!u.foreign.empty()) {
        Json::Value& foreign = root[L"Foreign"] = Json::Value(Json::arrayValue);
        for (const ForeignVariety& f : u.foreign) {
            Json::Value jf(Json::objectValue);
            jf[L"Variety"] = platform::Utf8ToWide(f.variety);
            jf[L"Rate"] = f.rate;
            jf[L"ForeignUnit"] = platform::Utf8ToWide(f.foreignUnit);
            jf[L"LocalUnit"] = platform::Utf8ToWide(f.localUnit);
            jf[L"Decimals"] = f.decimals;
            jf[L"Currency"] = platform::Utf8ToWide(f.currency);
            jf[L"CurrencyRate"] = f.currencyRate;
            foreign.append(jf);
        }
    }
    Json::Value& holidays = root[L"Holidays"] = Json::Value(Json::arrayValue);
    for (int h : u.holidays)
        holidays.append(h);
    Json::StyledWriter writer;
    return writer.writeUtf8(root);
}

std::optional<Universe> ChooseUniverse(bool panels, bool options, const std::optional<std::string>& file,
                                       std::string& error)
{
    std::optional<Universe> universe;
    if (file) {
        if (panels) {
            error = "--panels and --universe exclude each other (vksim universe --panels writes a file)";
            return std::nullopt;
        }
        std::string why;
        universe = LoadUniverseFile(*file, &why);
        if (!universe) {
            error = "bad universe file " + *file + ": " + why;
            return std::nullopt;
        }
    } else {
        universe = panels ? PanelUniverse() : DefaultUniverse();
    }
    if (options)
        if (const auto fault = AddOptionChain(*universe)) {
            error = *fault;
            return std::nullopt;
        }
    return universe;
}

}  // namespace sim::market
