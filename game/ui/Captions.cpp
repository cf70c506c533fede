/*
 * Turns sounds from off the screen, and a fall into low health, into short text lines. Events only
 * change the `_shown` list, where one entry stands for a cue and side together; Update then ages
 * the entries, drops the expired ones and writes entry i to line object i. LateUpdate places the
 * whole block while something shows, working from the layout stored in Awake.
 */
#include "game/ui/Captions.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/model/GameModel.h"
#include "game/model/PlayerOptions.h"
#include "game/model/TouchLayout.h"
#include "game/ui/TouchLayoutView.h"

namespace {

// Where a figure's sound is taken to come from: its chest, not its feet.
constexpr float CHEST = 1.0f;
// A sound further than this off straight ahead comes from behind.
constexpr float BEHIND_DEGREES = 120.0f;

// Asked both when a line is added and on each Update, so switching the option off also clears
// lines already showing.
bool On() {
    return PlayerOptions::IsOn(PlayerOptions::Option::Captions);
}

}  // namespace

// With no camera, or with the point in front and inside the 0 to 1 viewport, the answer is None,
// which Hear takes as nothing to tell.
Captions::Side Captions::SideOf(const glm::vec3& where) {
    const ink::Camera* camera = ink::Camera::Main();
    if (!camera) {
        return Side::None;
    }
    const glm::vec3 at = where + glm::vec3(0.0f, CHEST, 0.0f);
    const glm::vec3 seen = camera->WorldToViewportPoint(at);
    if (seen.z > 0.0f && seen.x >= 0.0f && seen.x <= 1.0f && seen.y >= 0.0f && seen.y <= 1.0f) {
        return Side::None;
    }
    const glm::vec4 view = camera->ViewMatrix() * glm::vec4(at, 1.0f);
    // The angle lies in the view's horizontal plane, 0 straight ahead and 180 dead behind: x 1, z
    // -1 gives 135 degrees, so Behind; x -1, z 0 gives 90 to the left, so Left.
    if (std::abs(std::atan2(view.x, view.z)) > glm::radians(BEHIND_DEGREES)) {
        return Side::Behind;
    }
    return view.x < 0.0f ? Side::Left : Side::Right;
}

// The arrow stands at the end the sound comes from, so Gunfire on the Left reads "◄ GUNFIRE"; low
// health is told with None and gets no arrow.
std::string Captions::Words(const Line& line) {
    std::string words;
    switch (line.cue) {
        case SoundCue::Gunfire:
            words = "GUNFIRE";
            break;
        case SoundCue::SpiderLob:
            words = "SPIDER'S LAVA";
            break;
        case SoundCue::LowHealth:
            words = "♥ LOW HEALTH";
            break;
    }
    switch (line.side) {
        case Side::Left:
            return "◄ " + words;
        case Side::Right:
            return words + " ►";
        case Side::Behind:
            return "▼ " + words + " BEHIND";
        case Side::None:
            break;
    }
    return words;
}

void Captions::Awake() {
    // Place moves this same rectangle, so the authored layout has to be kept before the first
    // move.
    if (const auto* r = GetComponent<ink::UIRect>()) {
        _anchorMin = r->AnchorMin();
        _anchorMax = r->AnchorMax();
        _pivot = r->Pivot();
        _offset = r->Offset();
    }
}

void Captions::OnEnable() {
    SoundCues::Heard.Subscribe(this, &Captions::Hear);
    GameModel::OnHealthChanged.Subscribe(this, &Captions::OnHealthChanged);
}

void Captions::OnDisable() {
    SoundCues::Heard.Unsubscribe(this, &Captions::Hear);
    GameModel::OnHealthChanged.Unsubscribe(this, &Captions::OnHealthChanged);
}

void Captions::Hear(SoundCue cue, glm::vec3 where) {
    const Side side = SideOf(where);
    if (side != Side::None) {
        Tell(cue, side);
    }
}

// Tells on the crossing only: health changes while already low add nothing, and recovering or
// losing the player arms it again.
void Captions::OnHealthChanged() {
    const bool low = GameModel::Player && GameModel::Health() < LOW_HEALTH;
    if (low && !_lowHealthTold) {
        Tell(SoundCue::LowHealth, Side::None);
    }
    _lowHealthTold = low;
}

void Captions::Tell(SoundCue cue, Side side) {
    if (!On()) {
        return;
    }
    // A repeat of the same cue and side restarts its time and keeps its place in the list.
    for (Line& line : _shown) {
        if (line.cue == cue && line.side == side) {
            line.age = 0.0f;
            return;
        }
    }
    _shown.push_back({cue, side, 0.0f});
    // One entry was added, so removing one is enough; the front is the one added longest ago, even
    // if a repeat has renewed it.
    if (_shown.size() > _lines.size()) {
        _shown.erase(_shown.begin());
    }
}

void Captions::Update() {
    // No return here: the loop below must still run to hide the line objects.
    if (!On()) {
        _shown.clear();
    }
    const float dt = ink::Time::DeltaTime();
    for (Line& line : _shown) {
        line.age += dt;
    }
    std::erase_if(_shown, [](const Line& line) { return line.age >= SHOW_SECONDS; });
    for (size_t i = 0; i < _lines.size(); ++i) {
        ink::Entity* e = _lines[i].Get();
        if (!e) {
            continue;
        }
        e->SetActive(i < _shown.size());
        if (i >= _shown.size()) {
            continue;
        }
        const Line& line = _shown[i];
        if (ink::Entity* t = e->Find("Text")) {
            if (auto* text = t->GetComponent<ink::Text>()) {
                text->SetText(Words(line));
            }
        }
        if (auto* group = e->GetComponent<ink::CanvasGroup>()) {
            // Full opacity until the last FADE_SECONDS, then falling evenly towards 0 at
            // SHOW_SECONDS.
            group->SetAlpha(std::clamp((SHOW_SECONDS - line.age) / FADE_SECONDS, 0.0f, 1.0f));
        }
    }
}

void Captions::LateUpdate() {
    if (!_shown.empty()) {
        Place();
    }
}

void Captions::Place() {
    ink::UIRect* r = GetComponent<ink::UIRect>();
    const ink::Entity* parent = GetEntity().Parent();
    const TouchLayoutView* view = parent ? parent->GetComponent<TouchLayoutView>() : nullptr;
    if (!r || !view) {
        return;
    }
    // Each frame starts from the authored spot; otherwise the search would begin at the last place
    // found and the block would not go back once there is room.
    r->SetAnchors(_anchorMin, _anchorMax);
    r->SetPivot(_pivot);
    r->SetOffset(_offset);
    // As tall as the lines that show, so fewer lines find room more easily.
    const auto line = [this](size_t i) {
        const ink::Entity* e = i < _lines.size() ? _lines[i].Get() : nullptr;
        return e ? e->GetComponent<ink::UIRect>() : nullptr;
    };
    if (const ink::UIRect* first = line(0), *second = line(1); first && second) {
        const float pitch = std::abs(second->Offset().y - first->Offset().y);
        r->SetSize({r->Size().x, float(_shown.size()) * pitch - (pitch - first->Size().y)});
    }
    // Words, not buttons: the text size sizes them, the button size does not.
    const ink::Canvas* canvas = GetComponentInParent<ink::Canvas>();
    const float buttons = canvas ? canvas->AppliedUserScale() : 1.0f;
    // Cancels the canvas's user scale: 1.25 there gives 0.8 here.
    r->SetScale(buttons > 0.0f ? 1.0f / buttons : 1.0f);
    // Never over the health and ammo bars or a touch control; over the HUD's other panels
    // (time, kills, objectives) only where the screen has no other room for the lines.
    std::vector<TouchLayout::Box> never = view->Covered({"HealthBar", "AmmoBar"});
    const std::vector<TouchLayout::Box> controls = view->ShownControls();
    never.insert(never.end(), controls.begin(), controls.end());
    std::vector<TouchLayout::Box> clear = view->Reserved();
    clear.insert(clear.end(), controls.begin(), controls.end());
    const ink::ScreenRect rect = r->Rect();
    const glm::vec2 screen = view->Screen();
    if (screen.x <= 0.0f || screen.y <= 0.0f) {
        return;
    }
    const TouchLayout::Box wanted{rect.min, rect.max};
    std::optional<TouchLayout::Box> spot = TouchLayout::NearestFree(wanted, clear, screen);
    if (!spot) {
        spot = TouchLayout::NearestFree(wanted, never, screen);
    }
    // With no room under either list the block stays at its authored spot, set above.
    if (spot) {
        // Anchored at its spot's centre: the rectangle's own size keeps the canvas's scale.
        const glm::vec2 centre = spot->Centre() / screen;
        r->SetAnchors(centre, centre);
        r->SetPivot(glm::vec2(0.5f));
        r->SetOffset(glm::vec2(0.0f));
    }
}

void Captions::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<Captions>("Captions").Field("_lines", &Captions::_lines);
}
