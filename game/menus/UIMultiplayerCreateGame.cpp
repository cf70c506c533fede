/*
 * Edits one shared match record through the panel's widgets. Start creates the record if there is
 * none and RefreshSettings copies it into the widgets. From then on the map buttons change
 * MapIndex and redraw the map, while OnInputSettings copies the toggles and the player field back
 * into the record. Info is static, so a later panel begins with the same choices. Starting a game
 * hands just the map index to MainMenuController.
 */
#include "game/menus/UIMultiplayerCreateGame.h"

#include <charconv>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/menus/MainMenuController.h"

// Trims the blanks, drops one leading plus and lets from_chars read the rest. " +8 " gives 8 and
// "-3" gives -3, so a caller that needs a positive number has to check for it.
std::optional<int32_t> UIMultiplayerCreateGame::ParsePlayers(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);  // from_chars takes a minus only
        // Without this test "+-5" would pass as -5 once the plus is gone.
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars succeeds on "8a" by stopping at the "a", so the end pointer is compared as well.
    // Overflow is reported through the error code.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

void UIMultiplayerCreateGame::Start() {
    // A new record has map 0, 4 players, and both map cycling and bots on; an existing one is left
    // alone.
    if (!Info) {
        Info = std::make_shared<MultiplayerMatchInfo>(0, 4, true, true);
    }
    RefreshSettings();
}

void UIMultiplayerCreateGame::RefreshSettings() {
    // The widgets show the record without calling back into OnInputSettings, which would copy
    // a half-shown record over itself.
    if (_useBotsToggle) {
        _useBotsToggle->SetIsOnWithoutNotify(Info->AddBots);
    }
    if (_cycleMapsToggle) {
        _cycleMapsToggle->SetIsOnWithoutNotify(Info->CycleMaps);
    }
    if (_inputFieldMaxPlayers) {
        _inputFieldMaxPlayers->SetTextWithoutNotify(std::to_string(Info->MaxPlayers));
    }
    RefreshMapImage();
}

void UIMultiplayerCreateGame::RefreshMapImage() {
    // With no maps the clamp below would have an upper bound of -1, and there would be no image to
    // index.
    if (MapCount() == 0) {
        return;
    }
    // A record kept from a run with more maps shows the nearest map there is.
    Info->MapIndex = std::clamp(Info->MapIndex, 0, MapCount() - 1);
    const ink::Image* look = _locationImages[size_t(Info->MapIndex)].Get();
    if (look && _locationImage) {
        _locationImage->CopyLook(*look);
    }
    // The images alone set the number of maps, so the list of names may be shorter and is checked
    // separately.
    if (_locationName && size_t(Info->MapIndex) < _locationNames.size()) {
        _locationName->SetText(_locationNames[size_t(Info->MapIndex)]);
    }
}

void UIMultiplayerCreateGame::OnButtonNextMap() {
    if (!Info || MapCount() == 0) {
        return;
    }
    // Goes round at the end: with 3 maps, index 2 is followed by 0.
    Info->MapIndex = Info->MapIndex + 1 >= MapCount() ? 0 : Info->MapIndex + 1;
    RefreshMapImage();
}

void UIMultiplayerCreateGame::OnButtonPreviousMap() {
    if (!Info || MapCount() == 0) {
        return;
    }
    // Goes round the other way: with 3 maps, index 0 steps back to 2.
    Info->MapIndex = Info->MapIndex - 1 < 0 ? MapCount() - 1 : Info->MapIndex - 1;
    RefreshMapImage();
}

void UIMultiplayerCreateGame::OnInputSettings() {
    if (!Info) {
        return;
    }
    if (_useBotsToggle) {
        Info->AddBots = _useBotsToggle->IsOn();
    }
    if (_cycleMapsToggle) {
        Info->CycleMaps = _cycleMapsToggle->IsOn();
    }
    if (_inputFieldMaxPlayers) {
        // Text that ParsePlayers refuses is recorded as 0, and the field keeps what was typed.
        Info->MaxPlayers = ParsePlayers(_inputFieldMaxPlayers->GetText()).value_or(0);
    }
}

void UIMultiplayerCreateGame::OnButtonStartGame() {
    MainMenuController* menu = GetWorld().FindObjectOfType<MainMenuController>();
    // Without a main menu in the world, or before there is a record, the press does nothing.
    if (menu && Info) {
        menu->OnButtonSurvival(Info->MapIndex);
    }
}

void UIMultiplayerCreateGame::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<UIMultiplayerCreateGame>("UIMultiplayerCreateGame")
        .Field("_inputFieldMaxPlayers", &UIMultiplayerCreateGame::_inputFieldMaxPlayers)
        .Field("_cycleMapsToggle", &UIMultiplayerCreateGame::_cycleMapsToggle)
        .Field("_useBotsToggle", &UIMultiplayerCreateGame::_useBotsToggle)
        .Field("_locationImages", &UIMultiplayerCreateGame::_locationImages)
        .Field("_locationNames", &UIMultiplayerCreateGame::_locationNames)
        .Field("_locationImage", &UIMultiplayerCreateGame::_locationImage)
        .Field("_locationName", &UIMultiplayerCreateGame::_locationName)
        .Method("OnButtonNextMap", &UIMultiplayerCreateGame::OnButtonNextMap)
        .Method("OnButtonPreviousMap", &UIMultiplayerCreateGame::OnButtonPreviousMap)
        .Method("OnInputSettings", &UIMultiplayerCreateGame::OnInputSettings)
        .Method("OnButtonStartGame", &UIMultiplayerCreateGame::OnButtonStartGame);
}
