#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/core/ContentProvider.h"
#include "engine/core/World.h"

namespace ink {

class TypeRegistry;

// Builds entities from the JSON content format.
//
// Scenes live at `scenes/<Name>.json` and hold `{"entities": [<entity>, ...]}`; a template lives at
// `<ResourcePath>.json` ("Game/Enemy" -> Game/Enemy.json) and holds one <entity>:
//
//   { "name": "...", "tag": "Untagged", "layer": 0, "active": true,
//     "position": [x, y, z], "rotation": [pitch, yaw, roll], "scale": [x, y, z],
//     "components": [ { "type": "TypeName", "enabled": true, "<field>": <value>, ... } ],
//     "children": [ <entity>, ... ] }
//
// An entity may instead be `{"template": "Game/Enemy", ...}`: an instance of that template with
// the given properties overriding its root's, each listed component's fields merged into the
// root's first component of that type (or added), and any children appended. Its "overrides"
// reach inside the template's tree, nested templates included, by name path:
//
//   "overrides": { "Visual/Body:MeshRenderer": { "materials": ["Red"] },  // merge fields (or add)
//                  "Visual/Body:BoxCollider": null,                       // remove the component
//                  "Hand/Gun": { "position": [0, 1, 0], "children": [...] },  // change, add below
//                  "Visual/Old": null }                                   // remove the entity
//
// Keys apply in name order, so an entity's changes come before those of anything below it.
// "layer" is a number or a name from physics.json (see Layers).
//
// References are `"@path"` (an entity) or `"@path:Type"` (a component on it). A path is relative to
// the root of the tree it is written in ("Arms/Gun", "." for the root itself) or absolute from a
// scene root ("/Canvas/Panel"), looked up in the file being loaded first, then the loaded scenes.
//
// A file with any fault creates nothing: the error names the file and the JSON path. So does a
// resource path that leaves the content folder, and a load past MAX_DEPTH or MAX_ENTITIES.
class ContentLoader : public ContentProvider {
public:
    // What one load (a scene, or one template instance with what it instances) may make. The
    // game's own content stays far below both.
    static constexpr int MAX_DEPTH = 64;
    static constexpr int MAX_ENTITIES = 20000;

    explicit ContentLoader(const TypeRegistry& registry);

    bool LoadScene(World& world, const std::string& name, SceneId scene) override;
    Entity* Instantiate(World& world, const std::string& path, std::optional<glm::vec3> position,
                        std::optional<glm::quat> rotation, Entity* parent) override;

    // Builds a scene or template into `world` and discards it again without running any
    // component code: the full load check, for tests and tools. `relative` is a file under the
    // content root ("scenes/Menu.json", "Game/Enemy.json").
    bool Check(World& world, const std::string& relative);

    // The fault of the last failed load, if any.
    const std::optional<ContentError>& LastError() const { return _lastError; }

    // Forgets parsed files and every resource read from them (content on disk changed).
    void ClearCache();

    static std::string ScenePath(const std::string& name) { return "scenes/" + name + ".json"; }
    static std::string TemplatePath(const std::string& path) { return path + ".json"; }

private:
    class Build;

    const nlohmann::json* File(const std::string& relative, ContentError& error);
    void Fail(const ContentError& error);

    const TypeRegistry& _registry;
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> _files;
    std::optional<ContentError> _lastError;
};

}  // namespace ink
