// The JSON value and Python objects, both ways, with the values that are easy to get wrong.
#include "PythonTestKit.h"

#include <boost/python/errors.hpp>

#include "platform/codec.h"
#include "sdk/json/reader.h"
#include "vekopython/Gil.h"
#include "vekopython/PyJson.h"

namespace vekopythontest {

namespace {

using Veko::Python::GilGuard;
using Veko::Python::JsonToPython;
using Veko::Python::PythonToJson;

Json::Value Parse(const std::wstring& text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

// repr() of what the value becomes.
std::string Repr(const Json::Value& value)
{
    GilGuard gil;
    PyObject* object = JsonToPython(value);
    PyObject* repr = PyObject_Repr(object);
    std::string text = PyUnicode_AsUTF8(repr);
    Py_DECREF(repr);
    Py_DECREF(object);
    return text;
}

// What the expression's value becomes, or the error it raised ("!OverflowError").
std::wstring FromExpression(const char* expression)
{
    GilGuard gil;
    PyObject* object = Evaluate(expression);
    if (!object) return L"!eval " + platform::Utf8ToWide(TakeErrorType());
    std::wstring text;
    try {
        const Json::Value value = PythonToJson(object);
        text = value.type() == Json::nullValue ? L"null" : value.toFastString();
        if (!text.empty() && text.back() == L'\n') text.pop_back();
        if (value.type() == Json::booleanValue) text += L" (boolean)";
    } catch (const boost::python::error_already_set&) {
        text = L"!" + platform::Utf8ToWide(TakeErrorType());
    }
    Py_DECREF(object);
    return text;
}

TEST(PythonJson, JsonBecomesTheNearestPythonValue)
{
    const std::vector<std::pair<Json::Value, std::string>> cases {
        { Json::Value(3.0), "3" },
        { Json::Value(-2147483648.0), "-2147483648" },
        { Json::Value(Json::Int64(1) << 40), "1099511627776.0" },
        { Json::Value(Json::UInt64(2147483648u)), "2147483648.0" },
        { Json::Value(2.5), "2.5" },
        { Json::Value(true), "True" },
        { Json::Value(), "None" },
        { Json::Value(L"螺纹\U0001F600"), "'螺纹\U0001F600'" },
        { Parse(LR"({"b": [1, {"c": null}], "a": "x"})"), "{'a': 'x', 'b': [1, {'c': None}]}" },
    };
    for (const auto& [value, repr] : cases) EXPECT_EQ(Repr(value), repr) << platform::WideToUtf8(value.toFastString());
}

TEST(PythonJson, PythonBecomesJsonByTheFirstRuleThatHolds)
{
    const std::vector<std::pair<const char*, std::wstring>> cases {
        { "True", L"true (boolean)" },
        { "5", L"5" },
        { "-2**31", L"-2147483648" },
        { "2**40", L"!OverflowError" },
        { "[1, 2**40]", L"!OverflowError" },
        { "1.5", L"1.5" },
        { "'螺纹'", L"\"螺纹\"" },
        { "b'a'", L"\"a\"" },
        { "b'\\xff'", L"\"\uFFFD\"" },
        { "{5: 1, 'a': 2, b'k': 3}", L"{\"a\":2,\"k\":3}" },
        { "(1, 2)", L"null" },
        { "None", L"null" },
        { "object()", L"null" },
        { "type('L', (list,), {})([1])", L"[1]" },
        { "type('D', (dict,), {})(x=1)", L"{\"x\":1}" },
    };
    for (const auto& [expression, json] : cases) EXPECT_EQ(FromExpression(expression), json) << expression;
}

TEST(PythonJson, DeepAndSelfHoldingValuesStopAtTheDepthLimit)
{
    // A list that holds itself: 512 levels of lists, then null.
    std::wstring selfHeld = FromExpression("(lambda l: (l.append(l), l)[1])([])");
    EXPECT_EQ(std::count(selfHeld.begin(), selfHeld.end(), L'['), 513);
    EXPECT_NE(selfHeld.find(L"[null]"), std::wstring::npos);

    // JSON 10^5 levels deep, built and taken apart without recursion.
    Json::Value deep(1);
    for (int level = 0; level < 100000; ++level) {
        Json::Value outer(Json::arrayValue);
        outer.append(std::move(deep));
        deep = std::move(outer);
    }
    {
        GilGuard gil;
        PyObject* object = JsonToPython(deep);
        int depth = 0;
        for (PyObject* at = object; PyList_Check(at) && PyList_GET_SIZE(at) == 1; at = PyList_GET_ITEM(at, 0)) ++depth;
        EXPECT_EQ(depth, 513);
        Py_DECREF(object);
    }
    while (deep.isArray() && deep.size() == 1) {
        Json::Value inner = std::move(deep[0u]);
        deep = std::move(inner);
    }
}

}  // namespace

}  // namespace vekopythontest
