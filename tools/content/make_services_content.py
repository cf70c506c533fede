#!/usr/bin/env python3
"""Writes the privacy, interstitial and promotion widget templates and the "Privacy" scene into
the folder it is given (make_services_content.py OUTPUT_FOLDER; the content folder to change the
game's); run build/release/tools/jsonfmt/jsonfmt content afterwards.

The layouts are easier to keep straight as code than as hand-edited JSON: run this after a
change and commit what it writes under content/.
"""
import json
import os

import output

PRIVACY_ADDRESS = "https://inkfire.games/privacy"
# Five advert partners' policies and the analytics partner's opt-out page.
PARTNER_ADDRESSES = [
    "https://inkfire.games/privacy/partners/adverts-1",
    "https://inkfire.games/privacy/partners/adverts-2",
    "https://inkfire.games/privacy/partners/adverts-3",
    "https://inkfire.games/privacy/partners/adverts-4",
    "https://inkfire.games/privacy/partners/adverts-5",
    "https://inkfire.games/privacy/partners/analytics-opt-out",
]
STORE_WEB_PREFIX = "https://store.inkfire.games/app/"
STORE_APP_PREFIX = "https://store.inkfire.games/open/"

INK = [0.05, 0.05, 0.08, 0.96]
WHITE = [1, 1, 1, 1]
ORANGE = [1, 0.55, 0.15, 1]
BLUE = [0.15, 0.45, 0.95, 1]
GREY = [0.35, 0.35, 0.4, 1]


def rect(size, offset=(0, 0), anchor=(0.5, 0.5), pivot=None, stretch=False):
    if stretch:
        return {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
                "pivot": [0.5, 0.5], "size": [0, 0], "offset": [0, 0]}
    return {"type": "UIRect", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot or anchor), "size": list(size), "offset": list(offset)}


def text(name, words, size, offset, font=40, color=WHITE, align="MiddleCenter", active=True):
    return {"name": name, "active": active, "components": [
        rect(size, offset),
        {"type": "Text", "text": words, "fontSize": font, "color": color,
         "alignment": align, "bold": True, "wrap": True}]}


def button(name, label, size, offset, handler, color=BLUE, argument=None, anchor=(0.5, 0.5),
           extra=(), font=40, active=True):
    click = {"target": "@/PrivacyPolicy", "handler": handler} if handler.startswith(
        "PrivacyPolicy.") else {"handler": handler}
    if argument is not None:
        click["argument"] = argument
    return {"name": name, "active": active, "components": [
        rect(size, offset, anchor),
        {"type": "Button", "color": color, "cornerRadius": 28, "onClick": click},
        *extra], "children": [text("Label", label, [size[0] - 24, size[1]], [0, 0], font)]}


def panel(name, size, children, color=INK, offset=(0, 0), active=True, stretch=False, extra=(),
          modal=False, focus=None):
    look = {"type": "Panel", "color": color, "cornerRadius": 0 if stretch else 40}
    if modal:
        # A dialog: nothing drawn below it takes touches or the focus while it is up, and it
        # opens on its main answer each time, so the first Enter or A acts.
        look["modal"] = True
        look["firstSelected"] = focus
    return {"name": name, "active": active,
            "components": [rect(size, offset, stretch=stretch), look, *extra],
            "children": children}


def toggle(name, offset, handler, on=False):
    return {"name": name, "components": [
        rect([150, 80], offset),
        {"type": "Toggle", "isOn": on,
         "onValueChanged": {"target": "@/PrivacyPolicy", "handler": handler}}]}


def arrow(name, glyph, offset, active):
    return {"name": name, "active": active, "components": [
        rect([90, 90], offset), {"type": "Image", "shape": "Glyph", "glyph": glyph,
                                 "color": ORANGE}]}


def canvas(name, sort, children, components=()):
    return {"name": name, "components": [
        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1,
         "sortOrder": sort}, *components], "children": children}


START_POLICY = panel("StartPolicy", [0, 0], stretch=True, color=[0.05, 0.06, 0.1, 1], modal=True,
                     focus="@Front/StartPolicy/AgreeToggle:Toggle", children=[
    text("Title", "BEFORE YOU PLAY", [1400, 120], [0, 380], font=84, color=ORANGE),
    text("Policy", "Inkfire shows adverts between some matches and can record how the game is "
         "played to make it better. Nothing starts until you agree. Read the full policy, "
         "and change your mind at any time, from the Privacy button in the menu.",
         [1300, 300], [0, 160], font=40),
    button("ReadPolicy", "READ THE PRIVACY POLICY", [620, 100], [0, -40],
           "PrivacyPolicy.ShowPolicyText", color=GREY, font=34),
    text("AgreeLabel", "I have read and agree to the privacy policy", [900, 90], [-110, -180],
         font=38, align="MiddleRight"),
    toggle("AgreeToggle", [440, -180], "PrivacyPolicy.UpdateStartPolicyUI"),
    arrow("ArrowA", "◀", [580, -180], True),
    arrow("ArrowB", "▼", [0, -260], False),
    button("Accept", "ACCEPT AND PLAY", [620, 130], [0, -380], "PrivacyPolicy.OnClickAcceptStartPolicy",
           color=[0.2, 0.6, 0.3, 1], extra=[{"type": "CanvasGroup", "alpha": 0.3}], font=48),
])

PARTNERS = [button(f"Partner{i}", label, [560, 90], [(-300 if i % 2 == 0 else 300), 150 - 110 * (i // 2)],
                   "PrivacyPolicy.OnButtonPartnerLink", color=GREY, argument=i, font=30)
            for i, label in enumerate(["ADVERT PARTNER 1", "ADVERT PARTNER 2", "ADVERT PARTNER 3",
                                       "ADVERT PARTNER 4", "ADVERT PARTNER 5",
                                       "ANALYTICS OPT-OUT"])]

# Opaque: it opens straight over the bright menu, with no dimmed backdrop between.
WINDOW = panel("Window", [1500, 900], color=INK[:3] + [1], active=False, modal=True,
               focus="@Front/Window/Close:Button", children=[
    text("Title", "PRIVACY", [1200, 100], [0, 370], font=72, color=ORANGE),
    panel("MainText", [1400, 600], color=[0, 0, 0, 0], offset=(0, 30), children=[
        text("Body", "Adverts are chosen for you only if you allow tracking below. Analytics "
             "and performance reports stay on this device in this version of the game.",
             [1300, 200], [0, 190], font=36),
        text("OptOutLabel", "Opt out of tracking", [700, 80], [-120, 40], font=38,
             align="MiddleRight"),
        toggle("OptOutToggle", [330, 40], "PrivacyPolicy.OnToggleTrackingOptOut", on=True),
        text("Switches", "", [1300, 120], [0, -80], font=28, color=[1, 1, 1, 0.75]),
        button("Policy", "PRIVACY POLICY", [430, 96], [-460, -220], "PrivacyPolicy.ShowPolicyText",
               color=GREY, font=32),
        button("Partners", "PARTNERS", [430, 96], [0, -220], "PrivacyPolicy.ShowPolicyLinks", color=GREY,
               font=32),
        button("Withdraw", "WITHDRAW CONSENT", [430, 96], [460, -220],
               "PrivacyPolicy.OnButtonOptOut2021", color=[0.7, 0.2, 0.2, 1], font=32),
    ]),
    panel("PolicyLinks", [1400, 600], color=[0, 0, 0, 0], offset=(0, 30), active=False,
          children=PARTNERS),
    button("Close", "CLOSE", [360, 100], [0, -380], "PrivacyPolicy.ClosePolicyGUI", font=40),
])

DIALOG = panel("WithdrawDialog", [1100, 560], active=False, color=[0.1, 0.05, 0.05, 0.98], modal=True,
               focus="@Front/WithdrawDialog/Cancel:Button", children=[
    text("Question", "Withdraw your consent? Adverts and analytics stop now, and you go back to "
         "the start screen.", [960, 260], [0, 100], font=40),
    button("Confirm", "WITHDRAW", [400, 110], [-230, -170], "PrivacyPolicy.OptOut2021Final",
           color=[0.7, 0.2, 0.2, 1]),
    button("Cancel", "KEEP PLAYING", [400, 110], [230, -170], "PrivacyPolicy.CloseOptOut2021"),
])

# What the game does with the player's data, in this version. Keep it true to the code: the
# adverts are the game's own card, analytics lines go to analytics.log in the data folder, and
# nothing is sent over a network.
POLICY_PARAGRAPHS = [
    "Inkfire is made by a small studio. This policy says what the game keeps about you and why. "
    "It covers this version of the game on this device.",
    "WHAT STAYS ON YOUR DEVICE. Your progress (coins, unlocked levels, best times and stars), "
    "what you bought and wear, your settings and your privacy choices are kept in the game's "
    "settings store in its data folder. The last matches you played are kept there as replays, "
    "so you can watch your best runs. None of it leaves your device.",
    "ADVERTS. After you agree, the game shows its own advert card between some matches. The card "
    "is part of the game: it loads nothing from the internet and learns nothing about you. "
    "Personalised adverts stay off unless you turn the tracking opt-out off in the Privacy "
    "window.",
    "ANALYTICS. After you agree, the game writes short lines about how it is played (a match "
    "started, a level won, the game's version) to the file analytics.log in its data folder, to "
    "help us make the game better. Performance reports stay off. Before you agree, and after you "
    "withdraw, nothing is written.",
    "NOTHING IS SENT. This version of the game sends nothing over a network. Links in the game "
    "(this policy on the web, partner pages, the shop) open in your browser only when you press "
    "them.",
    "YOUR CHOICES. You can read this policy and change your mind at any time from the Privacy "
    "button in the menu: turn tracking on or off, or withdraw your consent, which stops adverts "
    "and analytics at once and brings back the start screen. Deleting the game's data folder "
    "removes everything it kept.",
    "WHO YOU ARE. The game asks nothing about who you are and keeps no name, address or "
    "contact.",
    "CHANGES. This text comes with the game, so each version shows the policy it keeps to. The "
    "current text is always at " + PRIVACY_ADDRESS + ".",
]
POLICY_FONT = 32
POLICY_WIDTH = 1080
POLICY_VIEW = [1140, 520]


def policy_lines(paragraph):
    # Bold capitals and lower case average about half the font size per character; a little
    # more is allowed, so a paragraph never runs into the next.
    per_line = int(POLICY_WIDTH / (POLICY_FONT * 0.52))
    words, lines, length = paragraph.split(), 1, 0
    for word in words:
        if length and length + 1 + len(word) > per_line:
            lines, length = lines + 1, len(word)
        else:
            length += (1 if length else 0) + len(word)
    return lines


def policy_page():
    """The policy as one long text inside a scroll view, with its height worked out from the
    text so the view scrolls to its last line and no further."""
    line_height = POLICY_FONT * 1.3
    children, y = [], -20
    for i, paragraph in enumerate(POLICY_PARAGRAPHS):
        height = policy_lines(paragraph) * line_height + 10
        children.append({"name": "Paragraph%d" % i, "components": [
            rect([POLICY_WIDTH, height], [0, y], anchor=(0.5, 1)),
            {"type": "Text", "text": paragraph, "fontSize": POLICY_FONT, "color": WHITE,
             "alignment": "UpperLeft", "bold": True, "wrap": True}]})
        y -= height + line_height * 0.6
    return {"name": "Page", "components": [
        rect(POLICY_VIEW, [-60, 70]),
        {"type": "ScrollView", "content": "@Front/PolicyText/Page/Content:UIRect",
         "vertical": True, "horizontal": False, "color": [0, 0, 0, 0.35]}],
        "children": [{"name": "Content", "components": [
            rect([POLICY_VIEW[0], -y + 20], [0, 0], anchor=(0.5, 1))], "children": children}]}


def page_button(name, glyph, y, direction):
    return {"name": name, "components": [
        rect([110, 110], [600, y]),
        {"type": "Button", "color": GREY, "cornerRadius": 28,
         "onClick": {"target": "@/PrivacyPolicy", "handler": "PrivacyPolicy.ScrollPolicyText",
                     "argument": direction}}],
        "children": [{"name": "Icon", "components": [
            rect([56, 56]), {"type": "Image", "shape": "Glyph", "glyph": glyph, "color": WHITE}]}]}


POLICY_TEXT = panel("PolicyText", [1400, 900], active=False, modal=True, color=[0.05, 0.05, 0.08, 1],
                    focus="@Front/PolicyText/Back:Button", children=[
    text("Title", "PRIVACY POLICY", [1200, 90], [0, 385], font=64, color=ORANGE),
    policy_page(),
    page_button("PageUp", "▲", 270, 1),
    page_button("PageDown", "▼", -130, -1),
    text("Address", "Also on the web: " + PRIVACY_ADDRESS, [1240, 60], [0, -240], font=30,
         color=[1, 1, 1, 0.75]),
    button("Browser", "OPEN IN BROWSER", [460, 100], [-260, -360], "PrivacyPolicy.OnButtonLinks",
           color=GREY, font=34),
    button("Back", "BACK", [460, 100], [260, -360], "PrivacyPolicy.ClosePolicyText", font=40),
])

# Over every screen of the canvas: a page that did not open says so, with its address.
BROWSER_NOTE = panel("BrowserNote", [1400, 76], [text("Label", "", [1360, 76], [0, 0], font=30,
                                                      color=ORANGE)],
                     color=[0, 0, 0, 0.85], offset=(0, -498), active=False)

FADE = {"name": "Fade", "active": False, "components": [
    rect([0, 0], stretch=True), {"type": "Panel", "color": [0, 0, 0, 1], "cornerRadius": 0},
    {"type": "CanvasGroup", "alpha": 0}, {"type": "FadeOutPrivacy", "_canvasGroup": "@Front/Fade:CanvasGroup"}]}
GOODBYE = text("Goodbye", "Consent withdrawn. See you soon.", [1400, 200], [0, 0], font=64,
               active=False)

BANNER = button("Banner", "PRIVACY", [280, 90], [-40, -160], "PrivacyPolicy.ActivatePolicyGUI",
                color=[0.1, 0.1, 0.14, 0.8], anchor=(1, 1), font=30)


def privacy_template():
    # The banner sits just above the scene's own widgets, so keys and pads still start on the
    # scene's first button; the policy screens cover everything.
    root = {"name": "PrivacyPolicy", "children": [
        canvas("Back", 1, [BANNER]),
        canvas("Front", 50, [START_POLICY, WINDOW, DIALOG, POLICY_TEXT, FADE, GOODBYE,
                             BROWSER_NOTE]),
        {"name": "Adverts", "active": False, "components": [{"type": "InterstitialIntegration"}]}],
        "components": [{
                      "type": "PrivacyPolicy",
                      "_UI": "@Front/Window",
                      "_mainText": "@Front/Window/MainText",
                      "_policyLinks": "@Front/Window/PolicyLinks",
                      "_UIBanner": "@Back/Banner",
                      "_startPolicy": "@Front/StartPolicy",
                      "_startPolicyToggle": "@Front/StartPolicy/AgreeToggle:Toggle",
                      "_startPolicyArrowA": "@Front/StartPolicy/ArrowA",
                      "_startPolicyArrowB": "@Front/StartPolicy/ArrowB",
                      "_acceptStartPolicyButton": "@Front/StartPolicy/Accept:Button",
                      "_acceptStartPolicyButtonCanvasGroup": "@Front/StartPolicy/Accept:CanvasGroup",
                      "_optOutToggle": "@Front/Window/MainText/OptOutToggle:Toggle",
                      "_interstitialIntegrationGO": "@Adverts",
                      "_optOutDialog2021": "@Front/WithdrawDialog",
                      "_buttonOpenOptOutDialog2021": "@Front/Window/MainText/Withdraw",
                      "_fadeOptOut2021": "@Front/Fade",
                      "_textGoodbye2021": "@Front/Goodbye",
                      "_switchesText": "@Front/Window/MainText/Switches:Text",
                      "_policyText": "@Front/PolicyText",
                      "_policyPage": "@Front/PolicyText/Page:ScrollView",
                      "_browserNote": "@Front/BrowserNote",
                      "_browserNoteText": "@Front/BrowserNote/Label:Text",
                      "_privacyAddress": PRIVACY_ADDRESS,
                      "_partnerAddresses": PARTNER_ADDRESSES,
                  }]}
    return root


def interstitial_template():
    modes = [
        ("SURVIVAL", "Six arenas. Endless waves. How long can you last?", [0.85, 0.25, 0.15, 1], -330),
        ("LEVELS", "Twenty levels from the savanna to the fire wars.", [0.2, 0.5, 0.9, 1], 330),
    ]
    cards = [panel(f"Mode{name}", [600, 420], color=color, offset=(x, 20), children=[
        text("Name", name, [560, 110], [0, 120], font=72),
        text("Pitch", pitch, [540, 200], [0, -70], font=36)]) for name, pitch, color, x in modes]
    close = {"name": "Close", "components": [
        rect([360, 110], [-60, -60], anchor=(1, 1)),
        {"type": "Button", "color": [1, 1, 1, 0.9], "cornerRadius": 28,
         "onClick": {"target": "@/UIInterstitial", "handler": "InterstitialCard.Close"}}],
        "children": [{"name": "Label", "components": [
            rect([340, 110], [0, 0]),
            {"type": "Text", "text": "Close in 3", "fontSize": 40, "color": [0.05, 0.05, 0.08, 1],
             "alignment": "MiddleCenter", "bold": True, "wrap": False}]}]}
    return canvas("UIInterstitial", 100, [
        panel("Backdrop", [0, 0], stretch=True, color=[0.03, 0.03, 0.06, 0.98], modal=True,
              focus="@Close:Button", children=[
            text("Title", "PLAY MORE INKFIRE", [1500, 140], [0, 360], font=96, color=ORANGE),
            *cards,
            text("Note", "A message from the makers of this game", [1200, 60], [0, -400],
                 font=28, color=[1, 1, 1, 0.6]),
        ]),
        close,
    ], components=[{"type": "InterstitialCard", "_closeButton": "@Close:Button",
                    "_countdownText": "@Close/Label:Text", "_countdownSeconds": 3}])


def review_template():
    window = panel("Window", [1100, 560], active=False, modal=True, focus="@Window/Rate:Button",
                   children=[
        text("Title", "ENJOYING INKFIRE?", [1000, 120], [0, 170], font=72, color=ORANGE),
        text("Ask", "A rating in the store helps other players find the game.", [960, 140],
             [0, 30], font=40),
        {"name": "Rate", "components": [
            rect([420, 120], [-230, -170]),
            {"type": "Button", "color": [0.2, 0.6, 0.3, 1], "cornerRadius": 28,
             "onClick": {"target": "@/UIReviewPrompt", "handler": "AskForReviewUI.OnButtonDoReview"}}],
         "children": [text("Label", "RATE IT", [400, 120], [0, 0], font=44)]},
        {"name": "Later", "components": [
            rect([420, 120], [230, -170]),
            {"type": "Button", "color": GREY, "cornerRadius": 28,
             "onClick": {"target": "@/UIReviewPrompt", "handler": "AskForReviewUI.CloseWindow"}}],
         "children": [text("Label", "NOT NOW", [400, 120], [0, 0], font=44)]},
    ])
    return canvas("UIReviewPrompt", 40, [window], components=[{
        "type": "AskForReviewUI", "_window": "@Window",
        "_storeWebPrefix": STORE_WEB_PREFIX, "_storeAppPrefix": STORE_APP_PREFIX}])


def promotions_template():
    def picture(name, glyph, color):
        return {"name": name, "active": False, "components": [
            rect([10, 10]), {"type": "Image", "shape": "Glyph", "glyph": glyph, "color": color}]}

    def promo(name, label, offset, handler, pictures, component):
        # The button carries its own component, so its handler needs no path into the scene.
        return {"name": name, "components": [
            rect([280, 100], offset, anchor=(0, 1)),
            {"type": "Button", "color": [0.1, 0.1, 0.14, 0.85], "cornerRadius": 28,
             "onClick": handler}, component],
            "children": [
                {"name": "Picture", "components": [rect([80, 80], [-90, 0]),
                                                   {"type": "Image", "shape": "Glyph", "glyph": "★",
                                                    "color": ORANGE}]},
                {"name": "Label", "components": [rect([190, 110], [45, 0]),
                                                 {"type": "Text", "text": label, "fontSize": 30,
                                                  "color": WHITE, "alignment": "MiddleCenter",
                                                  "bold": True, "wrap": True}]},
                *pictures]}

    apps = [picture("AppPicture0", "✦", [0.4, 0.8, 1, 1]), picture("AppPicture1", "✪", ORANGE)]
    merch = [picture("MerchPicture0", "♥", [1, 0.3, 0.35, 1]),
             picture("MerchPicture1", "☠", WHITE)]
    more_apps = {"type": "MoreAppsButton", "_buttonGO": "@MoreApps",
                 "_image": "@MoreApps/Picture:Image",
                 "_sprites": ["@MoreApps/AppPicture0:Image", "@MoreApps/AppPicture1:Image"],
                 "_appId": "com.inkfire.stickman.arena", "_storeWebPrefix": STORE_WEB_PREFIX,
                 "_storeAppPrefix": STORE_APP_PREFIX}
    merch_button = {"type": "MerchButton", "_buttonGO": "@Merch", "_image": "@Merch/Picture:Image",
                    "_sprites": ["@Merch/MerchPicture0:Image", "@Merch/MerchPicture1:Image"],
                    "_storeLinks": ["https://shop.inkfire.games/hearts",
                                    "https://shop.inkfire.games/skulls"]}
    # Placed inside the scene's own canvas, under its dialogs and after its first button.
    return {"name": "UIPromotions", "children": [
        promo("MoreApps", "MORE GAMES", [40, -160], "MoreAppsButton.OnPressMoreApps", apps,
              more_apps),
        # The game's own store is CUSTOMISE; this one is a web shop of things to wear.
        promo("Merch", "MERCH (WEB SHOP)", [340, -160], "MerchButton.OnPressMerch", merch,
              merch_button),
    ]}


def privacy_scene():
    return {"entities": [
        {"name": "Camera", "components": [{"type": "Camera", "clearColor": [0.05, 0.06, 0.1, 1]}]},
        {"template": "Game/UIPrivacy"},
    ]}


def write(folder, relative, data):
    with output.create(folder, relative) as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


def generate(folder):
    write(folder, "Game/UIPrivacy.json", privacy_template())
    write(folder, "Game/UIInterstitial.json", interstitial_template())
    write(folder, "Game/UIReviewPrompt.json", review_template())
    write(folder, "Game/UIPromotions.json", promotions_template())
    write(folder, "scenes/Privacy.json", privacy_scene())


if __name__ == "__main__":
    output.run(generate)
