/*
 * Turns parsed JSON into the content style by trying the one-line form of a value first and
 * breaking it up when it does not fit. Format starts Write at column 0; Write takes the text from
 * Inline if it can, passes number tables to WriteFilled and otherwise calls itself for each
 * member. The writers append to one string, start on the caller's current line and end without a
 * newline, so the caller can add its comma.
 */
#include "tools/jsonfmt/JsonStyle.h"

#include <algorithm>

namespace ink::tools {
namespace {

using nlohmann::ordered_json;

// The one-line form at any length; whether it fits is for Write to decide.
std::string Inline(const ordered_json& value) {
    if (value.is_object()) {
        if (value.empty()) {
            return "{}";
        }
        std::string out = "{ ";
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            // The key is dumped as a JSON string so that quotes and backslashes in it are escaped.
            out += (first ? "" : ", ") + ordered_json(it.key()).dump() + ": " + Inline(it.value());
            first = false;
        }
        return out + " }";
    }
    if (value.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < value.size(); ++i) {
            out += (i ? ", " : "") + Inline(value[i]);
        }
        return out + "]";
    }
    return value.dump();
}

// Numbers, or short runs of numbers (points, keyframes, triangles), that do not fit on one line.
bool IsNumberTable(const ordered_json& value) {
    // Numbers and tuples may be mixed, as in [1, [2, 3]]. An empty or deeper inner array, as in
    // [[1], []] or [[[1]]], rules the list out, and it is then written one member per line.
    return value.is_array() && std::all_of(value.begin(), value.end(), [](const ordered_json& v) {
               return v.is_number() || (v.is_array() && !v.empty() &&
                                        std::all_of(v.begin(), v.end(), [](const ordered_json& n) {
                                            return n.is_number();
                                        }));
           });
}

// As many items per line as fit.
void WriteFilled(const ordered_json& value, int indent, std::string& out) {
    const std::string pad(size_t(indent + 2), ' ');
    out += "[\n" + pad;
    int column = indent + 2;
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string item = Inline(value[i]) + (i + 1 < value.size() ? "," : "");
        // The first item of a line is placed even if it is too wide, which avoids a blank line. At
        // column 114 a 13-character item, comma included, would end at 128, so it moves down.
        if (column > indent + 2 && column + 1 + int(item.size()) > JsonStyle::WIDTH) {
            out += "\n" + pad;
            column = indent + 2;
        } else if (column > indent + 2) {
            out += " ";
            ++column;
        }
        out += item;
        column += int(item.size());
    }
    out += "\n" + std::string(size_t(indent), ' ') + "]";
}

// `used` columns are taken on this line before the value (its key), `tail` after it (a comma).
void Write(const ordered_json& value, int indent, int used, int tail, std::string& out) {
    const std::string flat = Inline(value);
    // Scalars and empty containers have nothing to break at and are written flat even past the
    // width.
    if (!value.is_structured() || value.empty() ||
        indent + used + int(flat.size()) + tail <= JsonStyle::WIDTH) {
        out += flat;
        return;
    }
    if (IsNumberTable(value)) {
        WriteFilled(value, indent, out);
        return;
    }
    const std::string pad(size_t(indent + 2), ' ');
    out += value.is_object() ? "{\n" : "[\n";
    size_t i = 0;
    for (auto it = value.begin(); it != value.end(); ++it, ++i) {
        const bool last = i + 1 == value.size();
        out += pad;
        int key = 0;
        if (value.is_object()) {
            const std::string k = ordered_json(it.key()).dump() + ": ";
            out += k;
            key = int(k.size());
        }
        // The key's width and the comma still to come are passed down, so the member counts the
        // whole line it will stand on.
        Write(it.value(), indent + 2, key, last ? 0 : 1, out);
        out += last ? "\n" : ",\n";
    }
    out += std::string(size_t(indent), ' ') + (value.is_object() ? "}" : "]");
}

}  // namespace

std::string JsonStyle::Format(const ordered_json& value) {
    std::string out;
    Write(value, 0, 0, 0, out);
    return out + "\n";
}

bool JsonStyle::Restyle(const std::string& text, std::string& styled, std::string& error) {
    // With exceptions off, bad input gives a discarded value instead of a throw, and `styled` is
    // left as it was.
    ordered_json value = ordered_json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        error = "not valid JSON (comments are not allowed either)";
        return false;
    }
    styled = Format(value);
    return true;
}

}  // namespace ink::tools
