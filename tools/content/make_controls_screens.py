#!/usr/bin/env python3
"""Writes the CONTROLS screen: UI/ControlsPanel.json (the card, opened from the settings) and
UI/ControlsRow.json (one action's row, made once per action the bindings name when the screen
first opens); and the TOUCH LAYOUT screen, UI/TouchLayoutPanel.json, a stand-in of the match's
controls to drag and size. make_controls_screens.py OUTPUT_FOLDER, then put the files in the
content style with tools/jsonfmt.

Laid out on a 1920 x 1080 canvas that keeps its height; the card is 1400 units wide, so it fits
from 4:3 (1440 wide) up. A row is the action's name, three key slots and two pad slots."""

import json
import os

import output
from make_menu_scene import entity, fill, label, rect

ROW_HEIGHT = 42
ROWS = 17  # the actions and the two sticks of content/input.json
SLOT_WIDTH = 180
SLOT_GAP = 12
KEY_SLOTS = 3
PAD_SLOTS = 2
LABEL_WIDTH = 330
ROW_WIDTH = 1320
CARD = (1400, 1030)
ROWS_TOP = 140

SLOT_COLOR = [0.18, 0.2, 0.3, 1]
BLUE = [0.17, 0.48, 0.95, 1]
GREY = [0.3, 0.32, 0.4, 1]
ORANGE = [0.95, 0.45, 0.1, 1]


def darker(color, k=0.7):
    return [round(color[0] * k, 3), round(color[1] * k, 3), round(color[2] * k, 3), color[3]]


def on_click(target, method, argument=None):
    h = {"target": target, "handler": method}
    if argument is not None:
        h["argument"] = argument
    return h


def text_button(name, caption, r, color, click, size=32, radius=24):
    return entity(name, [r, {"type": "Button", "color": color, "pressedColor": darker(color),
                             "cornerRadius": radius, "onClick": click}],
                  [label("Caption", caption, size, fill())])


def slot_x(i):
    """Left edge of slot i from the row's left; the pad slots sit a gap further right."""
    x = LABEL_WIDTH + i * (SLOT_WIDTH + SLOT_GAP)
    return x + (24 if i >= KEY_SLOTS else 0)


def row():
    slots = []
    for i in range(KEY_SLOTS + PAD_SLOTS):
        name = "Key%d" % i if i < KEY_SLOTS else "Pad%d" % (i - KEY_SLOTS)
        r = rect((0, 0.5), (SLOT_WIDTH, ROW_HEIGHT - 8), (slot_x(i), 0), (0, 0.5))
        slots.append(text_button(name, "—", r, SLOT_COLOR,
                                 on_click("@.", "ControlsRow.Capture", i), size=24, radius=14))
    return entity("ControlsRow", [rect((0.5, 1), (ROW_WIDTH, ROW_HEIGHT), (0, 0), (0.5, 1)),
                                  {"type": "ControlsRow"}],
                  [label("Label", "ACTION", 28, rect((0, 0.5), (LABEL_WIDTH - 10, ROW_HEIGHT),
                                                     (0, 0), (0, 0.5)),
                         align="MiddleLeft")] + slots)


def panel():
    heading_y = -(ROWS_TOP - 44)
    key_mid = slot_x(0) + (KEY_SLOTS * SLOT_WIDTH + (KEY_SLOTS - 1) * SLOT_GAP) / 2
    pad_mid = slot_x(KEY_SLOTS) + (PAD_SLOTS * SLOT_WIDTH + (PAD_SLOTS - 1) * SLOT_GAP) / 2
    left = -ROW_WIDTH / 2
    status_y = -(ROWS_TOP + ROWS * ROW_HEIGHT + 8)
    card = entity("Card", [rect((0.5, 0.5), CARD),
                           {"type": "Panel", "color": [0.09, 0.1, 0.16, 0.98],
                            "cornerRadius": 44}], [
        label("Title", "CONTROLS", 60, rect((0.5, 1), (1000, 80), (0, -18), (0.5, 1))),
        label("Keys", "KEYS", 28, rect((0.5, 1), (400, 40), (left + key_mid, heading_y),
                                       (0.5, 1)), color=(0.7, 0.75, 0.9, 1)),
        label("Pads", "GAMEPAD", 28, rect((0.5, 1), (400, 40), (left + pad_mid, heading_y),
                                          (0.5, 1)), color=(0.7, 0.75, 0.9, 1)),
        entity("Rows", [rect((0.5, 1), (ROW_WIDTH, ROWS * ROW_HEIGHT), (0, -ROWS_TOP),
                             (0.5, 1))]),
        label("Status", "", 28, rect((0.5, 1), (ROW_WIDTH, 50), (0, status_y), (0.5, 1)),
              color=(1, 0.85, 0.4, 1)),
        text_button("Swap", "SWAP", rect((0.5, 0), (260, 80), (-420, 26), (0.5, 0)), ORANGE,
                    on_click("@.", "ControlsPanel.Swap")),
        text_button("Cancel", "CANCEL", rect((0.5, 0), (260, 80), (-140, 26), (0.5, 0)), GREY,
                    on_click("@.", "ControlsPanel.CancelClash")),
        text_button("Defaults", "RESTORE DEFAULTS", rect((0.5, 0), (400, 80), (-270, 26),
                                                         (0.5, 0)),
                    GREY, on_click("@.", "ControlsPanel.RestoreDefaults")),
        text_button("Back", "BACK", rect((0.5, 0), (300, 80), (300, 26), (0.5, 0)), BLUE,
                    on_click("@.", "ControlsPanel.Close")),
    ])
    return {
        "name": "Controls",
        "active": False,
        "components": [
            fill(),
            {"type": "Panel", "color": [0.02, 0.02, 0.05, 0.8], "modal": True,
             "firstSelected": "@Card/Back:Button"},
            {"type": "ControlsPanel", "_rows": "@Card/Rows", "_status": "@Card/Status:Text",
             "_swap": "@Card/Swap", "_cancel": "@Card/Cancel", "_defaults": "@Card/Defaults"},
            {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1,
             "minimumSize": [1440, 1060], "maximumSize": [0, 1200]},
        ],
        "children": [card],
    }


def image(shape, color, **fields):
    c = {"type": "Image", "shape": shape, "color": color}
    c.update(fields)
    return c


def touch_control(name, caption, size, anchor, pivot, offset, color, font):
    """A stand-in of a HUD control: its name, size and place as content/UI/Hud/InGame.json has
    them, so the layout view places both alike; the focus reaches it as a handle."""
    return entity(name, [rect(anchor, (size, size), offset, pivot),
                         image("Circle", color), {"type": "TouchLayoutHandle"}],
                  [label("Caption", caption, font, fill())])


def slider_row(name, caption, y, lo, hi, method):
    return entity(name, [rect((0.5, 1), (460, 60), (-205, y), (0.5, 1))], [
        label("Label", caption, 30, rect((0, 0.5), (160, 60), (0, 0), (0, 0.5)),
              align="MiddleLeft"),
        entity("Control", [rect((1, 0.5), (260, 38), (-20, 0), (1, 0.5)),
                           {"type": "Slider", "minValue": lo, "maxValue": hi, "value": 1,
                            "backgroundColor": [0.2, 0.22, 0.3, 1],
                            "fillColor": [0.98, 0.5, 0.12, 1],
                            "onValueChanged": on_click("@.", "TouchLayoutEditor." + method)}]),
    ])


def touch_layout():
    grey = [0.55, 0.57, 0.65, 0.5]
    # Below the health and ammo bars and above where the thumbs' controls stand at any shape.
    toolbar = entity("Toolbar", [rect((0.5, 1), (900, 300), (0, -170), (0.5, 1)),
                                 {"type": "Panel", "color": [0.09, 0.1, 0.16, 0.96],
                                  "cornerRadius": 32}], [
        label("Title", "TOUCH LAYOUT", 36, rect((0.5, 1), (420, 56), (-225, -8), (0.5, 1)),
              align="MiddleLeft"),
        label("Selected", "", 28, rect((0.5, 1), (420, 56), (225, -8), (0.5, 1)),
              color=(1, 0.85, 0.4, 1), align="MiddleRight"),
        slider_row("Size", "SIZE", -74, 0.6, 1.6, "SetSize"),
        slider_row("Opacity", "OPACITY", -150, 0.2, 1.0, "SetOpacity"),
        entity("Snap", [rect((0.5, 1), (190, 60), (135, -74), (0.5, 1))], [
            label("Label", "SNAP", 30, rect((0, 0.5), (80, 60), (0, 0), (0, 0.5)),
                  align="MiddleLeft"),
            entity("Control", [rect((1, 0.5), (100, 56), (0, 0), (1, 0.5)),
                               {"type": "Toggle", "isOn": True,
                                "onValueChanged": on_click("@.", "TouchLayoutEditor.SetSnap")}]),
        ]),
        entity("Floating", [rect((0.5, 1), (460, 60), (-205, -226), (0.5, 1))], [
            label("Label", "FLOATING STICK", 30, rect((0, 0.5), (320, 60), (0, 0), (0, 0.5)),
                  align="MiddleLeft"),
            entity("Control", [rect((1, 0.5), (100, 56), (-20, 0), (1, 0.5)),
                               {"type": "Toggle"},
                               {"type": "OptionControl", "option": "FloatingStick"}]),
        ]),
        text_button("Mirror", "MIRROR", rect((0.5, 1), (190, 64), (340, -72), (0.5, 1)),
                    GREY, on_click("@.", "TouchLayoutEditor.Mirror"), size=28),
        text_button("Reset", "RESET", rect((0.5, 1), (190, 64), (135, -150), (0.5, 1)), GREY,
                    on_click("@.", "TouchLayoutEditor.Reset"), size=28),
        text_button("Done", "DONE", rect((0.5, 1), (190, 64), (340, -150), (0.5, 1)), BLUE,
                    on_click("@.", "TouchLayoutEditor.Close"), size=28),
    ])
    return {
        "name": "TouchLayout",
        "active": False,
        "components": [
            fill(),
            {"type": "Panel", "color": [0.03, 0.04, 0.08, 1], "modal": True,
             "firstSelected": "@Toolbar/Done:Button"},
            {"type": "TouchLayoutView"},
            {"type": "TouchLayoutEditor", "_view": "@.:TouchLayoutView",
             "_toolbar": "@Toolbar", "_selected": "@Toolbar/Selected:Text",
             "_size": "@Toolbar/Size/Control:Slider",
             "_opacity": "@Toolbar/Opacity/Control:Slider",
             "_snap": "@Toolbar/Snap/Control:Toggle"},
            {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1},
        ],
        "children": [
            entity("HealthBar", [rect((0, 1), (420, 46), (128, -50), (0, 1)),
                                 image("RoundedRectangle", grey, cornerRadius=12)], [
                entity("Heart", [rect((0, 0.5), (76, 76), (-18, 2), (1, 0.5)),
                                 image("Glyph", grey, glyph="♥")]),
                label("Caption", "HEALTH", 26, fill()),
            ]),
            entity("AmmoBar", [rect((0, 1), (420, 30), (128, -118), (0, 1)),
                               image("RoundedRectangle", grey, cornerRadius=10)], [
                entity("Caption", [rect((0, 0.5), (110, 40), (-12, 0), (1, 0.5))]),
                label("Label", "AMMO", 22, fill()),
            ]),
            touch_control("Joystick", "STICK", 360, (0, 0), (0, 0), (90, 80),
                          [1, 1, 1, 0.3], 44),
            touch_control("Fire", "FIRE", 300, (1, 0), (1, 0), (-80, 80),
                          [0.92, 0.22, 0.18, 0.95], 60),
            touch_control("Grenade", "GRENADE", 190, (1, 0), (1, 0), (-135, 410),
                          [0.3, 0.62, 0.3, 0.95], 32),
            touch_control("TurnAround", "TURN", 156, (1, 0), (1, 0), (-420, 190),
                          [0.2, 0.45, 0.9, 0.95], 32),
            touch_control("Jump", "JUMP", 156, (1, 0), (1, 0), (-400, 400),
                          [0.55, 0.35, 0.85, 0.95], 32),
            touch_control("Pause", "II", 124, (1, 1), (1, 1), (-44, -30),
                          [0.4, 0.43, 0.55, 0.95], 44),
            toolbar,
        ],
    }


def generate(folder):
    for name, root in (("ControlsPanel", panel()), ("ControlsRow", row()),
                       ("TouchLayoutPanel", touch_layout())):
        with output.create(folder, os.path.join("UI", name + ".json")) as f:
            json.dump(root, f, indent=1, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    output.run(generate)
