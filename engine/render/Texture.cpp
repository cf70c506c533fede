/*
 * Decodes pictures to RGBA in memory and uploads them to OpenGL when their handle is first asked
 * for. Load tries the path cache, decodes on a miss and goes through FromPixels, which enters the
 * texture in a second list that ReleaseGraphics walks. Both lists hold weak pointers, so a texture
 * lives only as long as its users keep it. One mutex guards both lists.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/OpenGl.h"
#include "engine/render/RenderSystem.h"

namespace ink {

namespace {
std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}
// The transparent comparator lets Load search with a string_view without building a string. An
// expired entry stays until its path is loaded again or the cache is cleared.
std::map<std::string, std::weak_ptr<Texture>, std::less<>>& Cache() {
    static std::map<std::string, std::weak_ptr<Texture>, std::less<>> cache;
    return cache;
}
// Every texture that may hold a graphics handle, so all can be released with the context.
std::vector<std::weak_ptr<Texture>>& Live() {
    static std::vector<std::weak_ptr<Texture>> live;
    return live;
}
}  // namespace

Texture::~Texture() {
    Release();
}

void Texture::Release() {
    if (_handle && RenderSystem::HasGraphics()) {
        glDeleteTextures(1, &_handle);
    }
    // Zero makes a second Release do nothing and lets GlHandle upload the kept pixels again.
    _handle = 0;
}

std::shared_ptr<Texture> Texture::FromPixels(std::string name, int width, int height,
                                             std::vector<unsigned char> rgba) {
    // The constructor is private, so make_shared could not call it.
    auto t = std::shared_ptr<Texture>(new Texture());
    t->_name = std::move(name);
    t->_width = width;
    t->_height = height;
    t->_pixels = std::move(rgba);
    std::lock_guard lock(CacheMutex());
    Live().push_back(t);
    return t;
}

std::shared_ptr<Texture> Texture::Load(std::string_view relativePath, std::string* error) {
    {
        // The lock covers only the search. It must be gone before FromPixels below, which takes
        // the same non-recursive mutex.
        std::lock_guard lock(CacheMutex());
        auto it = Cache().find(relativePath);
        if (it != Cache().end()) {
            if (auto t = it->second.lock()) {
                return t;
            }
        }
    }
    const std::string path = Resources::Path(relativePath).string();
    int w = 0, h = 0, channels = 0;
    // A path outside the content folder is never opened. Asking for 4 channels makes the data w *
    // h * 4 bytes, whatever `channels` reports about the file.
    unsigned char* data =
        Resources::Inside(relativePath) ? stbi_load(path.c_str(), &w, &h, &channels, 4) : nullptr;
    if (!data) {
        const std::string why =
            "cannot load the picture " + path + ": " +
            (Resources::Inside(relativePath) ? stbi_failure_reason()
                                             : "the path leaves the content folder");
        if (error) {
            *error = why;
        } else {
            Log::Error(why);
        }
        return nullptr;
    }
    std::vector<unsigned char> pixels(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    auto t = FromPixels(std::string(relativePath), w, h, std::move(pixels));
    std::lock_guard lock(CacheMutex());
    Cache()[std::string(relativePath)] = t;
    return t;
}

unsigned Texture::GlHandle() {
    // A 0 returned for lack of graphics is not final: a later call uploads once graphics exist.
    if (_handle || !RenderSystem::HasGraphics() || _pixels.empty()) {
        return _handle;
    }
    glGenTextures(1, &_handle);
    glBindTexture(GL_TEXTURE_2D, _handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 _pixels.data());
    // The minifying filter below samples mipmaps, so the smaller levels have to exist.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return _handle;
}

void Texture::ReleaseGraphics() {
    std::lock_guard lock(CacheMutex());
    auto& live = Live();
    for (auto it = live.begin(); it != live.end();) {
        if (auto t = it->lock()) {
            t->Release();
            ++it;
        } else {
            // Entries of destroyed textures are dropped only during this walk.
            it = live.erase(it);
        }
    }
}

bool FieldCodec<std::shared_ptr<Texture>>::Read(const nlohmann::json& j, const FieldContext&,
                                                std::shared_ptr<Texture>& out, std::string& err) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) {
        err = "expected the path of a picture, found " + JsonKindName(j);
        return false;
    }
    // Passing `err` sends the reason to the content loader instead of the log.
    out = Texture::Load(j.get<std::string>(), &err);
    return out != nullptr;
}

void Texture::ClearCache() {
    std::lock_guard lock(CacheMutex());
    // Textures in use survive, but the next Load of their path decodes a new one. The live list is
    // kept, so the old ones still lose their handles in ReleaseGraphics.
    Cache().clear();
}

}  // namespace ink
