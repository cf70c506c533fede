#pragma once

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/TypeRegistryFwd.h"

namespace ink {

// A procedural pattern painted over the base colour in texture space.
enum class TexturePattern { None, Stripes, Checks, Noise };

// Surface look of a renderer: a base colour, an optional procedural pattern and per-property
// texture offsets ("_MainTex" moves the pattern, so a scrolling look is an offset that grows).
// Plain data, no graphics objects, so game logic can read and change materials headless.
//
// Shared materials live in `content/Materials/<Name>.json`:
//   { "color": [r, g, b, a] | "#rrggbb", "pattern": "None" | "Stripes" | "Checks" | "Noise",
//     "patternColor": [r, g, b, a] | "#rrggbb", "patternScale": [u, v], "offset": [u, v],
//     "unlit": false }
// Every key is optional; unknown keys are errors.
class Material {
public:
    static constexpr const char* MAIN_TEXTURE = "_MainTex";
    static constexpr const char* FOLDER = "Materials/";

    Material() = default;
    explicit Material(std::string name) : _name(std::move(name)) {}
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    TexturePattern Pattern() const { return _pattern; }
    void SetPattern(TexturePattern pattern) { _pattern = pattern; }
    const glm::vec4& PatternColor() const { return _patternColor; }
    void SetPatternColor(const glm::vec4& color) { _patternColor = color; }
    const glm::vec2& PatternScale() const { return _patternScale; }
    void SetPatternScale(const glm::vec2& scale) { _patternScale = scale; }
    bool Unlit() const { return _unlit; }
    void SetUnlit(bool unlit) { _unlit = unlit; }
    bool IsTransparent() const { return _color.a < 0.999f; }

    // Offsets by texture property name; a property never set reads (0, 0).
    void SetTextureOffset(std::string_view property, const glm::vec2& offset);
    glm::vec2 GetTextureOffset(std::string_view property) const;
    glm::vec2 MainTextureOffset() const { return GetTextureOffset(MAIN_TEXTURE); }

    // Reads the file format above. On bad data returns null and fills `error`.
    static std::shared_ptr<Material> FromJson(const nlohmann::json& json, std::string name,
                                              std::string& error);
    // The shared material `name` from content (one instance per name, so editing it changes
    // every renderer that shares it). Null when missing or broken: the fault goes to `error`
    // when given, else to the log.
    static std::shared_ptr<Material> Load(std::string_view name, std::string* error = nullptr);
    // Mid-grey, lit; what a renderer without materials draws with.
    static std::shared_ptr<Material> Default();

private:
    std::string _name;
    glm::vec4 _color{1.0f};
    TexturePattern _pattern = TexturePattern::None;
    glm::vec4 _patternColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec2 _patternScale{1.0f};
    bool _unlit = false;
    std::map<std::string, glm::vec2, std::less<>> _offsets;
};

using MaterialRef = std::shared_ptr<Material>;

// Content names a shared material by its file name under Materials/ ("Red" ->
// Materials/Red.json), or writes one in place as an object of the file format above.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static bool Read(const nlohmann::json& j, const FieldContext& ctx,
                     std::shared_ptr<Material>& out, std::string& err);
};

// "#rrggbb", "#rrggbbaa" or 3-4 numbers in 0..1; shared by the render and widget content.
bool ReadColor(const nlohmann::json& j, glm::vec4& out, std::string& err);

}  // namespace ink
