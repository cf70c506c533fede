#pragma once

#include "engine/core/Component.h"

namespace ink {
class TypeRegistry;
}

// What a floor button sets off. The base does nothing; each kind of activator overrides what
// it needs.
class SceneButtonActivator : public ink::Component {
public:
    virtual void OnPress() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;
    void Update() override;
};
