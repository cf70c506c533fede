#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeRegistryFwd.h"

namespace ink {

// A picture from content (PNG, JPEG), decoded to RGBA when loaded (headless too, so a broken
// file is found without a window) and uploaded to the graphics card on first use.
class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The picture at `relativePath` under the content root, shared per path. Null when missing
    // or unreadable: the fault goes to `error` when given, else to the log.
    static std::shared_ptr<Texture> Load(std::string_view relativePath,
                                         std::string* error = nullptr);
    static std::shared_ptr<Texture> FromPixels(std::string name, int width, int height,
                                               std::vector<unsigned char> rgba);
    // Drops every graphics handle; called while the context still exists, before it goes.
    static void ReleaseGraphics();
    static void ClearCache();

    const std::string& Name() const { return _name; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<unsigned char>& Pixels() const { return _pixels; }
    // The OpenGL texture name, uploading now if needed; 0 without graphics.
    unsigned GlHandle();

private:
    Texture() = default;
    void Release();

    std::string _name;
    int _width = 0;
    int _height = 0;
    std::vector<unsigned char> _pixels;
    unsigned _handle = 0;
};

// Content names a picture by its path under the content root ("Pictures/Map0.png"); it is
// decoded while the content loads, so a broken picture is a load error.
template <>
struct FieldCodec<std::shared_ptr<Texture>> {
    static bool Read(const nlohmann::json& j, const FieldContext& ctx,
                     std::shared_ptr<Texture>& out, std::string& err);
};

}  // namespace ink
