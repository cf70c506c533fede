/*
 * Turns JSON scenes and templates into entities in two passes. The first walks the JSON, creating
 * entities and components and queueing each component's JSON object; the second reads the queued
 * field values, because a reference may name an entity that is built later. Each load has its own
 * Build for its state, while parsed files stay cached in the loader and must outlive both passes,
 * since the queue points into them. The world's batch stays open around both passes, so a faulty
 * load is undone by discarding its roots before the batch ends. Faults travel up as null or false,
 * and the first one recorded is the one reported.
 */
#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"

namespace ink {

using nlohmann::json;

namespace {

// Any other key is a fault, so a misspelt "postion" is reported instead of ignored. BuildEntity
// and OverrideEntity both check against this set, so a new entity property has to be listed here
// as well as read in ApplyProperties or ApplyBody.
const std::set<std::string, std::less<>> ENTITY_KEYS = {
    "name",  "tag",        "layer",    "active",   "position", "rotation",
    "scale", "components", "children", "template", "overrides"};

// Works one character at a time, so the '~' of an inserted "~1" is not escaped again: "a/b~c"
// becomes "a~1b~0c".
std::string Escape(std::string_view key) {
    // JSON pointer escaping, so paths stay unambiguous for keys with '/' or '~'.
    std::string out;
    for (char ch : key) {
        if (ch == '~') {
            out += "~0";
        } else if (ch == '/') {
            out += "~1";
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace

// One load: every entity it creates, the field values waiting for the whole tree to exist, and
// the first fault found.
class ContentLoader::Build {
public:
    // Entities made directly under `externalParent` (or as roots when it is null) are this
    // load's roots: what Discard removes.
    Build(ContentLoader& loader, World& world, std::optional<SceneId> scene,
          Entity* externalParent = nullptr)
        : _loader(loader), _world(world), _scene(scene), _externalParent(externalParent) {}

    // Builds one entity object with everything below it, and returns null once a fault is
    // recorded. `fileRoot` is the entity that relative references in this file start from; it is
    // null for the outermost entity, which then takes that role itself. Each entry of a scene's
    // "entities" is passed null, so each is the root of its own references.
    Entity* BuildEntity(const json& j, Entity* parent, const std::string& file,
                        const std::string& path, Entity* fileRoot) {
        if (!j.is_object()) {
            return Fail(file, path, "expected an entity object, found " + JsonKindName(j));
        }
        // Each level is a call, and the paths grow with the depth: a file nested thousands
        // deep would overflow the stack or fill the memory before anything else went wrong.
        if (_depth >= MAX_DEPTH) {
            return Fail(file, path,
                        "entities are nested more than " + std::to_string(MAX_DEPTH) +
                            " deep (children and templates together)");
        }
        // Templates that instance others twice over double at each step.
        if (++_entities > MAX_ENTITIES) {
            return Fail(file, path,
                        "one load may make at most " + std::to_string(MAX_ENTITIES) +
                            " entities (templates included)");
        }
        // Lowers the depth again on every way out, the early fault returns included.
        struct Deeper {
            int& depth;
            explicit Deeper(int& d) : depth(++d) {}
            ~Deeper() { --depth; }
        } deeper(_depth);
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!ENTITY_KEYS.contains(it.key())) {
                return Fail(file, path + "/" + Escape(it.key()),
                            "unknown entity property \"" + it.key() + "\"");
            }
        }
        // Tested before anything is created, because ApplyOverrides needs the "template" text for
        // its messages and a built tree to search.
        if (j.contains("overrides") && !j.contains("template")) {
            return Fail(file, path + "/overrides",
                        "overrides change what a template holds; this entity has no "
                        "\"template\"");
        }
        Entity* e = nullptr;
        Entity* root = fileRoot;
        if (j.contains("template")) {
            const json& t = j["template"];
            if (!t.is_string()) {
                return Fail(file, path + "/template",
                            "expected a template resource path, found " + JsonKindName(t));
            }
            // The template's whole tree is built first, under the same parent, and `e` is its
            // root. The instance's own properties then land on that entity, so an instance adds no
            // extra entity around the template. It does pass through BuildEntity twice, though,
            // once for the instance object and once for the template's, and so uses two levels of
            // depth and two of the entity count.
            e = BuildTemplate(t.get<std::string>(), parent, file, path + "/template");
            if (!e) {
                return nullptr;
            }
            if (!root) {
                root = e;
            }
        } else {
            // A name of the wrong kind is reported by ApplyProperties below.
            const auto name = j.find("name");
            // Without a "name" the entity is called "Entity", and ApplyProperties keeps that since
            // it starts from the current name. Only an entity without a parent is given the scene.
            e = _world.CreateEntity(
                name != j.end() && name->is_string() ? name->get<std::string>() : "Entity", parent,
                parent ? std::nullopt : _scene);
            // Children have a parent made by this load, so only the topmost entities match. A
            // template instance is recorded here by the inner call that creates its root, which is
            // why the template branch above does not record it again.
            if (parent == _externalParent) {
                _roots.push_back(e);
            }
            if (!root) {
                root = e;
            }
        }
        // The last argument turns merging on for an instance, whose root may already hold
        // components from the template.
        if (!ApplyBody(j, *e, root, file, path, j.contains("template"))) {
            return nullptr;
        }
        // By now the template and the instances nested in it have applied their own overrides, so
        // the outer ones are queued behind them and take precedence.
        if (j.contains("overrides") &&
            !ApplyOverrides(j["overrides"], *e, root, j["template"].get<std::string>(), file,
                            path + "/overrides")) {
            return nullptr;
        }
        return e;
    }

    // Applies every field value now that all entities of the load exist.
    bool ApplyFields() {
        // Queue order decides who wins: a template's values are queued while it is built, the
        // instance's after that. If the template gives a field 2 and the instance gives it 5, both
        // are read in turn and 5 remains.
        for (const Pending& p : _pending) {
            Component* c = p.component;
            const TypeInfo& type = *c->Type();
            Resolver resolver(*this, p.root);
            for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
                // These two were used up when the component was created and configured; without
                // the skip they would be reported as unknown fields.
                if (it.key() == "type" || it.key() == "enabled") {
                    continue;
                }
                const FieldInfo* field = type.FindField(it.key());
                const std::string fieldPath = p.path + "/" + Escape(it.key());
                if (!field) {
                    Fail(p.file, fieldPath,
                         "unknown field \"" + it.key() + "\" of component " + type.name);
                    return false;
                }
                std::string error;
                // The resolver carries the root of the file the value was written in, so a
                // relative reference in a template starts at the template's root and one in an
                // instance at the root of the outer file.
                if (!field->read(*c, it.value(), resolver, error)) {
                    Fail(p.file, fieldPath, type.name + "." + it.key() + ": " + error);
                    return false;
                }
            }
        }
        return true;
    }

    // Removes everything this load created; no component code has run yet.
    void Discard() {
        // Goes from newest to oldest. Only the topmost entities are listed, since what hangs below
        // them goes with them.
        for (auto it = _roots.rbegin(); it != _roots.rend(); ++it) {
            _world.DiscardUnawoken(*it);
        }
        _roots.clear();
    }

    const std::vector<Entity*>& Roots() const { return _roots; }
    const std::optional<ContentError>& Error() const { return _error; }

    // Later faults do not replace the first, so a caller further up may fail as well without
    // hiding the cause. `file` is relative to the content folder and is made a full path here. The
    // null result lets functions returning an entity write `return Fail(...)`; the bool ones
    // ignore it.
    Entity* Fail(const std::string& file, const std::string& path, std::string message) {
        if (!_error) {
            _error = ContentError{Resources::Path(file).string(), path, std::move(message)};
        }
        return nullptr;
    }

    // `file` and `path` say where the template is referred to, so a missing or circular template
    // is reported there. Faults inside the template carry its own file name and paths counted from
    // its top.
    Entity* BuildTemplate(const std::string& resource, Entity* parent, const std::string& file,
                          const std::string& path) {
        const std::string templateFile = TemplatePath(resource);
        // The stack holds only templates still being built. Using one twice side by side is fine,
        // while A holding B holding A stops at the reference inside B.
        if (std::find(_templateStack.begin(), _templateStack.end(), templateFile) !=
            _templateStack.end()) {
            return Fail(file, path, "the template \"" + resource + "\" contains itself");
        }
        ContentError fileError;
        const json* t = _loader.File(templateFile, fileError);
        if (!t) {
            return Fail(file, path,
                        "the template \"" + resource + "\" cannot be used: " + fileError.message +
                            " (" + fileError.file + ")");
        }
        _templateStack.push_back(templateFile);
        // The null root makes the template's outermost entity the start of its relative
        // references, wherever the instance sits.
        Entity* e = BuildEntity(*t, parent, templateFile, "", nullptr);
        _templateStack.pop_back();
        return e;
    }

private:
    // Field values of one component waiting for ApplyFields. Neither the component nor the JSON is
    // owned: the JSON belongs to the loader's file cache, and a component that is removed before
    // ApplyFields must first be taken out of the queue with Forget.
    struct Pending {
        Component* component;
        const json* fields;
        Entity* root;
        // Copied, because callers pass paths that are put together on the spot and gone after the
        // call.
        std::string file;
        std::string path;
    };

    class Resolver : public FieldContext {
    public:
        Resolver(const Build& build, Entity* root) : _build(build), _root(root) {}
        const TypeRegistry& Registry() const override { return _build._loader._registry; }
        // A path without a leading '/' is searched from the root of the file it was written in.
        // For "/Canvas/Panel" the root name is "Canvas" and the rest "Panel"; for "/Canvas" the
        // rest is empty.
        Entity* ResolveEntity(std::string_view path) const override {
            if (!path.starts_with('/')) {
                return _root ? _root->Find(path) : nullptr;
            }
            path.remove_prefix(1);
            const size_t cut = path.find('/');
            const std::string_view first = path.substr(0, cut);
            const std::string_view rest =
                cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
            // This load's own roots go first, so a scene that is already loaded cannot capture a
            // reference by having a root of the same name. They also include a root made under an
            // external parent, which is not a root of the world. If several share the name, the
            // search goes on until one of them has the rest of the path.
            for (Entity* r : _build._roots) {
                if (r->Name() == first) {
                    if (Entity* found = r->Find(rest)) {
                        return found;
                    }
                }
            }
            for (Entity* r : _build._world.Roots()) {
                // An entity on its way out must not become the target of a new reference.
                if (r->Name() == first && !r->IsDestroying()) {
                    if (Entity* found = r->Find(rest)) {
                        return found;
                    }
                }
            }
            return nullptr;
        }

    private:
        const Build& _build;
        Entity* _root;
    };

    // Reads everything into locals that start with the entity's current values and sets them only
    // after all have been read. A key that is absent therefore keeps what the entity had, such as
    // the template's scale on an instance, and a fault leaves the entity unchanged.
    bool ApplyProperties(const json& j, Entity& e, const std::string& file,
                         const std::string& path) {
        std::string error;
        // Entity properties hold no references, and the tree is not complete yet, so this context
        // finds no entities.
        NullContext none(_loader._registry);
        auto read = [&](const char* key, auto& value) {
            if (!j.contains(key)) {
                return true;
            }
            using V = std::decay_t<decltype(value)>;
            if (!FieldCodec<V>::Read(j[key], none, value, error)) {
                Fail(file, path + "/" + key, error);
                return false;
            }
            return true;
        };
        std::string name = e.Name();
        std::string tag = e.Tag();
        int layer = e.Layer();
        bool active = e.ActiveSelf();
        glm::vec3 position = e.GetTransform().LocalPosition();
        glm::quat rotation = e.GetTransform().LocalRotation();
        glm::vec3 scale = e.GetTransform().LocalScale();
        if (!read("name", name) || !read("tag", tag) || !read("active", active) ||
            !read("position", position) || !read("rotation", rotation) || !read("scale", scale)) {
            return false;
        }
        // Layers may be given by name, so this value goes through Layers and not through the plain
        // int codec.
        if (j.contains("layer") && !Layers::Read(j["layer"], *Layers::Current(), layer, error)) {
            Fail(file, path + "/layer", error);
            return false;
        }
        e.SetName(name);
        e.SetTag(tag);
        e.SetLayer(layer);
        e.GetTransform().SetLocalPosition(position);
        e.GetTransform().SetLocalRotation(rotation);
        e.GetTransform().SetLocalScale(scale);
        e.SetActive(active);
        return true;
    }

    // Properties, components and children of an entity object. On a template instance (or an
    // override inside one) a listed component is merged into the first of its type, and children
    // are added after the template's own.
    bool ApplyBody(const json& j, Entity& e, Entity* root, const std::string& file,
                   const std::string& path, bool merge) {
        if (!ApplyProperties(j, e, file, path)) {
            return false;
        }
        if (j.contains("components")) {
            const json& list = j["components"];
            if (!list.is_array()) {
                Fail(file, path + "/components",
                     "expected an array of components, found " + JsonKindName(list));
                return false;
            }
            for (size_t i = 0; i < list.size(); ++i) {
                // The index goes into the path, so a fault in the second component is reported
                // under "/components/1".
                if (!AddComponent(list[i], e, root, file, path + "/components/" + std::to_string(i),
                                  merge)) {
                    return false;
                }
            }
        }
        if (j.contains("children")) {
            const json& list = j["children"];
            if (!list.is_array()) {
                Fail(file, path + "/children",
                     "expected an array of entities, found " + JsonKindName(list));
                return false;
            }
            // Children are handed the same root as their parent, so references in one file share a
            // starting point however deep they are written.
            for (size_t i = 0; i < list.size(); ++i) {
                if (!BuildEntity(list[i], &e, file, path + "/children/" + std::to_string(i),
                                 root)) {
                    return false;
                }
            }
        }
        return true;
    }

    // `"overrides": {"<path>": {...} | null, "<path>:<Type>": {...} | null}` on an instance of
    // `resource`: each key names an entity inside the built template by its name path, with an
    // optional component type. An object changes the entity (as an instance changes its root) or
    // the component's fields (adding the component when the entity has none); null removes it.
    bool ApplyOverrides(const json& overrides, Entity& instance, Entity* root,
                        const std::string& resource, const std::string& file,
                        const std::string& path) {
        if (!overrides.is_object()) {
            Fail(file, path,
                 "expected an object of \"Path\" or \"Path:Type\" keys, found " +
                     JsonKindName(overrides));
            return false;
        }
        // The keys come sorted, with '/' before ':', so "Visual/Body" is handled before
        // "Visual/Body/Hand", and that before "Visual/Body:Light". Removing "Visual" with null
        // therefore turns a later "Visual/Body" key into a fault, as there is nothing left to
        // find.
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            const std::string& key = it.key();
            const json& change = it.value();
            const std::string at = path + "/" + Escape(key);
            // The first ':' splits the key: "Visual/Body:BoxCollider" gives the path "Visual/Body"
            // and the type "BoxCollider". Without one, the whole key is the path. An entity with
            // ':' in its name cannot be reached this way.
            const size_t colon = key.find(':');
            const std::string entityPath = key.substr(0, colon);
            if (entityPath.empty() || entityPath == ".") {
                Fail(file, at,
                     "an override names an entity inside the template (\"Visual/Body\"); the "
                     "instance's own properties and components change its root");
                return false;
            }
            Entity* target = instance.Find(entityPath);
            // The second test catches any other spelling that leads back to the instance's root,
            // which the check on the text above does not see.
            if (!target || target == &instance) {
                Fail(file, at,
                     "the template \"" + resource + "\" has no entity \"" + entityPath + "\"");
                return false;
            }
            if (colon == std::string::npos) {
                if (!OverrideEntity(change, *target, root, file, at)) {
                    return false;
                }
                continue;
            }
            const std::string typeName = key.substr(colon + 1);
            const TypeInfo* type = _loader._registry.Find(typeName);
            if (!type) {
                Fail(file, at, "unknown component type \"" + typeName + "\"");
                return false;
            }
            Component* c = FirstOfType(*target, *type);
            if (change.is_null()) {
                if (!c) {
                    Fail(file, at,
                         "\"" + entityPath + "\" in the template \"" + resource + "\" has no " +
                             typeName + " to remove");
                    return false;
                }
                // Has to come before the removal; otherwise ApplyFields would follow a pointer to
                // a component that is gone.
                Forget(*c);
                _world.DiscardUnawoken(*c);
                continue;
            }
            if (!change.is_object()) {
                Fail(file, at,
                     "expected an object of field values, or null to remove the component, "
                     "found " +
                         JsonKindName(change));
                return false;
            }
            // ApplyFields skips "type", so without this check a type that contradicts the key
            // would be ignored silently.
            if (change.contains("type")) {
                Fail(file, at + "/type", "the key already names the component type");
                return false;
            }
            // A missing component is added here, while the null case above treats it as a fault.
            if (!c && !(c = Create(*target, *type, file, at))) {
                return false;
            }
            if (!Configure(*c, change, root, file, at)) {
                return false;
            }
        }
        return true;
    }

    // Handles a key without a component type: null removes the entity and its subtree, and an
    // object is applied to it in the way an instance changes its root.
    bool OverrideEntity(const json& change, Entity& target, Entity* root, const std::string& file,
                        const std::string& at) {
        if (change.is_null()) {
            std::vector<Entity*> tree{&target};
            // Collects the subtree level by level. The list grows while it is walked, which is why
            // the loop uses an index: push_back may move the elements and would invalidate an
            // iterator.
            for (size_t i = 0; i < tree.size(); ++i) {
                for (Entity* child : tree[i]->Children()) {
                    tree.push_back(child);
                }
            }
            // The whole subtree is about to go, so the values queued for each of its components
            // are dropped first.
            for (Entity* e : tree) {
                for (const auto& c : e->Components()) {
                    Forget(*c);
                }
            }
            _world.DiscardUnawoken(&target);
            return true;
        }
        if (!change.is_object()) {
            Fail(file, at,
                 "expected an object of entity changes, or null to remove the entity, found " +
                     JsonKindName(change));
            return false;
        }
        // Both are in ENTITY_KEYS and would pass the check below, and ApplyBody does not look at
        // them, so they are turned down here with a message of their own.
        for (const char* key : {"template", "overrides"}) {
            if (change.contains(key)) {
                Fail(file, at + "/" + key,
                     "an override changes the entity in place; \"" + std::string(key) +
                         "\" belongs on an instance");
                return false;
            }
        }
        for (auto it = change.begin(); it != change.end(); ++it) {
            if (!ENTITY_KEYS.contains(it.key())) {
                Fail(file, at + "/" + Escape(it.key()),
                     "unknown entity property \"" + it.key() + "\"");
                return false;
            }
        }
        return ApplyBody(change, target, root, file, at, true);
    }

    // Creates the component, or finds the one to merge into, and then queues its fields. The type
    // is looked up first, so an unknown name creates nothing.
    bool AddComponent(const json& cj, Entity& e, Entity* root, const std::string& file,
                      const std::string& path, bool mergeIntoExisting) {
        if (!cj.is_object()) {
            Fail(file, path, "expected a component object, found " + JsonKindName(cj));
            return false;
        }
        if (!cj.contains("type") || !cj["type"].is_string()) {
            Fail(file, path + "/type", "every component needs a \"type\" text");
            return false;
        }
        const std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* type = _loader._registry.Find(typeName);
        if (!type) {
            Fail(file, path + "/type", "unknown component type \"" + typeName + "\"");
            return false;
        }
        // On a plain entity, two listed components of one type become two components. When
        // merging, both entries go to the first of that type, the later one winning for fields
        // they share.
        Component* c = mergeIntoExisting ? FirstOfType(e, *type) : nullptr;
        if (!c && !(c = Create(e, *type, file, path + "/type"))) {
            return false;
        }
        return Configure(*c, cj, root, file, path);
    }

    // Compares the address of the type description, so only the exact type matches and a component
    // of a derived type does not count.
    static Component* FirstOfType(const Entity& e, const TypeInfo& type) {
        for (const auto& existing : e.Components()) {
            if (existing->Type() == &type) {
                return existing.get();
            }
        }
        return nullptr;
    }

    Component* Create(Entity& e, const TypeInfo& type, const std::string& file,
                      const std::string& path) {
        // A type without a create function cannot be made from content, even though the registry
        // knows its name.
        if (!type.create) {
            Fail(file, path, "the component type " + type.name + " is abstract");
            return nullptr;
        }
        return e.AddComponent(type);
    }

    // Takes the enabled flag now and queues the field values for when the whole tree exists.
    bool Configure(Component& c, const json& cj, Entity* root, const std::string& file,
                   const std::string& path) {
        // When the key is absent the flag is left alone, so a component merged from a template
        // keeps the state the template gave it.
        if (cj.contains("enabled")) {
            if (!cj["enabled"].is_boolean()) {
                Fail(file, path + "/enabled", "expected true or false");
                return false;
            }
            c.SetEnabled(cj["enabled"].get<bool>());
        }
        // Keeps the address of `cj`, so callers must pass an object inside a cached file and never
        // a temporary.
        _pending.push_back(Pending{&c, &cj, root, file, path});
        return true;
    }

    // Drops the queued field values of a component an override removes.
    void Forget(const Component& c) {
        std::erase_if(_pending, [&](const Pending& p) { return p.component == &c; });
    }

    // Context for values read while the tree is still being built: type lookups work, entity
    // lookups find nothing.
    class NullContext : public FieldContext {
    public:
        explicit NullContext(const TypeRegistry& r) : _r(r) {}
        const TypeRegistry& Registry() const override { return _r; }
        Entity* ResolveEntity(std::string_view) const override { return nullptr; }

    private:
        const TypeRegistry& _r;
    };

    ContentLoader& _loader;
    World& _world;
    std::optional<SceneId> _scene;
    // Null when new entities are to be roots of the world. It is compared with the parent of each
    // new entity to tell which ones belong in `_roots`.
    Entity* _externalParent;
    std::vector<Entity*> _roots;
    std::vector<Pending> _pending;
    // Files of the templates being built at the moment, outermost first.
    std::vector<std::string> _templateStack;
    std::optional<ContentError> _error;
    int _depth = 0;
    // Only grows during a load, unlike the depth: removing an entity by an override does not give
    // its place back.
    int _entities = 0;
};

ContentLoader::ContentLoader(const TypeRegistry& registry) : _registry(registry) {}

// Returns the parsed file, reading it on first use. The cache owns the result, and the pointer
// stays valid when more files are added, up to ClearCache. Failures are not stored, so a file that
// has been repaired is picked up on the next try. `error` means something only when the result is
// null.
const json* ContentLoader::File(const std::string& relative, ContentError& error) {
    auto it = _files.find(relative);
    if (it != _files.end()) {
        return it->second.get();
    }
    error.file = Resources::Path(relative).string();
    // Comes before the existence check, so a path that leads outside is never looked up on disk.
    if (!Resources::Inside(relative)) {
        error.message = "the path leaves the content folder";
        return nullptr;
    }
    if (!Resources::Exists(relative)) {
        error.message = "the file is missing";
        return nullptr;
    }
    std::optional<json> parsed = Resources::ReadJson(relative);
    if (!parsed) {
        error.message = "the file is not valid JSON (see the line above)";
        return nullptr;
    }
    auto shared = std::make_shared<const json>(std::move(*parsed));
    _files.emplace(relative, shared);
    return shared.get();
}

// Pointers obtained from File dangle after this, including those in a Build's queue, so it must
// not run while a load is under way.
void ContentLoader::ClearCache() {
    _files.clear();
    ResourceCache::Clear();
}

// The last stop of a failed load, called once for each: it keeps the fault for LastError and
// writes it to the log.
void ContentLoader::Fail(const ContentError& error) {
    _lastError = error;
    Log::Error(error.Text());
}

bool ContentLoader::LoadScene(World& world, const std::string& name, SceneId scene) {
    const std::string file = ScenePath(name);
    ContentError fileError;
    const json* j = File(file, fileError);
    if (!j) {
        // File has already set the full path, so this fault goes straight to the loader's Fail; no
        // Build or batch has been started yet.
        fileError.message = "cannot load the scene \"" + name + "\": " + fileError.message;
        Fail(fileError);
        return false;
    }
    Build build(*this, world, scene);
    // From here on each way out has to call EndBatch.
    world.BeginBatch();
    bool ok = true;
    if (!j->is_object() || !j->contains("entities") || !(*j)["entities"].is_array()) {
        build.Fail(file, "", "a scene file holds {\"entities\": [ ... ]}");
        ok = false;
    } else {
        for (auto it = j->begin(); it != j->end() && ok; ++it) {
            if (it.key() != "entities") {
                build.Fail(file, "/" + Escape(it.key()),
                           "unknown scene property \"" + it.key() + "\"");
                ok = false;
            }
        }
        const json& list = (*j)["entities"];
        for (size_t i = 0; ok && i < list.size(); ++i) {
            ok = build.BuildEntity(list[i], nullptr, file, "/entities/" + std::to_string(i),
                                   nullptr) != nullptr;
        }
    }
    // Runs only when all entities were built, since the fields may refer to any of them.
    ok = ok && build.ApplyFields();
    if (!ok) {
        // Must come before EndBatch, because Discard relies on nothing from this load having been
        // awoken.
        build.Discard();
        world.EndBatch();
        // Read without a test, so any step that returns false or null must have called Build::Fail
        // before.
        Fail(*build.Error());
        return false;
    }
    // Cleared before EndBatch, so a fault that another load records while the batch ends would not
    // be wiped.
    _lastError.reset();
    world.EndBatch();
    return true;
}

Entity* ContentLoader::Instantiate(World& world, const std::string& path,
                                   std::optional<glm::vec3> position,
                                   std::optional<glm::quat> rotation, Entity* parent) {
    // Passing the parent on makes the new entity count as this load's root, so a fault discards
    // the entity and leaves the parent in place.
    Build build(*this, world, std::nullopt, parent);
    world.BeginBatch();
    Entity* root = build.BuildTemplate(path, parent, "", "");
    const bool ok = root && build.ApplyFields();
    if (!ok) {
        build.Discard();
        world.EndBatch();
        ContentError error = *build.Error();
        // When the requested template itself cannot be opened, no content file refers to it, so
        // the fault is pointed at the template's own file.
        if (error.jsonPath.empty() && error.file == Resources::Path("").string()) {
            error.file = Resources::Path(TemplatePath(path)).string();
        }
        Fail(error);
        return nullptr;
    }
    // Replaces what the template file set for its root, and does so before the batch ends. A value
    // that is not given leaves the template's own.
    if (position) {
        root->GetTransform().SetPosition(*position);
    }
    if (rotation) {
        root->GetTransform().SetRotation(*rotation);
    }
    _lastError.reset();
    world.EndBatch();
    return root;
}

// Goes through the same Build steps as a real load, so a reference that cannot be resolved is
// found too, and not just faults in the structure.
bool ContentLoader::Check(World& world, const std::string& relative) {
    Build build(*this, world, std::nullopt);
    world.BeginBatch();
    bool ok = true;
    if (relative.starts_with("scenes/")) {
        ContentError fileError;
        const json* j = File(relative, fileError);
        if (!j) {
            build.Fail(relative, "", fileError.message);
            ok = false;
        } else if (!j->is_object() || !j->contains("entities") || !(*j)["entities"].is_array()) {
            build.Fail(relative, "", "a scene file holds {\"entities\": [ ... ]}");
            ok = false;
        } else {
            const json& list = (*j)["entities"];
            for (size_t i = 0; ok && i < list.size(); ++i) {
                ok = build.BuildEntity(list[i], nullptr, relative, "/entities/" + std::to_string(i),
                                       nullptr) != nullptr;
            }
        }
    } else {
        std::string resource = relative;
        if (resource.ends_with(".json")) {
            // BuildTemplate adds the ending itself: "Game/Enemy.json" has 15 characters and is cut
            // to the 10 of "Game/Enemy".
            resource.resize(resource.size() - 5);
        }
        ok = build.BuildTemplate(resource, nullptr, relative, "") != nullptr;
    }
    ok = ok && build.ApplyFields();
    // Done whether or not the check passed, since nothing may stay in the world. The recorded
    // fault survives it, so it can still be reported below.
    build.Discard();
    world.EndBatch();
    if (!ok) {
        Fail(*build.Error());
        return false;
    }
    _lastError.reset();
    return true;
}

}  // namespace ink
