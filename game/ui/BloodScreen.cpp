#include "game/ui/BloodScreen.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/model/GameModel.h"

void BloodScreen::OnEnable() {
    GameModel::OnGetDamage.Subscribe(this, &BloodScreen::SetBlood);
}

void BloodScreen::OnDisable() {
    GameModel::OnGetDamage.Unsubscribe(this, &BloodScreen::SetBlood);
}

void BloodScreen::Start() {
    if (ink::Image* image = _bloodImage.Get()) {
        image->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    }
}

void BloodScreen::SetBlood() {
    ink::Log::Debug(" SetBlood GameModel.WaterLevel = ", GameModel::WaterLevel ? "True" : "False");
    if (ink::Image* image = _bloodImage.Get()) {
        const glm::vec4& tint = GameModel::WaterLevel ? _colorWater : _colorRed;
        image->SetColor({tint.r, tint.g, tint.b, 1.0f});
    }
}

void BloodScreen::Update() {
    ink::Image* image = _bloodImage.Get();
    if (!image || image->Color().a <= 0.0f) {
        return;
    }
    glm::vec4 color = image->Color();
    color.a -= ink::Time::DeltaTime();
    image->SetColor(color);
}

void BloodScreen::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<BloodScreen>("BloodScreen")
        .Field("_bloodImage", &BloodScreen::_bloodImage)
        .Field("_colorRed", &BloodScreen::_colorRed)
        .Field("_colorWater", &BloodScreen::_colorWater)
        .Method("SetBlood", &BloodScreen::SetBlood);
}
