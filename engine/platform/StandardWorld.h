#pragma once

#include <functional>
#include <memory>

#include "engine/audio/AudioSystem.h"

namespace ink {

class ContentLoader;
class InputSystem;
class PhysicsWorld;
class RenderSystem;
class TypeRegistry;
class UISystem;
class World;

// The engine systems a world is given. Whichever are chosen go in the engine's frame order:
// input is sampled first; navigation agents move before colliders sync, so triggers see where
// they went in the same step; then physics, animation and audio; the 3D picture is drawn, and
// widgets come next: they take their touches right after input and draw over the picture; the
// outside services (an advert loading) get their share of real time last.
struct WorldSystems {
    bool input = true;
    bool navigation = true;
    bool physics = true;
    bool animation = true;
    bool audio = true;
    AudioOutput audioOutput = AudioOutput::Silent;
    bool render = true;
    bool ui = true;
    bool services = true;

    // Nothing chosen: a fixture turns on what its behaviour needs.
    static WorldSystems None() {
        return {false, false, false, false, false, AudioOutput::Silent, false, false, false};
    }
};

// A world with its content loader and engine systems, put together in one place for the game's
// runtime, the test fixtures and the benchmarks. It becomes the current world for its lifetime.
// With physics and drawing, blob shadows find the ground below them by ray cast.
class StandardWorld {
public:
    // Content is read with the types of `types`, which the world's components are.
    explicit StandardWorld(const WorldSystems& systems = {}, TypeRegistry& types = DefaultTypes());
    // A world with a registry of its own, shared with nothing else in the process: every engine
    // type, then what `addTypes` registers (the game's).
    StandardWorld(const WorldSystems& systems, const std::function<void(TypeRegistry&)>& addTypes);
    ~StandardWorld();
    StandardWorld(const StandardWorld&) = delete;
    StandardWorld& operator=(const StandardWorld&) = delete;

    // Registers the component types of every engine module (input, physics, navigation,
    // animation, audio, drawing, widgets) in `registry`.
    static void RegisterEngineTypes(TypeRegistry& registry);
    // The process-wide registry, for worlds that are given no registry of their own.
    static TypeRegistry& DefaultTypes();

    // The registry this world's content and components are read with.
    TypeRegistry& Types() { return *_types; }

    World& GetWorld() { return *_world; }
    ContentLoader& Content() { return *_content; }
    // Null for a system that was not chosen.
    InputSystem* Input() const { return _input; }
    PhysicsWorld* Physics() const { return _physics; }
    RenderSystem* Render() const { return _render; }
    UISystem* UI() const { return _ui; }

private:
    void AddSystems(const WorldSystems& systems);

    std::unique_ptr<TypeRegistry> _ownTypes;  // before the world, which reads it to the end
    TypeRegistry* _types = nullptr;
    std::unique_ptr<ContentLoader> _content;
    std::unique_ptr<World> _world;
    InputSystem* _input = nullptr;
    PhysicsWorld* _physics = nullptr;
    RenderSystem* _render = nullptr;
    UISystem* _ui = nullptr;
    bool _groundProbe = false;
};

}  // namespace ink
