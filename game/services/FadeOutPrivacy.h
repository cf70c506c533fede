#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class CanvasGroup;
class TypeRegistry;
}  // namespace ink

// The overlay that darkens the screen after consent is withdrawn: clear when shown, opaque
// one second later.
class FadeOutPrivacy : public ink::Component {
public:
    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void Update() override;

private:
    ink::Handle<ink::CanvasGroup> _canvasGroup;
};
