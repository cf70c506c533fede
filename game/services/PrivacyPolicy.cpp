/*
 * Holds the player's consent in stored settings, applies it to the analytics and advert services,
 * and runs the windows where it is given, changed or withdrawn. Awake turns the services' switches
 * off, then Start hides the panels and either lets an accepted player through or puts up the start
 * card. Accepting, toggling and withdrawing each write the settings first and update the services
 * afterwards, since SetTracking and TrackingAllowed read the stored values. Button handlers and
 * delayed calls reach the methods by their registered names.
 */
#include "game/services/PrivacyPolicy.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Settings.h"
#include "engine/services/AdvertService.h"
#include "engine/services/AnalyticsService.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/flow/SceneNames.h"

namespace {

int32_t ReadInt(std::string_view key, int32_t defaultValue) {
    return ink::Settings::Current().GetInt(std::string(key), defaultValue);
}

void WriteInt(std::string_view key, int32_t value) {
    ink::Settings::Current().SetInt(std::string(key), value);
}

}  // namespace

int32_t PrivacyPolicy::AgreedStartPolicy() {
    return ReadInt(AGREED_START_POLICY, 0);
}

bool PrivacyPolicy::IsAccepted() {
    // Only the value 1 counts as agreement; a key never written reads as 0.
    return AgreedStartPolicy() == 1;
}

// A player who never touched the switch is opted out: tracking is something to turn on.
int32_t PrivacyPolicy::OptOut() {
    return ReadInt(OPT_OUT_TOGGLE, 1);
}

void PrivacyPolicy::SetOptOut(int32_t value) {
    WriteInt(OPT_OUT_TOGGLE, value);
}

bool PrivacyPolicy::TrackingAllowed() {
    // Both answers are needed: after acceptance alone the opt-out still reads 1 by default, so
    // tracking stays off.
    return IsAccepted() && OptOut() == 0;
}

void PrivacyPolicy::DisableAnalytics() {
    // Touches the services only, not the stored answers, so IsAccepted can still be true after
    // Awake has called this.
    ink::AnalyticsService::Current().SetSwitches({.initializeOnStartup = false,
                                                  .enabled = false,
                                                  .deviceStats = false,
                                                  .limitUserTracking = true,
                                                  .performanceReporting = false});
    ink::AdvertService::Current().SetConsent(false);
}

void PrivacyPolicy::EnableAnalytics() {
    // Advert consent is left to the tracking choice that follows: never a blanket yes.
    ink::AnalyticsService::Current().SetSwitches({.initializeOnStartup = true,
                                                  .enabled = true,
                                                  .deviceStats = true,
                                                  .limitUserTracking = true,
                                                  .performanceReporting = false});
}

void PrivacyPolicy::SetTracking(bool doTrack) {
    // A development run keeps whatever the switches hold, so the window can be tried out.
    if (ink::Application::IsEditor()) {
        return;
    }
    // Opting in means nothing until the start policy is accepted.
    const bool track = doTrack && IsAccepted();
    // Starts from the current switches so that only the tracking limit changes; whether analytics
    // is enabled stays as EnableAnalytics or DisableAnalytics left it.
    ink::AnalyticsSwitches switches = ink::AnalyticsService::Current().Switches();
    switches.limitUserTracking = !track;
    ink::AnalyticsService::Current().SetSwitches(switches);
    ink::AdvertService::Current().SetConsent(track);
}

void PrivacyPolicy::AgreePolicyReset() {
    // Clears the key AgreePolicy writes. IsAccepted reads a different key, so the start policy's
    // acceptance is unaffected.
    WriteInt(AGREED_POLICY, 0);
}

void PrivacyPolicy::Show(const ink::Handle<ink::Entity>& object, bool shown) {
    // An empty handle is skipped, so callers can pass objects the content leaves unset.
    if (ink::Entity* entity = object.Get()) {
        entity->SetActive(shown);
    }
}

void PrivacyPolicy::Awake() {
    // Every run begins with nothing on; what the player agreed to is switched on from there.
    DisableAnalytics();
}

void PrivacyPolicy::Start() {
    Instance = this;
    // Every panel gets a known state here, whatever was left switched on in the content; the start
    // card comes back below if it is needed.
    Show(_startPolicy, false);
    Show(_UI, false);
    Show(_mainText, true);
    Show(_policyLinks, false);
    Show(_optOutDialog2021, false);
    Show(_fadeOptOut2021, false);
    Show(_textGoodbye2021, false);
    Show(_policyText, false);
    Show(_browserNote, false);
    if (IsAccepted()) {
        // In the privacy scene there is nothing left to ask, so the player moves on to the menu.
        // In other scenes the advert object is switched on in place.
        if (GetWorld().ActiveSceneName() == PRIVACY_SCENE) {
            GetWorld().LoadScene(std::string(SceneNames::MENU));
        } else {
            EnableGOs();
        }
    } else {
        ActivateStartPolicy();
    }
    // Each run starts opted out of tracking; the switch lets the player opt in until the next.
    SetOptOut(1);
    // Comes after the stored opt-out is set; the refresh below reads that value, and would
    // otherwise apply the previous run's choice.
    SetTracking(false);
    RefreshToggleTracking();
}

void PrivacyPolicy::OnDisable() {
    // Gives up Instance only while it still points here, so a successor that has already started
    // is kept.
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

void PrivacyPolicy::LateUpdate() {
    // Late, so the menu's quit question sees the window still open in the frame Back closes it.
    // The consent card has no way back: it waits for an answer.
    if (!ink::UISystem::BackPressed()) {
        return;
    }
    // Tested from the innermost panel outwards, one per press: with the policy text open over the
    // window, the first Back closes the text and a later one the window. A panel under a hidden
    // parent does not count as shown and does not use up the press.
    auto shown = [](const ink::Handle<ink::Entity>& e) { return e && e->ActiveInHierarchy(); };
    if (shown(_policyText)) {
        ClosePolicyText();
    } else if (shown(_optOutDialog2021)) {
        CloseOptOut2021();
    } else if (shown(_policyLinks)) {
        // Back from the links returns to the main text, undoing ShowPolicyLinks, and leaves the
        // window open.
        Show(_policyLinks, false);
        Show(_mainText, true);
    } else if (shown(_UI)) {
        ClosePolicyGUI();
    }
}

void PrivacyPolicy::EnableGOs() {
    Show(_interstitialIntegrationGO, true);
}

void PrivacyPolicy::ActivateStartPolicy() {
    DisableAnalytics();
    Show(_startPolicy, true);
    // The card opens on its agree switch (the panel's first selected): its accept button cannot
    // be pressed before it.
    UpdateStartPolicyUI();
}

void PrivacyPolicy::UpdateStartPolicyUI() {
    // Without a toggle this is false, which keeps the accept button disabled. It also means that
    // the focus test further down is reached only with a toggle set.
    const bool on = _startPolicyToggle && _startPolicyToggle->IsOn();
    Show(_startPolicyArrowA, !on);
    Show(_startPolicyArrowB, on);
    if (_acceptStartPolicyButton) {
        _acceptStartPolicyButton->SetInteractable(on);
    }
    if (_acceptStartPolicyButtonCanvasGroup) {
        _acceptStartPolicyButtonCanvasGroup->SetAlpha(on ? 1.0f : BUTTON_DIMMED);
    }
    // Agreed by pad or keys: the next step is the accept button.
    if (on && _acceptStartPolicyButton && _startPolicyToggle->IsFocused()) {
        _acceptStartPolicyButton->Focus();
    }
}

void PrivacyPolicy::OnClickAcceptStartPolicy() {
    // The button is the way in, but a binding or a key press must not skip the agree switch.
    if (_startPolicyToggle && !_startPolicyToggle->IsOn()) {
        return;
    }
    // Written before anything is enabled: SetTracking, reached through RefreshToggleTracking,
    // refuses an opt-in while the start policy is not accepted.
    WriteInt(AGREED_START_POLICY, 1);
    ink::Log::Info("Start policy accepted");
    EnableGOs();
    // Must come before the refresh, because it always sets the tracking limit; in the other order
    // it would overwrite a player's opt-in.
    EnableAnalytics();
    RefreshToggleTracking();
    if (GetWorld().ActiveSceneName() == PRIVACY_SCENE) {
        GetWorld().LoadScene(std::string(SceneNames::MENU));
    }
    Show(_startPolicy, false);
}

void PrivacyPolicy::OnToggleTrackingOptOut() {
    if (_optOutToggle) {
        // The switch says "opt out", so on is stored as 1 and means no tracking. With no switch
        // set, the stored choice is simply applied again.
        SetOptOut(_optOutToggle->IsOn() ? 1 : 0);
    }
    RefreshToggleTracking();
}

void PrivacyPolicy::RefreshToggleTracking() {
    const bool optedOut = OptOut() != 0;
    SetTracking(!optedOut);
    if (_optOutToggle) {
        // Set without notifying, so a handler bound to the switch, such as OnToggleTrackingOptOut,
        // is not called back from its own refresh.
        _optOutToggle->SetIsOnWithoutNotify(optedOut);
    }
    ShowSwitches();
}

void PrivacyPolicy::ShowSwitches() {
    // Describes what the service holds now, while the advert part comes from the stored answers.
    // In an editor run the two can differ, since SetTracking leaves the switches alone there.
    const ink::AnalyticsSwitches& switches = ink::AnalyticsService::Current().Switches();
    const std::string line = ink::AnalyticsService::Describe(switches) + ", personalised adverts " +
                             (TrackingAllowed() ? "on" : "off");
    ink::Log::Info("Privacy: ", line);
    if (_switchesText) {
        _switchesText->SetText("Now: " + line);
    }
}

void PrivacyPolicy::ActivatePolicyGUI() {
    Show(_fadeOptOut2021, false);
    ink::Log::Info("AgreedStartPolicy = ", AgreedStartPolicy());
    // Withdrawing is offered only when there is an acceptance to withdraw.
    Show(_buttonOpenOptOutDialog2021, IsAccepted());
    GetEntity().SetActive(true);
    Show(_UI, true);
    // Resets the inner pages, as ClosePolicyGUI leaves them alone and the window may have been
    // closed on the links.
    Show(_mainText, true);
    Show(_policyLinks, false);
    Show(_UIBanner, false);
    ShowSwitches();
}

void PrivacyPolicy::ClosePolicyGUI() {
    Show(_UI, false);
    // The banner gives way while the window is up and returns when it closes.
    Show(_UIBanner, true);
}

void PrivacyPolicy::ClosePolicyBannerGUI() {
    Show(_UIBanner, false);
}

void PrivacyPolicy::ShowPolicyLinks() {
    // The main text and the links share the window, so one is hidden whenever the other is shown.
    Show(_mainText, false);
    Show(_policyLinks, true);
}

void PrivacyPolicy::ShowPolicyText() {
    Show(_policyText, true);
    if (ink::ScrollView* page = _policyPage.Get()) {
        page->ScrollBy(glm::vec2(0.0f, -1.0e6f));  // from the top
    }
}

void PrivacyPolicy::ClosePolicyText() {
    Show(_policyText, false);
    // The note about a page that did not open belongs to the text being read, so it goes too,
    // without waiting for its timer.
    HideBrowserNote();
}

void PrivacyPolicy::ScrollPolicyText(int direction) {
    ink::ScrollView* page = _policyPage.Get();
    if (!page || direction == 0) {
        return;
    }
    // The content moves up to bring the lower text in.
    const float view = ink::UIRect::RectOf(page->GetEntity()).Size().y;
    // A positive direction goes the same way as the jump in ShowPolicyText, back to the start; a
    // negative one brings in the lower text. Only the sign counts, so 3 moves no further than 1,
    // and the step grows with the height of the view.
    page->ScrollBy(glm::vec2(0.0f, (direction > 0 ? -1.0f : 1.0f) * PAGE_SHARE * view));
}

void PrivacyPolicy::OpenAddress(const std::string& address) {
    if (ink::Application::OpenURL(address)) {
        HideBrowserNote();
        return;
    }
    if (_browserNoteText) {
        _browserNoteText->SetText("No browser opened. The page is at " + address);
    }
    Show(_browserNote, true);
    // Drops the timer of an earlier failed attempt; left running, it would hide the new note
    // before its full time.
    CancelInvoke("HideBrowserNote");
    Invoke("HideBrowserNote", BROWSER_NOTE_SECONDS);
}

void PrivacyPolicy::HideBrowserNote() {
    Show(_browserNote, false);
}

void PrivacyPolicy::OnButtonLinks() {
    OpenAddress(_privacyAddress);
}

void PrivacyPolicy::OnButtonPartnerLink(int index) {
    // With three addresses, 0 to 2 are valid. The check is made on the signed value, before the
    // cast would turn a negative index into a huge one.
    if (index < 0 || index >= static_cast<int>(_partnerAddresses.size())) {
        ink::Log::Error("PrivacyPolicy has no partner address ", index, "; nothing opened.");
        return;
    }
    OpenAddress(_partnerAddresses[static_cast<size_t>(index)]);
}

void PrivacyPolicy::OnButtonOptOut2021() {
    Show(_optOutDialog2021, true);
}

void PrivacyPolicy::CloseOptOut2021() {
    Show(_optOutDialog2021, false);
}

void PrivacyPolicy::OptOut2021Final() {
    // The opt-out key can stay as it is: TrackingAllowed is false as soon as the acceptance is
    // gone.
    WriteInt(AGREED_START_POLICY, 0);
    WriteInt(AGREED_POLICY, 0);
    // Withdrawal stops everything now, not at the next scene.
    DisableAnalytics();
    Show(_interstitialIntegrationGO, false);
    ink::Log::Info("Consent withdrawn");
    Show(_fadeOptOut2021, true);
    // A match may have been paused or slowed; normal speed is restored so that neither the goodbye
    // nor the menu inherits it.
    ink::Time::SetTimeScale(1.0f);
    Invoke("ShowTextGoodbye", GOODBYE_DELAY);
    // The scene load is delayed to leave room for the fade and the goodbye text. A PrivacyPolicy
    // starting in the loaded scene finds no acceptance and puts up the start card.
    Invoke("ReloadLevel", RELOAD_DELAY);
}

void PrivacyPolicy::ShowTextGoodbye() {
    Show(_textGoodbye2021, true);
}

void PrivacyPolicy::ReloadLevel() {
    // Goes to the menu, whichever scene the consent was withdrawn in.
    GetWorld().LoadScene(std::string(SceneNames::MENU));
}

void PrivacyPolicy::OnButtonOptOutQuit() {
    ink::Application::Quit();
}

void PrivacyPolicy::AgreePolicy() {
    // A separate agreement from the start policy: IsAccepted does not read this key, so adverts
    // and analytics are not released by it.
    WriteInt(AGREED_POLICY, 1);
    GetWorld().LoadScene(std::string(SceneNames::MENU));
}

bool PrivacyPolicy::IsUIActive() const {
    const ink::Entity* ui = _UI.Get();
    // Asks for the window's own switch, not its parents', so it can be true while the window is
    // hidden by a parent, unlike the test in LateUpdate.
    return ui && ui->ActiveSelf();
}

bool PrivacyPolicy::IsPolicyActive() const {
    const ink::Entity* start = _startPolicy.Get();
    // Also counts the start card, which is up without the window when consent is still to be
    // given.
    return IsUIActive() || (start && start->ActiveSelf());
}

void PrivacyPolicy::RegisterType(ink::TypeRegistry& registry) {
    // ShowTextGoodbye, ReloadLevel and HideBrowserNote are also passed by name to Invoke in this
    // class, so renaming one means changing both places.
    registry.Add<PrivacyPolicy>("PrivacyPolicy")
        .Field("_UI", &PrivacyPolicy::_UI)
        .Field("_mainText", &PrivacyPolicy::_mainText)
        .Field("_policyLinks", &PrivacyPolicy::_policyLinks)
        .Field("_UIBanner", &PrivacyPolicy::_UIBanner)
        .Field("_startPolicy", &PrivacyPolicy::_startPolicy)
        .Field("_startPolicyToggle", &PrivacyPolicy::_startPolicyToggle)
        .Field("_startPolicyArrowA", &PrivacyPolicy::_startPolicyArrowA)
        .Field("_startPolicyArrowB", &PrivacyPolicy::_startPolicyArrowB)
        .Field("_acceptStartPolicyButton", &PrivacyPolicy::_acceptStartPolicyButton)
        .Field("_acceptStartPolicyButtonCanvasGroup",
               &PrivacyPolicy::_acceptStartPolicyButtonCanvasGroup)
        .Field("_optOutToggle", &PrivacyPolicy::_optOutToggle)
        .Field("_interstitialIntegrationGO", &PrivacyPolicy::_interstitialIntegrationGO)
        .Field("_optOutDialog2021", &PrivacyPolicy::_optOutDialog2021)
        .Field("_buttonOpenOptOutDialog2021", &PrivacyPolicy::_buttonOpenOptOutDialog2021)
        .Field("_fadeOptOut2021", &PrivacyPolicy::_fadeOptOut2021)
        .Field("_textGoodbye2021", &PrivacyPolicy::_textGoodbye2021)
        .Field("_switchesText", &PrivacyPolicy::_switchesText)
        .Field("_policyText", &PrivacyPolicy::_policyText)
        .Field("_policyPage", &PrivacyPolicy::_policyPage)
        .Field("_browserNote", &PrivacyPolicy::_browserNote)
        .Field("_browserNoteText", &PrivacyPolicy::_browserNoteText)
        .Field("_privacyAddress", &PrivacyPolicy::_privacyAddress)
        .Field("_partnerAddresses", &PrivacyPolicy::_partnerAddresses)
        .Method("OnClickAcceptStartPolicy", &PrivacyPolicy::OnClickAcceptStartPolicy)
        .Method("UpdateStartPolicyUI", &PrivacyPolicy::UpdateStartPolicyUI)
        .Method("OnToggleTrackingOptOut", &PrivacyPolicy::OnToggleTrackingOptOut)
        .Method("ActivatePolicyGUI", &PrivacyPolicy::ActivatePolicyGUI)
        .Method("ClosePolicyGUI", &PrivacyPolicy::ClosePolicyGUI)
        .Method("ClosePolicyBannerGUI", &PrivacyPolicy::ClosePolicyBannerGUI)
        .Method("ShowPolicyLinks", &PrivacyPolicy::ShowPolicyLinks)
        .Method("ShowPolicyText", &PrivacyPolicy::ShowPolicyText)
        .Method("ClosePolicyText", &PrivacyPolicy::ClosePolicyText)
        .Method("ScrollPolicyText", &PrivacyPolicy::ScrollPolicyText)
        .Method("HideBrowserNote", &PrivacyPolicy::HideBrowserNote)
        .Method("OnButtonLinks", &PrivacyPolicy::OnButtonLinks)
        .Method("OnButtonPartnerLink", &PrivacyPolicy::OnButtonPartnerLink)
        .Method("OnButtonOptOut2021", &PrivacyPolicy::OnButtonOptOut2021)
        .Method("CloseOptOut2021", &PrivacyPolicy::CloseOptOut2021)
        .Method("OptOut2021Final", &PrivacyPolicy::OptOut2021Final)
        .Method("OnButtonOptOutQuit", &PrivacyPolicy::OnButtonOptOutQuit)
        .Method("AgreePolicy", &PrivacyPolicy::AgreePolicy)
        .Method("ShowTextGoodbye", &PrivacyPolicy::ShowTextGoodbye)
        .Method("ReloadLevel", &PrivacyPolicy::ReloadLevel);
}
