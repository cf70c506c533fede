#!/usr/bin/env python3
"""Writes the ACCESSIBILITY page of the settings, UI/AccessibilityPanel.json: colour-blind safe
colours, captions and the text size, each a row with a line under it that says what it does.
make_accessibility_screen.py OUTPUT_FOLDER, then put the file in the content style with
tools/jsonfmt.

Laid out as the settings card is, on a 1920 x 1080 canvas that keeps its height and shows at
least 1400 x 960, so it fits from 4:3 up."""

import os

import output
from make_controls_screens import on_click, text_button
from make_menu_scene import entity, label, rect

CARD = (1240, 800)
ROW_WIDTH = 1000
HINT_COLOR = (0.75, 0.78, 0.88, 1)
BACK_COLOR = [0.98, 0.5, 0.12, 1]
SLIDER = {"type": "Slider", "backgroundColor": [0.2, 0.22, 0.3, 1],
          "fillColor": [0.98, 0.5, 0.12, 1]}


def hint(name, words, y):
    h = label(name, words, 26, rect((0.5, 0.5), (ROW_WIDTH, 64), (0, y)), color=HINT_COLOR,
              align="UpperLeft", bold=False)
    h["components"][1]["wrap"] = True
    return h


def switch_row(name, caption, option, y):
    return entity(name, [rect((0.5, 0.5), (ROW_WIDTH, 68), (0, y))], [
        label("Label", caption, 32, rect((0, 0.5), (700, 68), (0, 0), (0, 0.5)),
              align="MiddleLeft"),
        entity("Control", [rect((1, 0.5), (112, 60), (0, 0), (1, 0.5)), {"type": "Toggle"},
                           {"type": "OptionControl", "option": option}]),
    ])


def slider_row(name, caption, option, y):
    return entity(name, [rect((0.5, 0.5), (ROW_WIDTH, 68), (0, y))], [
        label("Label", caption, 32, rect((0, 0.5), (380, 68), (0, 0), (0, 0.5)),
              align="MiddleLeft"),
        entity("Control", [rect((1, 0.5), (360, 38), (-200, 0), (1, 0.5)), dict(SLIDER),
                           {"type": "OptionControl", "option": option,
                            "_valueText": "@Card/%s/Value:Text" % name}]),
        label("Value", "", 30, rect((1, 0.5), (170, 68), (0, 0), (1, 0.5)),
              color=(1, 1, 1, 0.85), align="MiddleRight"),
    ])


WIDGET = {switch_row: "Toggle", slider_row: "Slider"}
# Each option: its row, and the line under it that says what it does.
OPTIONS = [
    (switch_row, "Colours", "COLOUR-BLIND SAFE COLOURS", "ColourBlindSafe",
     "Enemies outlined in orange, health glowing blue and weapons yellow, and an orange damage "
     "tint: told apart without red or green."),
    (switch_row, "Captions", "CAPTIONS", "Captions",
     "Words on screen for gunfire and a spider's lava from off screen, with an arrow to their "
     "side, and for low health."),
    (slider_row, "TextSize", "TEXT SIZE", "TextSize",
     "The words of the menus and the match, larger or smaller; the buttons keep their own size."),
]
ROWS_TOP = 214
ROW_PITCH = 150


def rows():
    out = []
    for i, (make, name, caption, option, words) in enumerate(OPTIONS):
        y = ROWS_TOP - i * ROW_PITCH
        out += [make(name, caption, option, y), hint(name + "Hint", words, y - 66)]
    return out


def panel():
    card = entity("Card", [rect((0.5, 0.5), CARD),
                           {"type": "Panel", "color": [0.09, 0.1, 0.16, 0.98],
                            "cornerRadius": 44}], [
        label("Title", "ACCESSIBILITY", 64, rect((0.5, 1), (1000, 100), (0, -16), (0.5, 1))),
    ] + rows() + [
        text_button("Back", "BACK", rect((0.5, 0), (400, 90), (0, 34), (0.5, 0)), BACK_COLOR,
                    on_click("@.", "SettingsPanel.Close"), size=36, radius=32),
    ])
    return {
        "name": "Accessibility",
        "active": False,
        "components": [
            rect((0, 0), (0, 0), (0, 0), (0.5, 0.5), (1, 1)),
            {"type": "Panel", "color": [0.02, 0.02, 0.05, 0.8], "modal": True,
             "firstSelected": "@Card/%s/Control:%s" % (OPTIONS[0][1], WIDGET[OPTIONS[0][0]])},
            {"type": "SettingsPanel"},
            {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1,
             "minimumSize": [1400, 960], "maximumSize": [0, 1200]},
        ],
        "children": [card],
    }


def generate(folder):
    output.write_json(folder, os.path.join("UI", "AccessibilityPanel.json"), panel())


if __name__ == "__main__":
    output.run(generate)
