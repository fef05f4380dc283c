#!/usr/bin/env python3
"""Fails on any include of a higher layer's header from a lower layer's source.

The layers, lowest first: core/, core/io/, model/, files/, analysis/scan/,
analysis/engines/results/, analysis/engines/metrics/, analysis/engines/ (with
its other subfolders), then the two programs, plx_gui/ (its generated forms,
plx_gui/forms/, below the rest of it) and plx_vis/, which share nothing. The
build already refuses an include across libraries (each library compiles
against its own folder and those below); this check also holds the order of
the folders inside one library (core/ below core/io/, analysis/scan/ below
the result sets, the result sets below the metric writers that fill them,
and both below the engines) and inside a program, and the two programs apart.

Usage: layer_order.py SOURCE_ROOT   (prints "file:line: includes X" per fault)
"""

import os
import re
import sys

# Folder prefix -> rank; the longest matching prefix decides. Equal ranks may
# include each other.
LAYERS = [
    ("core/io", 1),
    ("core", 0),
    ("model", 2),
    ("files", 3),
    ("analysis/scan", 4),
    ("analysis/engines/results", 5),
    ("analysis/engines/metrics", 6),
    ("analysis/engines", 7),
    ("analysis", 7),
    ("plx_gui/forms", 8),
    ("plx_gui", 9),
    ("plx_vis", 9),
]
# The programs may include only their own folders and the layers below them.
PROGRAMS = ("plx_gui", "plx_vis")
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
    source_top, target_top = top_folder(source[0]), top_folder(target[0])
    return source_top != target_top and source_top in PROGRAMS and target_top in PROGRAMS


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
