#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/menus/MultiplayerMatchInfo.h"

namespace ink {
class Image;
class InputField;
class Text;
class Toggle;
class TypeRegistry;
}  // namespace ink

// The match set-up panel: map, number of players, cycling maps and bots. The choices outlive
// the panel and the scene; the start button plays a survival match on the chosen map.
class UIMultiplayerCreateGame : public ink::Component {
public:
    // Absent until the panel first opens.
    inline static std::shared_ptr<MultiplayerMatchInfo> Info;

    void OnButtonNextMap();
    void OnButtonPreviousMap();
    void OnInputSettings();
    void OnButtonStartGame();

    // A whole decimal number that fits 32 bits, blanks around it and a leading sign allowed;
    // anything else is nothing.
    static std::optional<int32_t> ParsePlayers(std::string_view text);

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;

private:
    void RefreshSettings();
    void RefreshMapImage();
    int32_t MapCount() const { return int32_t(_locationImages.size()); }

    ink::Handle<ink::InputField> _inputFieldMaxPlayers;
    ink::Handle<ink::Toggle> _cycleMapsToggle;
    ink::Handle<ink::Toggle> _useBotsToggle;
    // The look of each map (its length is the number of maps) and its name.
    std::vector<ink::Handle<ink::Image>> _locationImages;
    std::vector<std::string> _locationNames;
    ink::Handle<ink::Image> _locationImage;
    ink::Handle<ink::Text> _locationName;
};
