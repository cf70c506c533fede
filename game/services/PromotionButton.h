#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

// What the menu's promotion buttons share: the button object, its picture and the candidate
// pictures one is drawn from.
class PromotionButton : public ink::Component {
public:
    void SetButtonActive(bool isActive);

protected:
    // Shows one of `_sprites`, drawn uniformly, on `_image`; the index drawn, or -1 when there
    // is nothing to draw from (the image keeps its own look then).
    int DrawPicture();

    template <class T>
    static ink::TypeBuilder<T>& AddFields(ink::TypeBuilder<T>& type) {
        return type.Field("_buttonGO", &PromotionButton::_buttonGO)
            .Field("_image", &PromotionButton::_image)
            .Field("_sprites", &PromotionButton::_sprites)
            .Method("SetButtonActive", &PromotionButton::SetButtonActive);
    }

    ink::Handle<ink::Entity> _buttonGO;
    ink::Handle<ink::Image> _image;
    std::vector<ink::Handle<ink::Image>> _sprites;
};
