#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class Button;
class Text;
class TypeRegistry;
}  // namespace ink

// The full-screen card the local advert service shows: a promotion of the game's own modes. While
// it is up the game and its sound stand still; its close button wakes after a short countdown
// of real time, and closing it gives both back as they were.
class InterstitialCard : public ink::Component {
public:
    // Puts the card of template `path` over whatever scene is loaded; `closed` runs once when it
    // goes. Without a card to show `closed` runs at once.
    static void Present(const std::string& path, std::function<void()> closed);

    void Close();
    float SecondsLeft() const { return _left; }

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowCountdown();
    void Release();

    ink::Handle<ink::Button> _closeButton;
    ink::Handle<ink::Text> _countdownText;
    float _countdownSeconds = 3.0f;

    float _left = 0.0f;
    bool _holding = false;
    float _savedTimeScale = 1.0f;
    float _savedVolume = 1.0f;
    std::function<void()> _closed;
};
