#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class Image;
class TypeRegistry;
}  // namespace ink

// Shows on a survival location's menu button the best stars earned there. The slots are filled
// once, when the menu opens; a menu visit never changes the stored stars.
class MenuButtonSurvivalGame : public ink::Component {
public:
    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;

private:
    int32_t _survivalLevelIndex = 0;
    // The star slots, in display order.
    std::vector<ink::Handle<ink::Image>> _stars;
    // The full and empty star looks, images kept in the scene for their picture and colour.
    ink::Handle<ink::Image> _starFull;
    ink::Handle<ink::Image> _starEmpty;
};
