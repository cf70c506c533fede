#!/usr/bin/env python3
"""Writes scenes/Menu.json into the folder it is given (make_menu_scene.py OUTPUT_FOLDER; the
content folder to change the game's), then put it in the content style with tools/jsonfmt.

The menu is laid out on a 1920 x 1080 canvas that keeps its height, so its width runs from
1440 units at 4:3 to 2520 at 21:9. The 3D figure stands on the left of the picture; every panel
is a card pinned to the right edge, at most 980 units wide, so the two never meet at 4:3 and
the middle just opens up on wider screens. Full-screen panels (levels, loading) are centred
cards no wider than 1380 units.
"""

import os

import output

# ---- widget helpers ---------------------------------------------------------------------------


def rect(anchor=(0.5, 0.5), size=(100, 100), offset=(0, 0), pivot=None, anchor_max=None):
    return {
        "type": "UIRect",
        "anchorMin": list(anchor),
        "anchorMax": list(anchor_max or anchor),
        "pivot": list(pivot or anchor),
        "size": list(size),
        "offset": list(offset),
    }


def fill():
    return rect((0, 0), (0, 0), (0, 0), (0.5, 0.5), (1, 1))


def entity(name, components=(), children=(), active=True):
    e = {"name": name}
    if not active:
        e["active"] = False
    e["components"] = list(components)
    if children:
        e["children"] = list(children)
    return e


def text(value, size, color=(1, 1, 1, 1), align="MiddleCenter", bold=True):
    return {"type": "Text", "text": value, "fontSize": size, "color": list(color),
            "alignment": align, "bold": bold, "wrap": False}


def label(name, value, size, r, color=(1, 1, 1, 1), align="MiddleCenter", bold=True):
    return entity(name, [r, text(value, size, color, align, bold)])


def image(**fields):
    c = {"type": "Image"}
    c.update(fields)
    return c


def darker(color, k=0.7):
    return [round(color[0] * k, 3), round(color[1] * k, 3), round(color[2] * k, 3), color[3]]


# The component type each handler target carries.
TARGET_TYPES = {
    "@/MenuController": "MainMenuController",
    "@/Canvas/Screens/PanelStore": "UIMultiplayer",
    "@/Canvas/Screens/PanelCreateGame": "UIMultiplayerCreateGame",
    "@/Canvas/Notification": "NotificationWindow",
    "@/Canvas/CoinPacks": "IAPPopupWindow",
    "@/Canvas": "QuitPrompt",
    "@/Canvas/Settings": "SettingsPanel",
    "@/Canvas/Toast": "MenuToast",
}


def handler(method, argument=None, target="@/MenuController"):
    kind = "IAPIntegration" if method == "OnBuyCoins" else TARGET_TYPES[target]
    h = {"target": target, "handler": kind + "." + method}
    if argument is not None:
        h["argument"] = argument
    return h


def button(color, on_click, radius=36, navigable=True):
    b = {"type": "Button", "color": list(color), "pressedColor": darker(color),
         "cornerRadius": radius, "onClick": on_click}
    if not navigable:
        b["navigable"] = False
    return b


def glyph_button(name, glyph, r, color, on_click, glyph_size=0.5, caption=None):
    w, h = r["size"]
    children = [entity("Icon", [rect((0.5, 0.5), (h * glyph_size, h * glyph_size),
                                     (-w / 2 + h / 2 if caption else 0, 0)),
                                image(shape="Glyph", glyph=glyph)])]
    if caption:
        children.append(label("Caption", caption, h * 0.36,
                              rect((0.5, 0.5), (w - h, h), (h / 2 - 10, 0)),
                              align="MiddleLeft"))
    return entity(name, [r, button(color, on_click)], children)


def text_button(name, caption, r, color, on_click, size=None, radius=36):
    h = r["size"][1]
    return entity(name, [r, button(color, on_click, radius)],
                  [label("Caption", caption, size or h * 0.4, fill())])


def card(name, r, children, color=(0.07, 0.08, 0.13, 0.97), radius=48, active=True):
    return entity(name, [r, {"type": "Panel", "color": list(color), "cornerRadius": radius}],
                  children, active)


def coin(name, size, r):
    return entity(name, [r, image(shape="Circle", color=[1, 0.78, 0.15, 1])],
                  [entity("Mark", [rect((0.5, 0.5), (size * 0.55, size * 0.55)),
                                   image(shape="Circle", color=[1, 0.9, 0.45, 1])])])


def lock_mark(name, size, r, color=(0.12, 0.12, 0.16, 1), hole=(0.5, 0.5, 0.52, 1)):
    """A padlock from shapes: the shackle is a ring (a circle with a hole), the body a block."""
    return entity(name, [r], [
        entity("Shackle", [rect((0.5, 0.5), (size * 0.62, size * 0.62), (0, size * 0.18)),
                           image(shape="Circle", color=list(color))]),
        entity("Hole", [rect((0.5, 0.5), (size * 0.36, size * 0.36), (0, size * 0.18)),
                        image(shape="Circle", color=list(hole))]),
        entity("Body", [rect((0.5, 0.5), (size * 0.8, size * 0.56), (0, -size * 0.14)),
                        image(shape="RoundedRectangle", color=list(color), cornerRadius=size * 0.1)]),
    ])


def new_tag(name):
    return entity(name, [rect((1, 1), (120, 52), (12, 14), (1, 1)),
                         {"type": "Panel", "color": [1, 0.2, 0.3, 1], "cornerRadius": 26}],
                  [label("Caption", "NEW", 32, fill())], active=False)


def back_button(target_method="SetUIMainMenu"):
    return glyph_button("Back", "◀", rect((0, 1), (200, 100), (32, -32), (0, 1)),
                        [0.25, 0.27, 0.35, 1], handler(target_method), 0.42, "BACK")


# ---- the menu's data --------------------------------------------------------------------------

LOCATIONS = [
    ("NORMAL", [0.2, 0.5, 0.9, 1]),
    ("GRENADES", [0.28, 0.58, 0.22, 1]),
    ("FREE-FOR-ALL", [0.52, 0.3, 0.85, 1]),
    ("HELL", [0.8, 0.16, 0.12, 1]),
    ("WATER", [0.1, 0.56, 0.8, 1]),
    ("FIRE WARS", [0.95, 0.48, 0.08, 1]),
]
# Fire Wars opens with a star in Hell or on reaching level 10.
FIRE_WARS_GATE = {"_indexOfSurvivalResultsToCheck": 3, "_minSurvivalStars": 1,
                  "_minLevelToReach": 10, "_uniqueID": "FireWars"}
# The custom match opens with a star at the first location or on reaching level 3.
CUSTOM_MATCH_GATE = {"_indexOfSurvivalResultsToCheck": 0, "_minSurvivalStars": 1,
                     "_minLevelToReach": 3, "_uniqueID": "CustomMatch"}

COLORS = [
    ("INK", [0.07, 0.07, 0.09, 1]), ("CRIMSON", [0.82, 0.1, 0.12, 1]),
    ("OCEAN", [0.12, 0.38, 0.9, 1]), ("LEAF", [0.18, 0.7, 0.25, 1]),
    ("SUNNY", [1, 0.8, 0.1, 1]), ("GRAPE", [0.5, 0.2, 0.78, 1]),
    ("RAINBOW", [1, 0.3, 0.3, 1]), ("TANGERINE", [1, 0.5, 0.08, 1]),
    ("ICE", [0.45, 0.9, 0.98, 1]), ("BUBBLEGUM", [1, 0.45, 0.72, 1]),
    ("SUIT", [0.95, 0.95, 0.97, 1]), ("GOLD", [1, 0.76, 0.2, 1]),
    ("LAVA", [0.95, 0.25, 0.05, 1]), ("GALAXY", [0.3, 0.2, 0.7, 1]),
]
HATS = [
    ("CAP", [0.85, 0.15, 0.12, 1], "●"), ("BEANIE", [0.2, 0.45, 0.85, 1], "●"),
    ("HEADBAND", [0.9, 0.1, 0.12, 1], "●"), ("PARTY HAT", [1, 0.35, 0.7, 1], "▲"),
    ("BUCKET HAT", [0.45, 0.6, 0.3, 1], "●"), ("TOP HAT", [0.15, 0.15, 0.18, 1], "■"),
    ("COWBOY HAT", [0.6, 0.4, 0.2, 1], "●"), ("VIKING HELMET", [0.62, 0.64, 0.68, 1], "●"),
    ("CROWN", [1, 0.78, 0.15, 1], "♛"), ("WIZARD HAT", [0.25, 0.25, 0.7, 1], "★"),
    ("HELMET", [0.3, 0.38, 0.2, 1], "●"), ("DEVIL HORNS", [0.85, 0.08, 0.08, 1], "♆"),
    ("HALO", [1, 0.92, 0.45, 1], "○"), ("PROPELLER CAP", [0.2, 0.55, 0.95, 1], "✢"),
]
LEVEL_COLUMNS = 4
LEVEL_SIZE = 190
LEVEL_GAP = 30
# A level's tile, its "Watch best run" under it, and the gap to the next row.
LEVEL_ROW = LEVEL_SIZE + 10 + 58 + LEVEL_GAP
LEVEL_COLOR = [0.22, 0.42, 0.95, 1]

# ---- the 3D backdrop --------------------------------------------------------------------------


def mesh(name, shape, position, scale, color, rotation=None, pattern=None, unlit=False,
         children=()):
    m = {"color": color}
    if pattern:
        m.update(pattern)
    if unlit:
        m["unlit"] = True
    e = {"name": name, "position": position}
    if rotation:
        e["rotation"] = rotation
    e["scale"] = scale
    e["components"] = [{"type": "MeshRenderer", "mesh": shape, "materials": [m]}]
    if children:
        e["children"] = list(children)
    return e


FIGURE_BONES = [
    "Hips/Spine/Neck/Head", "Hips/Spine", "Hips/Spine/Neck", "Hips/Spine/UpperArmL",
    "Hips/Spine/UpperArmL/LowerArmL", "Hips/Spine/UpperArmL/LowerArmL/HandL",
    "Hips/Spine/UpperArmR", "Hips/Spine/UpperArmR/LowerArmR",
    "Hips/Spine/UpperArmR/LowerArmR/HandR", "Hips/UpperLegL", "Hips/UpperLegL/LowerLegL",
    "Hips/UpperLegR", "Hips/UpperLegR/LowerLegR",
]


def backdrop():
    sky = {"name": "Sky", "scale": [150, 150, 150], "children": [
        mesh("Low", "Meshes/SkyLow", [0, 0, 0], [1, 1, 1], [0.98, 0.62, 0.45, 1], unlit=True),
        mesh("Mid", "Meshes/SkyMid", [0, 0, 0], [1, 1, 1], [0.55, 0.34, 0.6, 1], unlit=True),
        mesh("High", "Meshes/SkyHigh", [0, 0, 0], [1, 1, 1], [0.2, 0.17, 0.38, 1], unlit=True),
    ]}
    checks = {"pattern": "Checks", "patternColor": [0.2, 0.17, 0.25, 1], "patternScale": [40, 40]}
    stripes = {"pattern": "Stripes", "patternColor": [0.95, 0.75, 0.15, 1], "patternScale": [1, 10]}
    return [
        {"name": "Stage", "components": [{"type": "SceneRenderSettings",
                                          "ambient": [0.5, 0.46, 0.55, 1]}]},
        {"name": "Sun", "rotation": [42, 150, 0],
         "components": [{"type": "Light", "color": [1, 0.93, 0.82, 1], "intensity": 1.1}]},
        sky,
        mesh("Ground", "box", [0, -0.5, -6], [80, 1, 60], [0.25, 0.21, 0.3, 1], pattern=checks),
        mesh("Platform", "cylinder", [0, 0.06, 0], [2.6, 0.06, 2.6], [0.93, 0.35, 0.2, 1]),
        mesh("PlatformEdge", "cylinder", [0, 0.02, 0], [2.9, 0.02, 2.9], [0.15, 0.12, 0.18, 1]),
        mesh("Wall", "box", [0.6, 1.2, -4.2], [9, 2.4, 0.5], [0.34, 0.28, 0.42, 1]),
        mesh("WallTop", "box", [0.6, 2.45, -4.2], [9.2, 0.1, 0.7], [0.2, 0.17, 0.26, 1]),
        mesh("Stripe", "box", [0.6, 0.7, -3.94], [9, 0.25, 0.02], [0.15, 0.12, 0.2, 1],
             pattern=stripes),
        mesh("CrateA", "box", [-2.6, 0.5, -2.4], [1, 1, 1], [0.72, 0.5, 0.26, 1], [0, 18, 0],
             {"pattern": "Stripes", "patternColor": [0.6, 0.4, 0.2, 1], "patternScale": [1, 5]}),
        mesh("CrateB", "box", [-2.5, 1.35, -2.5], [0.7, 0.7, 0.7], [0.78, 0.56, 0.3, 1],
             [0, -10, 0]),
        mesh("Barrel", "cylinder", [2.3, 0.55, -2.0], [0.7, 0.55, 0.7], [0.85, 0.2, 0.15, 1]),
        mesh("BarrelBand", "cylinder", [2.3, 0.75, -2.0], [0.72, 0.04, 0.72],
             [0.2, 0.18, 0.22, 1]),
        mesh("Sandbags", "capsule", [3.4, 0.3, -1.0], [0.6, 0.35, 1.6], [0.68, 0.6, 0.42, 1],
             [0, 0, 90]),
        mesh("Cone", "cone", [-2.9, 0.3, 0.9], [0.35, 0.3, 0.35], [1, 0.5, 0.1, 1],
             pattern={"pattern": "Stripes", "patternColor": [1, 1, 1, 1],
                      "patternScale": [1, 3]}),
        {"name": "Main Camera", "tag": "MainCamera", "position": [-1.45, 1.2, 5.2],
         "rotation": [5, 180, 0],
         "components": [{"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.2,
                         "farClipPlane": 400, "clearColor": [0.35, 0.3, 0.62, 1]}]},
        {"name": "MenuFigure", "position": [0, 0.12, 0], "rotation": [0, -55, 0],
         "components": [
             {"type": "StickmanCustomizationVisuals",
              "_renderers": ["@Body/%s:MeshRenderer" % b for b in FIGURE_BONES],
              "_hatContainer": "@Body/Hips/Spine/Neck/Head/HatSocket",
              "_wearOwnedLook": True},
             {"type": "BlobShadow", "radius": 0.5, "opacity": 0.5},
         ],
         "children": [{"template": "Game/Parts/StickmanBody"}]},
    ]


# ---- panels -----------------------------------------------------------------------------------

RIGHT_CARD_W = 900


def right_card(name, title, children, active=True, height=1000, title_x=0):
    """A panel pinned to the right edge; its title sits `title_x` off the middle, clear of the
    back button on its left and whatever the panel keeps on its right."""
    r = rect((1, 0.5), (RIGHT_CARD_W, height), (-36, 0), (1, 0.5))
    return card(name, r, [label("Title", title, 58, rect((0.5, 1), (520, 100), (title_x, -36),
                                                             (0.5, 1)))] + children,
                active=active)


def watch_best_run(place, r, color, font, parent, suffix=""):
    """The "Watch best run" button of a place, and in its stead the note that its best run was
    made with another version of the game; the menu shows one of them when there is a run.
    Both take the place `r` under `parent` (a scene path), named with `suffix`."""
    h = r["size"][1]
    return [
        entity("Watch" + suffix, [r,
                         {"type": "Button", "color": darker(color, 0.5),
                          "pressedColor": darker(color, 0.3), "cornerRadius": h / 2,
                          "onClick": []},
                         {"type": "WatchBestRun", "_place": place,
                          "_otherContent": "@%s/OtherVersion%s" % (parent, suffix)}],
               [label("Caption", "Watch best run", font, fill())]),
        entity("OtherVersion" + suffix, [dict(r),
                                dict(text("Best run made with another version", font * 0.8,
                                          (1, 1, 1, 0.75)), wrap=True)],
               active=False),
    ]


LOCATION_CARD = (270, 250)


def location_card(i):
    name, color = LOCATIONS[i]
    col, row = i % 3, i // 3
    r = rect((0.5, 1), LOCATION_CARD, ((col - 1) * 288, -130 - row * 270), (0.5, 1))
    stars = [entity("Star%d" % k, [rect((0.5, 0), (56, 56), ((k - 1) * 66, 92)),
                                   image(shape="Star", color=[0.2, 0.2, 0.25, 0.6])])
             for k in range(3)]
    components = [r, button(color, handler("OnButtonSurvival", i)),
                  {"type": "MenuButtonSurvivalGame", "_survivalLevelIndex": i,
                   "_stars": ["@/Canvas/Screens/PanelMain/Locations/Location%d/Star%d:Image"
                              % (i, k) for k in range(3)],
                   "_starFull": "@/Canvas/StarFull:Image",
                   "_starEmpty": "@/Canvas/StarEmpty:Image"}]
    children = [label("Name", name, 40 if len(name) < 10 else 34,
                      rect((0.5, 1), (250, 64), (0, -14), (0.5, 1))),
                entity("StarsBack", [rect((0.5, 0), (220, 76), (0, 82)),
                                     {"type": "Panel", "color": [0, 0, 0, 0.22],
                                      "cornerRadius": 38}])] + stars
    children += watch_best_run("survival-%d" % i, rect((0.5, 0), (246, 62), (0, 10)), color, 27,
                               "/Canvas/Screens/PanelMain/Locations/Location%d" % i)
    if i == 5:
        components.append(dict({"type": "MenuButtonProgressActivator",
                                "_tagNew": "@/Canvas/Screens/PanelMain/Locations/Location5/New",
                                "_locked": "@/Canvas/Screens/PanelMain/Locations/Location5Locked"},
                               **FIRE_WARS_GATE))
        children.append(new_tag("New"))
    return entity("Location%d" % i, components, children)


def locked_card(name, r, title, hint, message):
    """What stands in for a button that progress has not revealed yet: its name, a padlock and
    what reveals it, clear of each other. A tap says how to open it, for a moment, and leaves
    the focus where it was (keys and pads pass it by: the tile itself says it all)."""
    w, h = r["size"]
    grey = [0.3, 0.3, 0.34, 0.95]
    caption = (1, 1, 1, 0.85)
    if w < 400:
        parts = [label("Name", title, 34, rect((0.5, 1), (w - 20, 60), (0, -16), (0.5, 1)),
                       caption),
                 lock_mark("Lock", 54, rect((0.5, 0.5), (54, 54), (0, 4)), hole=grey),
                 entity("Hint", [rect((0.5, 0), (w - 24, 76), (0, 14), (0.5, 0)),
                                 dict(text(hint, 24, (1, 1, 1, 0.75)), wrap=True)])]
    else:
        parts = [lock_mark("Lock", 56, rect((0, 0.5), (56, 56), (34, 0), (0, 0.5)), hole=grey),
                 label("Name", title, 36, rect((0, 1), (w - 124, 56), (110, -12), (0, 1)),
                       caption, "MiddleLeft"),
                 entity("Hint", [rect((0, 0), (w - 124, 64), (110, 14), (0, 0)),
                                 dict(text(hint, 24, (1, 1, 1, 0.75), "MiddleLeft"),
                                      wrap=True)])]
    tile = button(grey, handler("Show", message, target="@/Canvas/Toast"), navigable=False)
    tile["pressedColor"] = grey
    return entity(name, [r, tile], parts)


def toast():
    """The line a locked tile shows when tapped, over the bottom of the screen."""
    return entity("Toast", [fill(), {"type": "MenuToast", "_shown": "@/Canvas/Toast/Line",
                                     "_text": "@/Canvas/Toast/Line/Text:Text"}], [
        entity("Line", [rect((0.5, 0), (1300, 96), (0, 210), (0.5, 0)),
                        {"type": "Panel", "color": [0.02, 0.02, 0.05, 0.9], "cornerRadius": 48}],
               [label("Text", "", 36, rect((0.5, 0.5), (1240, 90)), (1, 0.86, 0.4, 1))]),
    ])


def main_panel():
    loc_r = rect((1, 1), (RIGHT_CARD_W, 670), (-36, -36), (1, 1))
    locations = [location_card(i) for i in range(5)]
    locations.append(locked_card("Location5Locked",
                                 rect((0.5, 1), LOCATION_CARD, (288, -400), (0.5, 1)),
                                 "FIRE WARS", "A STAR IN HELL OR LEVEL 10",
                                 "Fire Wars opens with a star in Hell, or on reaching level 10."))
    locations.append(location_card(5))
    survival = card("Locations", loc_r,
                    [label("Title", "SURVIVAL", 56, rect((0.5, 1), (700, 90), (0, -30),
                                                         (0.5, 1)))] + locations)
    row_y = 40
    levels = glyph_button("Levels", "▶", rect((1, 0), (430, 150), (-36 - 470, row_y), (1, 0)),
                          [0.15, 0.68, 0.32, 1], handler("OnButtonLevels"), 0.42, "LEVELS")
    match_r = rect((1, 0), (430, 150), (-36, row_y), (1, 0))
    match_locked = locked_card("CustomMatchLocked", match_r, "CUSTOM MATCH",
                               "A STAR IN NORMAL OR LEVEL 3",
                               "The custom match opens with a star in Normal, or on reaching "
                               "level 3.")
    match = glyph_button("CustomMatch", "⚔", match_r, [0.55, 0.3, 0.9, 1],
                         handler("SetMultiplayerUICreateGame"), 0.42, "CUSTOM")
    match["components"].append(dict({"type": "MenuButtonProgressActivator",
                                      "_tagNew": "@/Canvas/Screens/PanelMain/CustomMatch/New",
                                      "_locked": "@/Canvas/Screens/PanelMain/CustomMatchLocked"},
                                     **CUSTOM_MATCH_GATE))
    match["children"].append(new_tag("New"))
    middle_row = glyph_button("Customise", "✦",
                              rect((1, 0), (900, 140), (-36, row_y + 166), (1, 0)),
                              [0.95, 0.42, 0.1, 1], handler("SetMultiplayerUI"), 0.42,
                              "CUSTOMISE")
    title = entity("Logo", [rect((0, 1), (440, 120), (44, -30), (0, 1))], [
        label("Shadow", "INKFIRE", 100, rect((0, 0), (0, 0), (5, -5), (0.5, 0.5), (1, 1)),
              (0.1, 0.05, 0.15, 0.85), "MiddleLeft"),
        label("Ink", "INKFIRE", 100, fill(), (1, 0.62, 0.18, 1), "MiddleLeft"),
    ])
    # The balance, under the logo: what the next match's coins add to.
    balance = card("Coins", rect((0, 1), (300, 90), (44, -166), (0, 1)), [
        coin("Coin", 52, rect((0, 0.5), (52, 52), (22, 0), (0, 0.5))),
        label("Amount", "0", 46, rect((0, 0.5), (200, 80), (90, 0), (0, 0.5)),
              (1, 0.88, 0.4, 1), "MiddleLeft"),
    ], color=[0, 0, 0, 0.35], radius=45)
    balance["components"].append({"type": "CoinsText",
                                  "_text": "@/Canvas/Screens/PanelMain/Coins/Amount:Text"})
    quit_button = glyph_button("Quit", "✖", rect((0, 0), (120, 120), (36, 36), (0, 0)),
                               [0.3, 0.3, 0.36, 1], handler("Ask", target="@/Canvas"), 0.4)
    settings_button = glyph_button("Settings", "⚙", rect((0, 0), (120, 120), (176, 36), (0, 0)),
                                   [0.17, 0.48, 0.95, 1],
                                   handler("Open", target="@/Canvas/Settings"), 0.5)
    version = label("Version", "", 26, rect((0, 0), (300, 40), (40, 170), (0, 0)),
                    (1, 1, 1, 0.7), "MiddleLeft", False)
    # "PanelMain" fades the panel in and slides the survival card into place each time it opens.
    return entity("PanelMain", [fill(), {"type": "CanvasGroup"},
                                {"type": "Animator", "controller": "MainMenu"}],
                  [title, balance, survival, middle_row, levels, match_locked, match, quit_button,
                   settings_button, version, promotions()])


def promotions():
    """The promotion buttons belong to the main panel, stacked under the logo: side by side they
    would run into the survival card at 4:3."""
    return {"template": "Game/UIPromotions", "overrides": {
        "Merch:UIRect": {"offset": [40, -280]},
    }}


def level_button(n):
    col, row = (n - 1) % LEVEL_COLUMNS, (n - 1) // LEVEL_COLUMNS
    width = LEVEL_COLUMNS * LEVEL_SIZE + (LEVEL_COLUMNS - 1) * LEVEL_GAP
    x = -width / 2 + LEVEL_SIZE / 2 + col * (LEVEL_SIZE + LEVEL_GAP)
    y = -40 - row * LEVEL_ROW
    r = rect((0.5, 1), (LEVEL_SIZE, LEVEL_SIZE), (x, y), (0.5, 1))
    path = "@/Canvas/Screens/PanelLevels/List/Content/Level%d" % n
    tile = entity("Level%d" % n, [
        r,
        image(shape="RoundedRectangle", color=LEVEL_COLOR, cornerRadius=40),
        {"type": "Button", "color": [0, 0, 0, 0], "pressedColor": [0, 0, 0, 0.3],
         "cornerRadius": 40, "onClick": handler("OnButtonLoadLevel", n)},
        {"type": "LevelButton", "_levelIndex": n, "_lockedMark": path + "/Lock",
         "_bestTime": path + "/Best:Text"},
    ], [
        label("Number", str(n), 76, rect((0.5, 0.5), (LEVEL_SIZE, 110), (0, 16))),
        # The level's best winning time, shown once it has been won.
        label("Best", "", 24, rect((0.5, 1), (LEVEL_SIZE, 34), (0, -10), (0.5, 1)),
              (1, 1, 1, 0.9)),
        label("Word", "LEVEL", 26, rect((0.5, 0), (LEVEL_SIZE, 40), (0, 18)),
              (1, 1, 1, 0.8)),
        entity("Lock", [rect((1, 1), (44, 44), (-12, -12), (1, 1))],
               [lock_mark("Mark", 44, fill(), hole=[0.5, 0.5, 0.52, 1])], active=False),
    ])
    watch_r = rect((0.5, 1), (LEVEL_SIZE + 24, 58), (x, y - LEVEL_SIZE - 10), (0.5, 1))
    return [tile] + watch_best_run("level-%d" % n, watch_r, LEVEL_COLOR, 23,
                                   "/Canvas/Screens/PanelLevels/List/Content", str(n))


def levels_panel():
    rows = (20 + LEVEL_COLUMNS - 1) // LEVEL_COLUMNS
    content_h = 80 + rows * LEVEL_ROW - LEVEL_GAP
    buttons = [e for n in range(1, 21) for e in level_button(n)]
    content = entity("Content", [rect((0.5, 1), (1000, content_h), (0, 0), (0.5, 1))], buttons)
    view = entity("List", [rect((0.5, 0.5), (1040, 760), (0, -50)),
                           {"type": "ScrollView",
                            "content": "@/Canvas/Screens/PanelLevels/List/Content:UIRect",
                            "vertical": True, "horizontal": False,
                            "color": [0, 0, 0, 0.18]}],
                  [content, entity("Middle", [rect((0.5, 0.5), (10, 10))])])
    return card("PanelLevels", rect((0.5, 0.5), (1380, 1020)),
                [label("Title", "LEVELS", 64, rect((0.5, 1), (600, 100), (0, -32), (0.5, 1))),
                 back_button(), view], active=False)


def choice_buttons(prefix, method):
    # select, selected and buy take the same place; the store shows one of them
    r = rect((0.5, 0), (420, 120), (0, 34), (0.5, 0))
    return [
        text_button(prefix + "Select", "WEAR", r, [0.2, 0.45, 0.95, 1], handler(method,
                    target="@/Canvas/Screens/PanelStore")),
        glyph_button(prefix + "Selected", "✔", r, [0.15, 0.62, 0.3, 1],
                     handler(method, target="@/Canvas/Screens/PanelStore"), 0.42, "WEARING"),
        coin_button(prefix + "Buy", r, [0.95, 0.55, 0.1, 1],
                    handler(method, target="@/Canvas/Screens/PanelStore"), "BUY"),
    ]


def coin_button(name, r, color, on_click, caption):
    """A glyph button whose mark is a coin, as beside the price."""
    b = glyph_button(name, "", r, color, on_click, 0.42, caption)
    icon = b["children"][0]
    b["children"][0] = coin("Icon", round(r["size"][1] * 0.42), icon["components"][0])
    return b


def item_row(name, title, y, prev_method, next_method, buy_method, swatch_path):
    store = "@/Canvas/Screens/PanelStore"
    r = rect((0.5, 1), (840, 360), (0, y), (0.5, 1))
    return card(name, r, [
        label("Heading", title, 36, rect((0.5, 1), (400, 60), (0, -14), (0.5, 1)),
              (1, 1, 1, 0.7)),
        glyph_button("Previous", "◀", rect((0, 0.5), (130, 130), (30, 40), (0, 0.5)),
                     [0.25, 0.27, 0.35, 1], handler(prev_method, target=store)),
        glyph_button("Next", "▶", rect((1, 0.5), (130, 130), (-30, 40), (1, 0.5)),
                     [0.25, 0.27, 0.35, 1], handler(next_method, target=store)),
        entity("Swatch", [rect((0.5, 0.5), (110, 110), (-170, 40)),
                          image(shape="Circle", color=[1, 1, 1, 1])]),
        label("Name", "", 44, rect((0.5, 0.5), (360, 60), (90, 66), (0.5, 0.5)),
              align="MiddleLeft"),
        coin("Coin", 40, rect((0.5, 0.5), (40, 40), (-70, 10))),
        label("Price", "0", 40, rect((0.5, 0.5), (300, 60), (110, 10), (0.5, 0.5)),
              (1, 0.85, 0.35, 1), "MiddleLeft"),
    ] + choice_buttons(name, buy_method), color=[1, 1, 1, 0.06], radius=40)


def store_panel():
    p = "/Canvas/Screens/PanelStore/"
    coins = card("Coins", rect((1, 1), (330, 100), (-36, -36), (1, 1)), [
        coin("Coin", 56, rect((0, 0.5), (56, 56), (30, 0), (0, 0.5))),
        label("Amount", "0", 48, rect((0, 0.5), (170, 80), (96, 0), (0, 0.5)),
              (1, 0.88, 0.4, 1), "MiddleLeft"),
        glyph_button("More", "+", rect((1, 0.5), (80, 80), (-12, 0), (1, 0.5)),
                     [0.15, 0.68, 0.32, 1], handler("OnButtonIapCoinsPopup",
                                                    target="@/Canvas/Screens/PanelStore"), 0.6),
    ], color=[0, 0, 0, 0.35], radius=50)
    panel = right_card("PanelStore", "STORE", [
        back_button(), coins,
        item_row("Color", "COLOUR", -150, "OnButtonPreviousColor", "OnButtonNextColor",
                 "OnButtonColor", p + "Color/Swatch"),
        item_row("Hat", "HAT", -540, "OnButtonPreviousHat", "OnButtonNextHat", "OnButtonHat",
                 p + "Hat/Swatch"),
    ], active=False, height=1020, title_x=-60)
    panel["components"].append({
        "type": "UIMultiplayer",
        "_playerMaterials": [None] * len(COLORS),
        "_colorSprites": ["@/Canvas/Looks/Color%d:Image" % i for i in range(len(COLORS))],
        "_hatSprites": ["@/Canvas/Looks/Hat%d:Image" % i for i in range(len(HATS))],
        "_colorNames": [n for n, _ in COLORS],
        "_hatNames": [n for n, _, _ in HATS],
        "_uiColorImage": "@" + p + "Color/Swatch:Image",
        "_uiHatImage": "@" + p + "Hat/Swatch:Image",
        "_colorNameText": "@" + p + "Color/Name:Text",
        "_hatNameText": "@" + p + "Hat/Name:Text",
        "_coinsText": "@" + p + "Coins/Amount:Text",
        "_colorPriceText": "@" + p + "Color/Price:Text",
        "_hatPriceText": "@" + p + "Hat/Price:Text",
        "_buttonColorSelect": "@" + p + "Color/ColorSelect",
        "_buttonColorSelected": "@" + p + "Color/ColorSelected",
        "_buttonColorBuy": "@" + p + "Color/ColorBuy",
        "_buttonHatSelect": "@" + p + "Hat/HatSelect",
        "_buttonHatSelected": "@" + p + "Hat/HatSelected",
        "_buttonHatBuy": "@" + p + "Hat/HatBuy",
    })
    return panel


def setting_row(name, caption, y, widget):
    return entity(name, [rect((0.5, 1), (780, 110), (0, y), (0.5, 1))], [
        label("Caption", caption, 44, rect((0, 0.5), (460, 100), (0, 0), (0, 0.5)),
              align="MiddleLeft"),
        widget,
    ])


def create_game_panel():
    p = "/Canvas/Screens/PanelCreateGame/"
    on_change = handler("OnInputSettings", target="@/Canvas/Screens/PanelCreateGame")
    map_card = card("Map", rect((0.5, 1), (820, 300), (0, -150), (0.5, 1)), [
        glyph_button("Previous", "◀", rect((0, 0.5), (130, 130), (24, 0), (0, 0.5)),
                     [0.25, 0.27, 0.35, 1],
                     handler("OnButtonPreviousMap", target="@/Canvas/Screens/PanelCreateGame")),
        glyph_button("Next", "▶", rect((1, 0.5), (130, 130), (-24, 0), (1, 0.5)),
                     [0.25, 0.27, 0.35, 1],
                     handler("OnButtonNextMap", target="@/Canvas/Screens/PanelCreateGame")),
        entity("Picture", [rect((0.5, 0.5), (500, 250)),
                           image(shape="RoundedRectangle", color=[1, 1, 1, 1], cornerRadius=36)],
               [label("Name", "", 56, fill())]),
    ], color=[1, 1, 1, 0.06], radius=40)
    players = setting_row("Players", "MAX PLAYERS", -470, entity("Field", [
        rect((1, 0.5), (240, 100), (0, 0), (1, 0.5)),
        {"type": "InputField", "text": "4", "contentType": "IntegerNumber",
         "characterLimit": 3, "fontSize": 52, "onValueChanged": on_change}]))
    cycle = setting_row("Cycle", "CYCLE MAPS", -590, entity("Toggle", [
        rect((1, 0.5), (180, 90), (-30, 0), (1, 0.5)),
        {"type": "Toggle", "isOn": True, "onValueChanged": on_change}]))
    bots = setting_row("Bots", "ADD BOTS", -710, entity("Toggle", [
        rect((1, 0.5), (180, 90), (-30, 0), (1, 0.5)),
        {"type": "Toggle", "isOn": True, "onValueChanged": on_change}]))
    start = glyph_button("Start", "▶", rect((0.5, 0), (560, 140), (0, 36), (0.5, 0)),
                         [0.15, 0.68, 0.32, 1],
                         handler("OnButtonStartGame", target="@/Canvas/Screens/PanelCreateGame"),
                         0.42, "START MATCH")
    panel = right_card("PanelCreateGame", "CUSTOM MATCH",
                       [back_button(), map_card, players, cycle, bots, start], active=False,
                       height=1040, title_x=100)
    panel["components"].append({
        "type": "UIMultiplayerCreateGame",
        "_inputFieldMaxPlayers": "@" + p + "Players/Field:InputField",
        "_cycleMapsToggle": "@" + p + "Cycle/Toggle:Toggle",
        "_useBotsToggle": "@" + p + "Bots/Toggle:Toggle",
        "_locationImages": ["@/Canvas/Looks/Map%d:Image" % i for i in range(len(LOCATIONS))],
        "_locationNames": [n for n, _ in LOCATIONS],
        "_locationImage": "@" + p + "Map/Picture:Image",
        "_locationName": "@" + p + "Map/Picture/Name:Text",
    })
    return panel


def loading_panel():
    return entity("PanelLoading", [fill(), {"type": "Panel", "color": [0.05, 0.05, 0.09, 0.96]}],
                  [label("Caption", "LOADING…", 80, rect((0.5, 0.5), (900, 140)))],
                  active=False)


def window(name, component, card_size, children, focus):
    w = entity(name, [fill(), dict(component, _visuals="@/Canvas/%s/Visuals" % name,
                                   _focusOnOpen="@/Canvas/%s/Visuals/Card/%s:Button"
                                   % (name, focus),
                                   _behind="@/Canvas/Screens:CanvasGroup")], [
        entity("Visuals", [fill()], [
            # Catches every touch that misses the card, so nothing behind is pressed.
            entity("Dim", [fill(), {"type": "Button", "color": [0, 0, 0, 0.62],
                                    "pressedColor": [0, 0, 0, 0.62], "cornerRadius": 0,
                                    "navigable": False, "onClick": []}]),
            card("Card", rect((0.5, 0.5), card_size), children, color=[0.1, 0.11, 0.18, 1]),
        ]),
    ])
    return w


def pack_buttons(prefix, y, target):
    out = []
    for i, (amount, color) in enumerate([("500", [0.2, 0.55, 0.95, 1]),
                                         ("4 500", [0.55, 0.3, 0.9, 1]),
                                         ("9 000", [0.95, 0.42, 0.1, 1])]):
        r = rect((0.5, 0.5), (300, 170), ((i - 1) * 330, y))
        out.append(entity(prefix + str(i), [r, button(color, handler("OnBuyCoins", i,
                                                                        target=target))], [
            coin("Coin", 60, rect((0.5, 1), (60, 60), (0, -22), (0.5, 1))),
            label("Amount", amount, 52, rect((0.5, 0), (280, 70), (0, 22), (0.5, 0))),
        ]))
    return out


def windows():
    iap = "@/Canvas/CoinPacks"
    note = window("Notification", {"type": "NotificationWindow",
                                   "_coinsIAP": "@/Canvas/Notification/Visuals/Card/Packs",
                                   "_notificationText":
                                       "@/Canvas/Notification/Visuals/Card/Message:Text"},
                  (1100, 640), [
                      label("Message", "", 60, rect((0.5, 1), (1000, 120), (0, -50), (0.5, 1))),
                      entity("Packs", [rect((0.5, 0.5), (1000, 200), (0, 10))],
                             pack_buttons("Pack", 0, iap)),
                      text_button("Ok", "OK", rect((0.5, 0), (300, 110), (0, 40), (0.5, 0)),
                                  [0.2, 0.45, 0.95, 1],
                                  handler("OnButtonOk", target="@/Canvas/Notification")),
                  ], "Ok")
    packs = window("CoinPacks", {"type": "IAPPopupWindow"}, (1100, 600), [
        label("Title", "GET COINS", 64, rect((0.5, 1), (800, 110), (0, -40), (0.5, 1))),
    ] + pack_buttons("Pack", 10, iap) + [
        text_button("Ok", "CLOSE", rect((0.5, 0), (300, 110), (0, 40), (0.5, 0)),
                    [0.3, 0.3, 0.36, 1], handler("OnButtonOk", target="@/Canvas/CoinPacks")),
    ], "Pack1")
    packs["components"].append({"type": "IAPIntegration"})
    return [note, packs]


def looks():
    """Images never drawn, kept for their look: star pictures, colour swatches, hat and map
    pictures that the menu's components copy onto the shown ones."""
    items = [
        entity("StarFull", [rect(), image(shape="Star", color=[1, 0.82, 0.15, 1])],
               active=False),
        entity("StarEmpty", [rect(), image(shape="Star", color=[0.06, 0.06, 0.1, 0.45])],
               active=False),
    ]
    looks_children = []
    for i, (_, color) in enumerate(COLORS):
        looks_children.append(entity("Color%d" % i, [rect(), image(shape="Circle",
                                                                   color=color)]))
    for i, (_, color, glyph) in enumerate(HATS):
        looks_children.append(entity("Hat%d" % i, [rect(), image(shape="Glyph", glyph=glyph,
                                                                 color=color)]))
    for i, (_, color) in enumerate(LOCATIONS):
        looks_children.append(entity("Map%d" % i, [rect(), image(shape="RoundedRectangle",
                                                                 color=color,
                                                                 cornerRadius=36)]))
    items.append(entity("Looks", [], looks_children, active=False))
    return items


def controller():
    s = "@/Canvas/Screens/"
    return entity("MenuController", [{
        "type": "MainMenuController",
        "_mainMenuUI": s + "PanelMain",
        "_levelsUI": s + "PanelLevels",
        "_loadingUI": s + "PanelLoading",
        "_multiplayerUI": s + "PanelStore",
        "_multiplayerUICreateGame": s + "PanelCreateGame",
        "_mainMenuAnimator": s + "PanelMain:Animator",
        "_scrollRect": s + "PanelLevels/List:ScrollView",
        "_weaponsView": "@/MenuFigure/Body:StickmanWeaponsView",
        "_middleScreenPos": s + "PanelLevels/List/Middle",
        "_buttons": [s + "PanelLevels/List/Content/Level%d" % n for n in range(1, 21)],
        "_textVersion": s + "PanelMain/Version:Text",
        "_autoScrollSpeed": 600,
        "_mainMenuFocus": s + "PanelMain/Locations/Location0:Button",
        "_multiplayerFocus": s + "PanelStore/Color/Next:Button",
        "_multiplayerCreateGameFocus": s + "PanelCreateGame/Start:Button",
        "_mainPanelOnly": ["@/PrivacyPolicy/Back"],
    }])


# The room the menu's layout needs and the most it spreads over, in canvas units: the button
# size setting grows or shrinks it only within these, so the cards never run into each other or
# off a 4:3 screen, and never drift into far corners with text too small to read on a wide one.
# The privacy button's canvas sits in the menu's bottom row, so it keeps the same.
MENU_ROOM = {"minimumSize": [1440, 1080], "maximumSize": [2520, 1200]}

MODALS = ["@/Canvas/Settings", "@/Canvas/HowToPlay", "@/Canvas/Screens/PanelLevels",
          "@/Canvas/Screens/PanelStore", "@/Canvas/Screens/PanelCreateGame",
          "@/Canvas/Screens/PanelLoading", "@/Canvas/Notification/Visuals",
          "@/Canvas/CoinPacks/Visuals", "@/PrivacyPolicy/Front/StartPolicy",
          "@/PrivacyPolicy/Front/Window", "@/PrivacyPolicy/Front/WithdrawDialog"]


def shared_screens():
    """The settings screen and the first-run help, shared with the pause panel, and the quit
    question ("Quit Inkfire?"), asked by the quit button and by Esc on the main panel; any other
    open panel or window takes Esc first. Each is its own template under UI/."""
    return [{"template": "UI/SettingsPanel", "active": False},
            {"template": "UI/HowToPlay", "active": True,
             "components": [{"type": "HowToPlay", "_showOnFirstRun": True}]},
            {"template": "UI/QuitPrompt"}]


def scene():
    canvas = entity("Canvas", [dict({"type": "Canvas", "referenceResolution": [1920, 1080],
                                     "matchWidthOrHeight": 1}, **MENU_ROOM),
                               {"type": "QuitPrompt", "_panel": "@/Canvas/QuitPrompt",
                                "_modals": MODALS}],
                    looks() + [
                        entity("Screens", [fill(), {"type": "CanvasGroup"}],
                               [main_panel(), levels_panel(), store_panel(),
                                create_game_panel(), loading_panel()]),
                    ] + [toast()] + windows() + shared_screens())
    return {"entities": backdrop() + [
        {"name": "SceneLoader", "components": [{"type": "SceneLoader"}]},
        controller(),
        canvas,
        # Consent and the review prompt draw over everything the menu shows. The privacy
        # button belongs with the main panel: it sits in its bottom row beside the settings,
        # clear of the survival card, and under the menu's dialogs.
        {"template": "Game/UIPrivacy", "overrides": {
            "Back:Canvas": dict({"sortOrder": -1}, **MENU_ROOM),
            "Back/Banner:UIRect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                   "size": [170, 120], "offset": [316, 36]},
        }},
        {"template": "Game/UIReviewPrompt"},
    ]}


def generate(folder):
    output.write_json(folder, os.path.join("scenes", "Menu.json"), scene())


if __name__ == "__main__":
    output.run(generate)
