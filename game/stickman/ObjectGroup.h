#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Handle.h"

namespace ink {
class TypeRegistry;
}

// A named set of objects shown and hidden together: one weapon model or one arms pose of a
// stickman. The group's own object name is the key its controller selects it by.
class ObjectGroup : public ink::Component {
public:
    void SetObjectGroupEnabled(bool isEnabled);
    bool IsGroupEnabled() const { return _isActive; }

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;

private:
    std::vector<ink::Handle<ink::Entity>> _objects;
    bool _onByDefault = false;
    bool _isActive = false;
};
