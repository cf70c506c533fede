#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class Image;
class TypeRegistry;
}  // namespace ink

// The white cover over a starting scene: fully opaque for `_delay` seconds, so the first frames
// of a host and its content arriving are never seen, then fading out over a second.
class UILoading : public ink::Component {
public:
    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;
    void Update() override;

private:
    ink::Handle<ink::Image> _image;
    float _delay = 0.0f;
};
