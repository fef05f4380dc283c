#!/usr/bin/env python3
"""Fails on any include of a higher layer's header from a lower layer's source.

The layers, lowest first: core/, core/io/, model/, files/, analysis/scan/,
analysis/engines/ (with its subfolders), then the two programs plx_gui/ and
plx_vis/, which share nothing. The build already refuses an include across
libraries (each library compiles against its own folder and those below);
this check also holds the order of the folders inside one library (core/
below core/io/, analysis/scan/ below analysis/engines/) and the two programs
apart.

Usage: layer_order.py SOURCE_ROOT   (prints "file:line: includes X" per fault)
"""

import os
import re
import sys

# Folder prefix -> rank; the longest matching prefix decides. Equal ranks may
# include each other; the programs (rank 6) may include only themselves and
# the layers below.
LAYERS = [
    ("core/io", 1),
    ("core", 0),
    ("model", 2),
    ("files", 3),
    ("analysis/scan", 4),
    ("analysis/engines", 5),
    ("analysis", 5),
    ("plx_gui", 6),
    ("plx_vis", 6),
]
SOURCE_FOLDERS = ["core", "model", "files", "analysis", "plx_gui", "plx_vis"]
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]')


def layer_of(path):
    """(prefix, rank) of the layer a root-relative path belongs to, or None."""
    best = None
    for prefix, rank in LAYERS:
        if path == prefix or path.startswith(prefix + "/"):
            if best is None or len(prefix) > len(best[0]):
                best = (prefix, rank)
    return best


def top_folder(prefix):
    return prefix.split("/")[0]


def is_upward(source, target):
    """True when a file of layer `source` may not include one of layer `target`."""
    if target[1] > source[1]:
        return True
    # The two programs sit side by side: neither includes the other.
    return target[1] == source[1] == 6 and top_folder(target[0]) != top_folder(source[0])


def faults(root):
    """Every upward include under root, as (relative file, line number, included path)."""
    found = []
    for folder in SOURCE_FOLDERS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                source = layer_of(rel)
                with open(full, encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = layer_of(match.group(1))
                        if source and target and is_upward(source, target):
                            found.append((rel, number, match.group(1)))
    return found


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root = argv[1]
    if not os.path.isdir(os.path.join(root, "core")):
        print(f"{root}: not a source root (no core/ folder)", file=sys.stderr)
        return 2
    found = faults(root)
    for rel, number, included in found:
        print(f"{rel}:{number}: includes {included}, a higher layer")
    if found:
        print(f"{len(found)} upward include(s): move the shared interface to the lowest folder that uses it",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
