#!/usr/bin/env python3
"""Every include of the tree points downward: a folder includes only itself and the folders that
LAYERS puts beneath it, and no folder outside tools/ and tests/ includes tools/.

Usage: include_order.py SOURCE_DIR      checks the tree, naming every file and include that breaks it
       include_order.py --self-test     shows that the check fails on an upward include
"""

import os
import re
import subprocess
import sys
import tempfile

# The one table of the house: each folder and the folders right beneath it. A folder may include
# any folder it reaches through this table, downward; nothing else. docs/architecture.md draws it.
LAYERS = {
    # The runtime.
    "controls": [],
    "processing": ["controls"],
    "audio": ["processing"],
    "json": ["processing"],
    "sync": ["controls"],
    "sound": ["json"],
    "midi": ["json", "sync"],
    "poly": ["midi"],
    "api": ["audio", "poly", "sound"],
    # The program, by what each part knows.
    "layout": [],
    "dome": ["layout", "processing"],
    "painting": ["dome"],
    "cli": [],
    "reading": ["dome", "api", "live"],
    "session": ["reading", "cli"],
    "display": ["painting", "reading", "qr"],
    "live": [],
    "qr": [],
    "web": ["live"],
    "osc": ["live"],
    "app": ["display", "session", "web", "osc"],
    # Programs over the rooms, which nothing of the product includes.
    "tools/make_images": ["painting"],
    "tools/walk": ["cli", "dome"],
    "tools/window_probe": [],
    "bench": ["api", "tests/poly", "tests/support"],
    "examples": ["api"],
    # The tests, each over the folder it tests; the display tests look at windows through the probe.
    "tests/support": ["dome", "tools/window_probe"],
    "tests/processing": ["audio", "json", "tests/support"],
    "tests/controls": ["processing", "tests/support"],
    "tests/audio": ["audio", "midi", "tests/support"],
    "tests/json": ["json", "tests/support"],
    "tests/sound": ["api", "tests/support"],
    "tests/sync": ["sync"],
    "tests/midi": ["midi", "tests/support"],
    "tests/poly": ["poly", "tests/midi", "tests/support"],
    "tests/api": ["api", "tests/midi", "tests/poly", "tests/support"],
    "tests/consumer": ["api"],
    "tests/layout": ["layout", "tests/support"],
    "tests/dome": ["dome"],
    "tests/painting": ["painting"],
    "tests/cli": ["cli"],
    "tests/reading": ["reading"],
    "tests/display": ["display"],
    "tests/live": ["live"],
    "tests/web": ["web"],
    "tests/osc": ["osc"],
    "tests/qr": ["qr", "tests/support"],
    "tests/package": ["tests/support"],
    "tests/app": ["app", "tests/support"],
    "tests/tools": ["tools/walk", "audio", "tests/support"],
    "tests/fuzz": ["app", "web", "sound", "midi", "tools/walk", "tests/midi", "tests/support"],
}

# Folders that are programs and tests over the product: the only ones that may name tools/.
OVER_THE_PRODUCT = ("tools/", "tests/")

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def folder_of(path):
    parts = path.split("/")
    if parts[0] in ("tests", "tools") and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0] if len(parts) > 1 else "."


def reachable(table):
    """Each folder's folders beneath it; raises on a cycle, where two folders would include each other."""
    below = {}

    def visit(name, path):
        if name in path:
            raise ValueError("the table goes round: " + " -> ".join(path + [name]))
        if name not in below:
            found = set()
            for lower in table.get(name, []):
                found.add(lower)
                found |= visit(lower, path + [name])
            below[name] = found
        return below[name]

    for name in table:
        visit(name, [])
    return below


def resolve(including, name, files):
    """The tree's file an include names, searched as the compiler does (the including file's folder,
    then the top of the tree and tests/, then an include folder a target adds); None for a header
    from outside the tree."""
    for candidate in (os.path.normpath(os.path.join(os.path.dirname(including), name)), name, "tests/" + name):
        if candidate in files:
            return [candidate]
    return [f for f in files if f.endswith("/" + name)] or None


def problems_in(root, files, table):
    below = reachable(table)
    known = set(files)
    problems = []
    for path in sorted(files):
        if not path.endswith(SOURCE_SUFFIXES):
            continue
        here = folder_of(path)
        if here not in table:
            problems.append(f"{path}: its folder {here} is not in the table of layers")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            text = source.read()
        for name in INCLUDE.findall(text):
            targets = resolve(path, name, known)
            if targets is None:
                continue
            if len(targets) > 1:
                problems.append(f'{path}: #include "{name}" could be any of {", ".join(targets)}')
                continue
            there = folder_of(targets[0])
            if there == here:
                continue
            if there.startswith("tools/") and not here.startswith(OVER_THE_PRODUCT):
                problems.append(f'{path}: #include "{name}": nothing outside tools/ includes tools/')
            elif there not in below[here]:
                allowed = ", ".join(sorted(below[here])) or "nothing"
                problems.append(f'{path}: #include "{name}": {here} may not include {there} (only {allowed})')
    return problems


def tree_files(root):
    try:
        listing = subprocess.run(["git", "-C", root, "ls-files", "-co", "--exclude-standard"], check=True,
                                 capture_output=True, text=True).stdout.split("\n")
        return [f for f in listing if f and os.path.isfile(os.path.join(root, f))]
    except (OSError, subprocess.CalledProcessError):
        found = []
        for top, dirs, names in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith(("build", ".")) and d != "node_modules"]
            found += [os.path.relpath(os.path.join(top, n), root) for n in names]
        return found


def check(root):
    problems = problems_in(root, tree_files(root), LAYERS)
    for line in problems:
        print(line)
    print(f"{len(problems)} include(s) against the layers" if problems else "Every include points downward.")
    return 1 if problems else 0


def self_test():
    """A small tree with one include of each kind, against the house's own table."""
    cases = {
        "dome/Geometry.h": ('#include "layout/SpeakerLayout.h"\n', None),
        "dome/Upward.cpp": ('#include "display/DomeWindow.h"\n', "dome may not include display"),
        "reading/Walk.cpp": ('#include "tools/walk/WalkOrder.h"\n', "nothing outside tools/ includes tools/"),
        "cli/Sideways.cpp": ('#include "reading/PeakHold.h"\n', "cli may not include reading"),
        "tests/dome/Geometry_test.cpp": ('#include "dome/Geometry.h"\n#include "processing/dsp.h"\n', None),
        "tests/app/Probe_test.cpp": ('#include "WindowProbe.h"\n', None),
        "newroom/Stray.cpp": ("", "is not in the table"),
    }
    headers = ["layout/SpeakerLayout.h", "display/DomeWindow.h", "tools/walk/WalkOrder.h", "reading/PeakHold.h",
               "processing/dsp.h", "tools/window_probe/WindowProbe.h"]
    failures = []
    with tempfile.TemporaryDirectory() as root:
        for path, (text, _) in list(cases.items()) + [(h, ("", None)) for h in headers]:
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        problems = problems_in(root, list(cases) + headers, LAYERS)
    for path, (_, expected) in cases.items():
        mine = [p for p in problems if p.startswith(path + ":")]
        if expected is None and mine:
            failures.append(f"{path} should pass, got: {mine}")
        if expected is not None and not any(expected in p for p in mine):
            failures.append(f"{path} should fail with '{expected}', got: {mine}")
    try:
        reachable({"a": ["b"], "b": ["a"]})
        failures.append("a table in which two folders include each other was taken")
    except ValueError:
        pass
    for line in failures:
        print(line)
    print("The check fails where it must." if not failures else f"{len(failures)} case(s) wrong")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) == 2 and sys.argv[1] == "--self-test":
        sys.exit(self_test())
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(check(sys.argv[1]))
