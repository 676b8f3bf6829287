#!/usr/bin/env python3
"""Checks that the code keeps its layers: a file may include its own folder and the folders
of the layers beneath it, never one above, so no two folders can depend on each other.

The layers, lowest first, are the table LAYERS below; CMakeLists.txt builds one library per
layer in the same order, each linking the one beneath.

Run: scripts/check-layers.py [ROOT]. Prints each include against the order, with its file
and line, and exits 1 when there is any; prints the include graph with --graph.
"""
import os
import re
import sys

# Lowest first. Each entry: the layer's name (its library is slime_<name>) and its folders
# (under src/ unless named "app").
LAYERS = [
    ("platform", ["platform"]),
    ("core", ["core"]),
    ("content", ["content"]),
    ("services", ["services"]),
    ("arena", ["arena"]),
    ("round", ["round"]),
    ("economy", ["economy"]),
    ("brawler", ["brawler"]),
    ("dressing", ["dressing"]),
    ("scenes", ["scenes"]),
    ("game", ["game"]),
    ("app", ["app"]),
]

# Headers a lower layer may still include while it moves to the game context it will reach
# through its engine: each is named with the reason, and goes when its last include does.
TOLERATED = {}

# Includes against the order that are still allowed, each by exact file and header; an entry
# whose include is gone is itself reported, so the list can only shrink. Empty: every layer
# keeps to the layers beneath it.
UPWARD = set()

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE = (".h", ".hpp", ".cpp", ".cc")


def folder_layer():
    index = {}
    for rank, (name, folders) in enumerate(LAYERS):
        for folder in folders:
            index[folder] = (rank, name)
    return index


def sources(root):
    for top in ("src", "app"):
        base = os.path.join(root, top)
        for directory, _, files in os.walk(base):
            for name in sorted(files):
                if name.endswith(SOURCE):
                    path = os.path.join(directory, name)
                    rel = os.path.relpath(path, root).replace(os.sep, "/")
                    parts = rel.split("/")
                    yield rel, path, ("app" if parts[0] == "app" else parts[1])


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), ".."))
    layers = folder_layer()
    faults = []
    unknown = set()
    graph = {}
    seen_upward = set()
    for rel, path, folder in sources(root):
        if folder not in layers:
            unknown.add(folder)
            continue
        rank, name = layers[folder]
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                if "/" not in target:
                    continue  # beside the file: its own folder
                to = target.split("/")[0]
                if to not in layers:
                    continue  # not one of ours (a third-party header in quotes)
                if to != folder:
                    graph.setdefault((folder, to), 0)
                    graph[(folder, to)] += 1
                to_rank, to_name = layers[to]
                if to_rank <= rank or target in TOLERATED:
                    continue
                if (rel, target) in UPWARD:
                    seen_upward.add((rel, target))
                    continue
                faults.append(f"{rel}:{number}: {folder}/ ({name}) includes \"{target}\" "
                              f"from {to}/ ({to_name}), a higher layer")
    if "--graph" in argv:
        for (a, b), n in sorted(graph.items()):
            print(f"{a} -> {b}: {n}")
    for rel, target in sorted(UPWARD - seen_upward):
        faults.append(f"{rel}: no longer includes \"{target}\"; remove it from UPWARD in scripts/check-layers.py")
    for folder in sorted(unknown):
        faults.append(f"src/{folder}/: a folder with no layer; add it to LAYERS in scripts/check-layers.py")
    if faults:
        order = " < ".join("+".join(folders) for _, folders in LAYERS)
        print("Includes against the layer order (" + order + "):", file=sys.stderr)
        for fault in faults:
            print("  " + fault, file=sys.stderr)
        print("Move the file to the layer it belongs to, or let the lower layer raise a Signal "
              "(platform/Signal.h) that the upper one listens to.", file=sys.stderr)
        return 1
    print(f"check-layers: {len(LAYERS)} layers, no include against the order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
