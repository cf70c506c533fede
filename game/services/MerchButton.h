#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Handle.h"

namespace ink {
class Image;
class TypeRegistry;
}  // namespace ink

// The merchandise button: a random one of its pictures, opening the shop address of that
// picture. Content that gives fewer addresses than pictures hides the button rather than open
// a page that does not match.
class MerchButton : public ink::Component {
public:
    inline static ink::Handle<MerchButton> Instance;
    inline static bool IsActive = false;

    static int32_t LevelLoadCounter() { return _levelLoadCounter; }
    static void ResetRun() { _levelLoadCounter = 0; }
    int32_t Index() const { return index; }

    void OnPressMerch();
    void SetButtonActive(bool isActive);

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;

private:
    inline static int32_t _levelLoadCounter = 0;

    ink::Handle<ink::Entity> _buttonGO;
    ink::Handle<ink::Image> _image;
    std::vector<ink::Handle<ink::Image>> _sprites;
    std::vector<std::string> _storeLinks;
    int32_t index = -1;
};
