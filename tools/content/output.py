"""What every content generator here shares: one argument, the folder to write into (laid out as
content/ is), and nothing written anywhere else. Run a generator with the content folder to
change the game's files, or with an empty folder to see what it would write."""

import json
import os
import sys


def run(generate):
    """Calls generate(folder) with the folder named on the command line."""
    if len(sys.argv) != 2:
        sys.exit("usage: %s OUTPUT_FOLDER" % os.path.basename(sys.argv[0]))
    generate(sys.argv[1])


def create(folder, relative):
    """Opens folder/relative for writing, making the folders on the way."""
    path = os.path.join(folder, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return open(path, "w", encoding="utf-8")


def write_json(folder, relative, root):
    """Writes one entity tree to folder/relative as the generators do (jsonfmt styles it)."""
    with create(folder, relative) as f:
        json.dump(root, f, indent=1, ensure_ascii=False)
        f.write("\n")
