#pragma once

#include <vector>

#include "engine/core/Handle.h"

namespace ink {
class Entity;
class Image;
}  // namespace ink

// Shows one of `pictures`, drawn uniformly, on `image`; the index drawn, or -1 when there is
// nothing to draw from (the image keeps its own look then).
int DrawPromotionPicture(ink::Image* image, const std::vector<ink::Handle<ink::Image>>& pictures);

void ShowPromotionButton(const ink::Handle<ink::Entity>& button, bool shown);
