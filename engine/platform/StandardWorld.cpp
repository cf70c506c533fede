/*
 * Builds a world with its content loader and the chosen engine systems, and takes them apart again
 * in a fixed order. Both constructors settle on a type registry first, build the loader and the
 * world on it, and finish in AddSystems. When physics and drawing are both chosen, two probes are
 * also installed through static setters; they look up the current world at each call instead of
 * holding on to this one. The destructor drops the world before it clears those probes.
 */
#include "engine/platform/StandardWorld.h"

#include <functional>
#include <optional>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/CameraArm.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/SceneryProbe.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/ServicesSystem.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"

namespace ink {

void StandardWorld::RegisterEngineTypes(TypeRegistry& registry) {
    RegisterInputTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterNavTypes(registry);
    RegisterAnimTypes(registry);
    RegisterAudioTypes(registry);
    RegisterRenderTypes(registry);
    RegisterUITypes(registry);
}

TypeRegistry& StandardWorld::DefaultTypes() {
    return TypeRegistry::Instance();
}

StandardWorld::StandardWorld(const WorldSystems& systems, TypeRegistry& types)
    : _types(&types),
      _content(std::make_unique<ContentLoader>(types)),
      _world(std::make_unique<World>(types)) {
    AddSystems(systems);
}

// Members are initialised in the order the header declares them, so _ownTypes exists by the time
// _types takes its address. The loader and the world wait for the body, because the registry is
// still empty until the two registration steps have run.
StandardWorld::StandardWorld(const WorldSystems& systems,
                             const std::function<void(TypeRegistry&)>& addTypes)
    : _ownTypes(std::make_unique<TypeRegistry>()), _types(_ownTypes.get()) {
    RegisterEngineTypes(*_types);
    // Runs after the engine's own types, so `addTypes` can count on finding them registered. It is
    // called without a check: an empty std::function throws here.
    addTypes(*_types);
    _content = std::make_unique<ContentLoader>(*_types);
    _world = std::make_unique<World>(*_types);
    AddSystems(systems);
}

void StandardWorld::AddSystems(const WorldSystems& systems) {
    _world->SetContent(_content.get());
    if (systems.input) {
        // The world owns the system; the pointer kept here is only a shortcut for Input() and is
        // valid as long as _world is. A system that is not chosen leaves its pointer null.
        _input = &_world->AddSystem(std::make_unique<InputSystem>());
    }
    if (systems.navigation) {
        _world->AddSystem(std::make_unique<NavWorld>());
    }
    if (systems.physics) {
        _physics = &_world->AddSystem(std::make_unique<PhysicsWorld>());
    }
    if (systems.animation) {
        _world->AddSystem(std::make_unique<AnimationSystem>());
    }
    if (systems.audio) {
        _world->AddSystem(std::make_unique<AudioSystem>(systems.audioOutput));
    }
    if (systems.render) {
        _render = &_world->AddSystem(std::make_unique<RenderSystem>());
    }
    if (systems.physics && systems.render) {
        // Blob shadows lie on whatever solid surface is below a character.
        _groundProbe = true;
        BlobShadow::SetGroundProbe(
            [](const glm::vec3& from, float maxDistance) -> std::optional<float> {
                // Looked up at each call, since the lambda captures nothing. A current world
                // without physics gives no ground rather than a crash.
                PhysicsWorld* physics = World::Current().GetSystem<PhysicsWorld>();
                RaycastHit hit;
                if (!physics || !physics->Raycast(from, glm::vec3(0, -1, 0), hit, maxDistance,
                                                  PhysicsWorld::DEFAULT_RAYCAST_LAYERS)) {
                    return std::nullopt;
                }
                // The answer is a height in the world, not a distance: a ray from y = 5 that meets
                // a floor at y = 2 returns 2.
                return hit.point.y;
            });
        // A following camera keeps in front of whatever is drawn, collider or not.
        CameraArm::SetSightProbe([](const Entity& subject, const glm::vec3& from,
                                    const glm::vec3& direction, float maxDistance, float radius) {
            return SceneryProbe::Cast(World::Current(), subject, from, direction, maxDistance,
                                      radius);
        });
    }
    if (systems.ui) {
        _ui = &_world->AddSystem(std::make_unique<UISystem>());
    }
    if (systems.services) {
        _world->AddSystem(std::make_unique<ServicesSystem>());
    }
}

StandardWorld::~StandardWorld() {
    // The world goes first: its components may still talk to the content and the systems.
    _world.reset();
    // Only a world that installed the probes clears them, so destroying one without physics or
    // drawing leaves the hooks alone. After this body the members go in reverse order: the loader,
    // then the registry if it is owned.
    if (_groundProbe) {
        BlobShadow::SetGroundProbe(nullptr);
        CameraArm::SetSightProbe(nullptr);
        SceneryProbe::Forget();
    }
}

}  // namespace ink
