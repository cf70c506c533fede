/*
 * Builds materials from JSON and shares the named ones. FromJson walks an object's keys, passes
 * colours and pairs to the small readers and gives up at the first bad key. Load puts the resource
 * cache in front of it, so a name already stored is not parsed again. The field codec picks
 * between no material, an inline one and a shared one by the kind of JSON value. Errors travel
 * upwards as text, and the levels they pass through add the key or the file path.
 */
#include "engine/render/Material.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"

namespace ink {

namespace {

// `out` is written only after both numbers are checked, so a failed read leaves it as it was.
bool ReadVec2(const nlohmann::json& j, glm::vec2& out, std::string& err) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
        err = "expected two numbers [u, v]";
        return false;
    }
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// Returns the digit's value, so 'c' gives 2 + 10 = 12, or -1 for a character that is not a hex
// digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

// Fills `out` only once the whole value has been read; on failure it keeps its old colour and
// `err` says why.
bool ReadColor(const nlohmann::json& j, glm::vec4& out, std::string& err) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // The lengths count the '#': 1 + 6 digits, or 1 + 8 with alpha.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
            err = "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"";
            return false;
        }
        // Starts at 1 so that alpha is opaque when the string has only six digits.
        float channels[4] = {1, 1, 1, 1};
        // Each step reads one pair of digits. With 7 characters i stops after 2, with 9 after 3,
        // so s[2 + 2 * i] stays inside the string.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            const int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
            if (hi < 0 || lo < 0) {
                err = "the colour \"" + s + "\" has a character that is not a hex digit";
                return false;
            }
            // Maps 0..255 to 0..1: "80" is 8 * 16 + 0 = 128, which gives about 0.502.
            channels[i] = float(hi * 16 + lo) / 255.0f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        err = "expected a colour: 3 or 4 numbers, or \"#rrggbb\"";
        return false;
    }
    // A three-number colour keeps the 1 set here as its alpha.
    glm::vec4 c(1.0f);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            err = "colour channel " + std::to_string(i) + " is not a number";
            return false;
        }
        c[int(i)] = j[i].get<float>();
    }
    out = c;
    return true;
}

void Material::SetTextureOffset(std::string_view property, const glm::vec2& offset) {
    // The map's transparent comparison lets a string_view be looked up directly; a std::string is
    // built only when the property is new.
    auto it = _offsets.find(property);
    if (it == _offsets.end()) {
        _offsets.emplace(std::string(property), offset);
    } else {
        it->second = offset;
    }
}

glm::vec2 Material::GetTextureOffset(std::string_view property) const {
    auto it = _offsets.find(property);
    return it == _offsets.end() ? glm::vec2(0.0f) : it->second;
}

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& json, std::string name,
                                             std::string& error) {
    if (!json.is_object()) {
        error = "a material file holds one object";
        return nullptr;
    }
    // Keys absent from the file leave the class's default values in place.
    auto m = std::make_shared<Material>(std::move(name));
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        std::string err;
        bool ok = true;
        if (key == "color") {
            ok = ReadColor(*it, m->_color, err);
        } else if (key == "patternColor") {
            ok = ReadColor(*it, m->_patternColor, err);
        } else if (key == "patternScale") {
            ok = ReadVec2(*it, m->_patternScale, err);
        } else if (key == "offset") {
            glm::vec2 offset;
            ok = ReadVec2(*it, offset, err);
            if (ok) {
                m->SetTextureOffset(MAIN_TEXTURE, offset);
            }
        } else if (key == "unlit") {
            ok = it->is_boolean();
            if (ok) {
                m->_unlit = it->get<bool>();
            } else {
                err = "expected true or false";
            }
        } else if (key == "pattern") {
            // Asking a value of another kind for its text would throw, so the kind is checked
            // first; such a value matches no pattern name and gets the error below.
            const std::string p = it->is_string() ? it->get<std::string>() : std::string();
            if (p == "None") {
                m->_pattern = TexturePattern::None;
            } else if (p == "Stripes") {
                m->_pattern = TexturePattern::Stripes;
            } else if (p == "Checks") {
                m->_pattern = TexturePattern::Checks;
            } else if (p == "Noise") {
                m->_pattern = TexturePattern::Noise;
            } else {
                ok = false;
                err = "expected one of None, Stripes, Checks, Noise";
            }
        } else {
            ok = false;
            err = "unknown material key";
        }
        if (!ok) {
            // Puts the key before the reason, so { "unlit": 1 } reports "/unlit: expected true or
            // false".
            error = "/" + key + ": " + err;
            return nullptr;
        }
    }
    return m;
}

std::shared_ptr<Material> Material::Load(std::string_view name, std::string* error) {
    if (std::shared_ptr<Material> cached = ResourceCache::Find<Material>(name)) {
        return cached;
    }
    const std::string file = std::string(FOLDER) + std::string(name) + ".json";
    std::string err;
    std::shared_ptr<Material> m;
    if (!Resources::Exists(file)) {
        err = "the material \"" + std::string(name) + "\" does not exist (" +
              Resources::Path(file).string() + ")";
    } else if (auto json = Resources::ReadJson(file)) {
        // FromJson knows the key but not the file, so the path is added here.
        m = FromJson(*json, std::string(name), err);
        if (!m) {
            err = Resources::Path(file).string() + ": " + err;
        }
    } else {
        err = "the material file " + Resources::Path(file).string() + " cannot be read";
    }
    if (!m) {
        if (error) {
            *error = err;  // the caller reports it (a content load error names the file too)
        } else {
            Log::Error(err);
        }
        return nullptr;
    }
    // Only a material that loaded is stored, so a name that failed is tried again on the next
    // call.
    ResourceCache::Store(name, m);
    return m;
}

std::shared_ptr<Material> Material::Default() {
    static const Material prototype = [] {
        Material m("Default");
        m.SetColor({0.6f, 0.6f, 0.6f, 1.0f});
        return m;
    }();
    // A fresh copy each time, so editing one renderer's default never changes another's.
    return std::make_shared<Material>(prototype);
}

// `out` changes only on success. Null is a valid value and clears the reference.
bool FieldCodec<std::shared_ptr<Material>>::Read(const nlohmann::json& j, const FieldContext&,
                                                 std::shared_ptr<Material>& out, std::string& err) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (j.is_object()) {
        // Written in place: a material of this renderer alone.
        auto own = Material::FromJson(j, "Inline", err);
        if (!own) {
            return false;
        }
        out = std::move(own);
        return true;
    }
    if (!j.is_string()) {
        err = "expected a material name or a material object, found " + JsonKindName(j);
        return false;
    }
    // Passing `err` makes Load hand the fault back instead of logging it, so the caller can report
    // it with its own context.
    auto m = Material::Load(j.get<std::string>(), &err);
    if (!m) {
        return false;
    }
    out = std::move(m);
    return true;
}

}  // namespace ink
