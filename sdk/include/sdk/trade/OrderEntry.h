// Helpers of the order-entry controls: order prices from a price choice and a quote record,
// tick checks, names of price choices, position kinds and account types, the contract key of
// trade requests, the STEP function filter, number texts and fixed-buffer code-page
// conversions. No state; nothing throws.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "sdk/json/value.h"
#include "sdk/util/ItemData.h"

// Sets *price for the priced choices and returns the order price kind ('2' priced; '1', '3',
// 'G' market types; 'o'..'w' passed through). Choices 1..10 (plain numbers) are the bid
// prices of levels 1..5, then the ask prices of levels 1..5. Direction '0' buys, any other
// code sells.
int GetOrderPrice(const Veko::DynItemData& quote, int priceDivisor, double tickSize, int direction, int priceChoice,
                  int ticks, double* price, bool useFallback, bool emptyIsMax);

// The largest double means "no price", which the order checks refuse: it stands for a missing
// price and, unlike a price of 0, also for the invalid price 0x80000000.
double ComputeOrderPrice(int quotePrice, int priceDivisor, double tickSize, int ticks, const Veko::DynItemData* quote,
                         bool useFallback, bool emptyIsMax);

// False for a tick size that is not finite and positive or too small to scale, and for a price
// that is not finite or too large to scale; a negative price is judged by its absolute value.
bool IsPriceOnTick(double price, double tickSize);
// The choices that carry no price.
bool IsMarketPriceType(int priceChoice);
// An order price as it goes to the broker: with the decimals of the tick when it has them (a
// tick of 0.02 writes "512.06"), else the shortest plain decimal text that reads back to the
// same price; never fewer digits than the price has. A price no broker takes (not finite, or the
// "no price" value) keeps the form "%g" gives it.
std::wstring OrderPriceText(double price, double tickSize = 0);
// Empty for codes without a name.
const wchar_t* PriceTypeName(int priceChoice);
const wchar_t* PositionKindName(int code);
const wchar_t* GetTradeTypeName(int accountType);

// {"54": exchange code, "63": contract code} from "ExchangeCode"/"ContractCode" or from "54"/"63";
// null when the source has neither pair.
Json::Value ToTradeContractKey(const Json::Value& source);
// The request parameters {"54", "63"} of a contract or order record, as ToTradeContractKey
// takes them, with texts only (a member that is no text reads as ""). Never null: a null key
// beside a side "112" would make a position or order query match every contract.
Json::Value BuildContractKey(const Json::Value& record);
// One member of BuildContractKey's key, without the key: the exchange ("54") or the code ("63").
std::wstring ContractKeyText(const Json::Value& record, bool exchange);
// The member ContractKeyText reads, where the record holds it; null when the record has neither
// pair. It may be no text (ContractKeyText reads that as "").
const Json::Value* ContractKeyMember(const Json::Value& record, bool exchange);
// Both members ContractKeyMember reads, found once: false, and both null, when the record has
// neither pair.
bool ContractKeyMembers(const Json::Value& record, const Json::Value*& exchange, const Json::Value*& code);
// Whether the value is a text equal to `text`, compared where the value holds it.
bool IsTextValue(const Json::Value& value, std::wstring_view text);
// A copy of `base` on which every member of `over` is set; an object member of `over` is merged
// into `base`'s member the same way, member by member. `over` not an object leaves `base`.
Json::Value CompleteRecord(const Json::Value& over, const Json::Value& base);
// The same record, made from `over` itself.
Json::Value CompleteRecord(Json::Value&& over, const Json::Value& base);
// Messages other than 58007020 are wanted; that one when member "3" of the first element of
// "RawContent" names a function of the set.
bool IsStepFunctionWanted(int messageId, const Json::Value& body, std::set<int> functions);
// An optional sign, digits, and optionally a point followed by digits.
bool IsNumberText(std::wstring_view text);
// True and `value` set, as _wtof reads it, for a text of IsNumberText's form; false, `value`
// untouched, for any other text. NumberOfTextValue reads a text value where it holds it, and is
// false for any value that is no text.
bool NumberTextValue(std::wstring_view text, double& value);
bool NumberOfTextValue(const Json::Value& text, double& value);
// _wtof of a text value, 0 for a value that is no text: a text of IsNumberText's form is read
// where the value holds it, any other through the C library.
double WtofOfTextValue(const Json::Value& text);

// Code page 0 is the ANSI setting (GBK by default), 936 GBK, 65001 UTF-8; others give false.
// The size counts the terminator, in bytes for the narrow buffer and in characters for the
// wide one. When the text does not fit nothing is written (the wide form has already emptied
// its buffer) and the answer is false.
bool WideToCodePageBuffer(const wchar_t* text, char* buffer, unsigned bufferSize, int codePage);
bool CodePageToWideBuffer(const char* text, wchar_t* buffer, unsigned bufferChars, int codePage);
