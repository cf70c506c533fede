#!/usr/bin/env python3
"""Writes the CONTROLS screen: UI/ControlsPanel.json (the card, opened from the settings) and
UI/ControlsRow.json (one action's row, made once per action the bindings name when the screen
first opens). make_controls_screens.py OUTPUT_FOLDER, then put the files in the content style
with tools/jsonfmt.

Laid out on a 1920 x 1080 canvas that keeps its height; the card is 1400 units wide, so it fits
from 4:3 (1440 wide) up. A row is the action's name, three key slots and two pad slots."""

import json
import os

import output
from make_menu_scene import entity, fill, label, rect

ROW_HEIGHT = 48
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
    status_y = -(ROWS_TOP + 15 * ROW_HEIGHT + 8)
    card = entity("Card", [rect((0.5, 0.5), CARD),
                           {"type": "Panel", "color": [0.09, 0.1, 0.16, 0.98],
                            "cornerRadius": 44}], [
        label("Title", "CONTROLS", 60, rect((0.5, 1), (1000, 80), (0, -18), (0.5, 1))),
        label("Keys", "KEYS", 28, rect((0.5, 1), (400, 40), (left + key_mid, heading_y),
                                       (0.5, 1)), color=(0.7, 0.75, 0.9, 1)),
        label("Pads", "GAMEPAD", 28, rect((0.5, 1), (400, 40), (left + pad_mid, heading_y),
                                          (0.5, 1)), color=(0.7, 0.75, 0.9, 1)),
        entity("Rows", [rect((0.5, 1), (ROW_WIDTH, 15 * ROW_HEIGHT), (0, -ROWS_TOP),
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


def generate(folder):
    for name, root in (("ControlsPanel", panel()), ("ControlsRow", row())):
        with output.create(folder, os.path.join("UI", name + ".json")) as f:
            json.dump(root, f, indent=1, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    output.run(generate)
