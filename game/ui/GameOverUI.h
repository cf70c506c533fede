#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class Entity;
class Image;
class Text;
class TypeRegistry;
}  // namespace ink

// Fills the game-over panel each time it is shown: this match's time, the location's best, and
// the stars of both.
class GameOverUI : public ink::Component {
public:
    void SetStarsTop(int count);
    void SetStarsCurrent(int count);

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;

private:
    void SetStars(const std::vector<ink::Handle<ink::Image>>& images, int count) const;

    ink::Handle<ink::Text> _secondsAmountText;
    ink::Handle<ink::Text> _highScoreText;
    ink::Handle<ink::Text> _playLevelsText;
    ink::Handle<ink::Entity> _newRecordText;
    // The two star looks are images kept in the scene (usually hidden); a star image takes the
    // picture, shape, glyph and colour of one of them.
    ink::Handle<ink::Image> _starFull;
    ink::Handle<ink::Image> _starEmpty;
    std::vector<ink::Handle<ink::Image>> _starsTop;
    std::vector<ink::Handle<ink::Image>> _starsCurrent;
};
