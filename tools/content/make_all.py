#!/usr/bin/env python3
"""Runs every content generator into one folder: make_all.py OUTPUT_FOLDER. With content/ as the
folder this rewrites every generated file (then run tools/jsonfmt); the generated-content test
runs it into an empty folder and compares what it wrote with content/."""

import make_accessibility_screen
import make_clips
import make_controls_screens
import make_menu_scene
import make_meshes
import make_services_content
import output

GENERATORS = [make_meshes, make_clips, make_services_content, make_menu_scene,
              make_controls_screens, make_accessibility_screen]


def generate(folder):
    for generator in GENERATORS:
        generator.generate(folder)


if __name__ == "__main__":
    output.run(generate)
