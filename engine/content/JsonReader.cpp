/*
 * Checks JSON values against an expected shape and copies the good ones into the caller's
 * variables. Failures funnel through Fail, which writes the path and message into the caller's
 * ContentError and returns false. A later failure overwrites an earlier one, so the caller has to
 * stop at the first false. The readers with a key treat a non-object as if the key were missing,
 * so Object should be checked before them.
 */
#include "engine/content/JsonReader.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"

namespace ink {

using nlohmann::json;

JsonReader::JsonReader(const std::string& file, ContentError& error) : _error(error) {
    // Assigns through the reference, so the caller's own object is reset; it has to outlive this
    // reader.
    _error = ContentError{file, "", ""};
}

bool JsonReader::Fail(const std::string& at, std::string message) {
    _error.jsonPath = at;
    _error.message = std::move(message);
    return false;
}

bool JsonReader::KnownKeys(const json& j, const Keys& keys, const std::string& at) {
    for (const auto& [key, value] : j.items()) {
        if (!keys.contains(key)) {
            return Fail(at + "/" + key, "unknown key \"" + key + "\"");
        }
    }
    return true;
}

bool JsonReader::Object(const json& j, const std::string& at, const Keys& keys) {
    if (!j.is_object()) {
        return Fail(at, "expected an object, found " + JsonKindName(j));
    }
    return KnownKeys(j, keys, at);
}

bool JsonReader::Number(const json& j, const std::string& at, float& out) {
    std::string why;
    return JsonToFloat(j, out, why) || Fail(at, why);
}

bool JsonReader::Number(const json& j, const std::string& at, float& out, float low, float high) {
    // Reads into a local first, so `out` keeps its old value when the number is out of range.
    float v = 0.0f;
    if (!Number(j, at, v)) {
        return false;
    }
    // Written as a negated "inside" test so that NaN, which fails both comparisons, is rejected
    // too.
    if (!(v >= low && v <= high)) {
        return Fail(at, "expected a number from " + Text(low) + " to " + Text(high));
    }
    out = v;
    return true;
}

bool JsonReader::Name(const json& j, const char* key, const std::string& at, std::string& out) {
    // The presence test has to come first: indexing a const json object with a missing key is
    // undefined.
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty()) {
        return Fail(at + "/" + key, std::string("expected a name for \"") + key + "\"");
    }
    out = j[key].get<std::string>();
    return true;
}

bool JsonReader::Number(const json& j, const char* key, const std::string& at, float& out,
                        float low, float high) {
    if (!j.contains(key)) {
        return true;
    }
    return Number(j[key], at + "/" + key, out, low, high);
}

bool JsonReader::Int(const json& j, const char* key, const std::string& at, int& out, int low,
                     int high) {
    if (!j.contains(key)) {
        return true;
    }
    const std::string here = at + "/" + key;
    // Compared as 64 bits: narrowing first would let a huge number wrap into the range.
    if (!j[key].is_number_integer() || j[key].get<int64_t>() < low ||
        j[key].get<int64_t>() > high ||
        (j[key].is_number_unsigned() && j[key].get<int64_t>() < 0)) {
        // Also reached by 3.0, which JSON stores as a float, and by unsigned values too big for
        // int64_t: 18446744073709551611 converts to -5, which a range of -10 to 10 would otherwise
        // let through.
        return Fail(here, "expected a whole number from " + std::to_string(low) + " to " +
                              std::to_string(high));
    }
    // The cast loses nothing, because the value lies between two ints.
    out = static_cast<int>(j[key].get<int64_t>());
    return true;
}

bool JsonReader::Flag(const json& j, const char* key, const std::string& at, bool& out) {
    if (!j.contains(key)) {
        return true;
    }
    if (!j[key].is_boolean()) {
        return Fail(at + "/" + key, "expected true or false, found " + JsonKindName(j[key]));
    }
    out = j[key].get<bool>();
    return true;
}

bool JsonReader::ChoiceName(const json& j, const char* key, const std::string& at,
                            const std::vector<std::string>& names, std::string& chosen) {
    if (!j.contains(key)) {
        return true;
    }
    const json& value = j[key];
    if (value.is_string() &&
        std::find(names.begin(), names.end(), value.get<std::string>()) != names.end()) {
        chosen = value.get<std::string>();
        return true;
    }
    std::string list;
    for (const std::string& n : names) {
        list += (list.empty() ? "" : ", ") + n;
    }
    return Fail(at + "/" + key, "expected one of " + list);
}

std::string JsonReader::Text(float v) {
    std::string s = std::to_string(v);
    // The decimal point stops the stripping, so whole numbers keep their zeros: "10.000000"
    // becomes "10." here and "10" below.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') {
        s.pop_back();
    }
    return s;
}

}  // namespace ink
