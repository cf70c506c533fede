#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Handle.h"

namespace ink {
class Button;
class CanvasGroup;
class ScrollView;
class Text;
class Toggle;
class TypeRegistry;
}  // namespace ink

// The player's consent. A new player meets the start policy and must accept it before adverts,
// analytics or performance reporting start; the privacy window shows the policy, its links, the
// tracking opt-out and the switches' state, and offers to withdraw consent, which sends the
// player back to the start policy. The policy itself can always be read in the game, in a
// scrolling window that also gives its web address; a page that does not open in a browser
// says so, with its address.
//
// Every run starts with every switch off and opted out of tracking, whatever was chosen
// before: accepting the start policy switches analytics on for that run, and the opt-out
// switch lets tracking and personalised adverts on until the next start.
class PrivacyPolicy : public ink::Component {
public:
    static constexpr std::string_view AGREED_START_POLICY = "AGREED_START_POLICY";
    static constexpr std::string_view AGREED_POLICY = "AGREED_POLICY";
    static constexpr std::string_view OPT_OUT_TOGGLE = "OPT_OUT_TOGGLE";
    static constexpr std::string_view PRIVACY_SCENE = "Privacy";
    static constexpr float GOODBYE_DELAY = 1.5f;
    static constexpr float RELOAD_DELAY = 1.6f;
    static constexpr float BUTTON_DIMMED = 0.3f;
    static constexpr float BROWSER_NOTE_SECONDS = 8.0f;
    static constexpr float PAGE_SHARE = 0.8f;  // of the view one page key scrolls

    inline static ink::Handle<PrivacyPolicy> Instance;

    static int32_t AgreedStartPolicy();
    static bool IsAccepted();
    // Accepted and not opted out of tracking.
    static bool TrackingAllowed();
    static void AgreePolicyReset();

    void OnClickAcceptStartPolicy();
    void UpdateStartPolicyUI();
    void OnToggleTrackingOptOut();
    void ActivatePolicyGUI();
    void ClosePolicyGUI();
    void ClosePolicyBannerGUI();
    // Swaps the policy text for the partner links inside the window.
    void ShowPolicyLinks();
    // The policy's own window, over whatever screen asked for it.
    void ShowPolicyText();
    void ClosePolicyText();
    // A page of the policy text up (+1) or down (-1), for keys and pads.
    void ScrollPolicyText(int direction);
    void OnButtonLinks();
    // The partner pages, numbered from 0 in the order of `_partnerAddresses`.
    void OnButtonPartnerLink(int index);
    void OnButtonOptOut2021();
    void CloseOptOut2021();
    void OptOut2021Final();
    void OnButtonOptOutQuit();
    void AgreePolicy();
    bool IsUIActive() const;
    bool IsPolicyActive() const;

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    static int32_t OptOut();
    static void SetOptOut(int32_t value);
    void EnableGOs();
    static void DisableAnalytics();
    static void EnableAnalytics();
    static void SetTracking(bool doTrack);
    void ActivateStartPolicy();
    void RefreshToggleTracking();
    void ShowSwitches();
    void ShowTextGoodbye();
    void ReloadLevel();
    // Opens a web page; when no browser takes it, the player is told so and given the address.
    void OpenAddress(const std::string& address);
    void HideBrowserNote();
    static void Show(const ink::Handle<ink::Entity>& object, bool shown);

    ink::Handle<ink::Entity> _UI;
    ink::Handle<ink::Entity> _mainText;
    ink::Handle<ink::Entity> _policyLinks;
    ink::Handle<ink::Entity> _UIBanner;
    ink::Handle<ink::Entity> _startPolicy;
    ink::Handle<ink::Toggle> _startPolicyToggle;
    ink::Handle<ink::Entity> _startPolicyArrowA;
    ink::Handle<ink::Entity> _startPolicyArrowB;
    ink::Handle<ink::Button> _acceptStartPolicyButton;
    ink::Handle<ink::CanvasGroup> _acceptStartPolicyButtonCanvasGroup;
    ink::Handle<ink::Toggle> _optOutToggle;
    ink::Handle<ink::Entity> _interstitialIntegrationGO;
    ink::Handle<ink::Entity> _optOutDialog2021;
    ink::Handle<ink::Entity> _buttonOpenOptOutDialog2021;
    ink::Handle<ink::Entity> _fadeOptOut2021;
    ink::Handle<ink::Entity> _textGoodbye2021;
    // The switches' state, so a player can see what is on.
    ink::Handle<ink::Text> _switchesText;
    ink::Handle<ink::Entity> _policyText;
    ink::Handle<ink::ScrollView> _policyPage;
    ink::Handle<ink::Entity> _browserNote;
    ink::Handle<ink::Text> _browserNoteText;
    std::string _privacyAddress;
    std::vector<std::string> _partnerAddresses;
};
