"""Every program and library of the build that loads the runtime's shared library holds no copy of
the runtime's own code or statics: each global the runtime's folder libraries define is defined in
the shared library only."""
import argparse
import os
import subprocess
import sys
import unittest

# Definitions that two copies would duplicate; weak ones (inline functions, templates) may repeat.
STRONG_TYPES = set("TDBRtdbr")


def defined_names(path, extern_only):
    cmd = ["nm", "--defined-only", "--portability"] + (["--extern-only"] if extern_only else []) + [path]
    out = subprocess.run(cmd, capture_output=True, text=True, check=True).stdout
    names = set()
    for line in out.splitlines():
        fields = line.split()
        if len(fields) >= 2 and fields[1] in STRONG_TYPES:
            names.add(fields[0])
    return names


def needed_libraries(path):
    out = subprocess.run(["readelf", "--dynamic", path], capture_output=True, text=True).stdout
    return [line.split("[", 1)[1].rstrip("]") for line in out.splitlines() if "(NEEDED)" in line]


def is_elf(path):
    with open(path, "rb") as f:
        return f.read(4) == b"\x7fELF"


def loaders_of(build_dir, library):
    soname = os.path.basename(os.path.realpath(library)).split(".so")[0] + ".so"
    itself = os.path.realpath(library)
    for root, dirs, files in os.walk(build_dir):
        dirs[:] = [d for d in dirs if d != "CMakeFiles"]
        for name in files:
            path = os.path.join(root, name)
            if name.endswith((".o", ".a")) or os.path.islink(path) or not os.access(path, os.X_OK):
                continue
            if os.path.realpath(path) == itself or not is_elf(path):
                continue
            if any(n.startswith(soname) for n in needed_libraries(path)):
                yield path


class OneCopy(unittest.TestCase):
    args = None

    def test_no_loader_of_the_runtime_defines_its_globals(self):
        runtime = set()
        for archive in self.args.parts:
            runtime |= defined_names(archive, extern_only=True)
        # The registry's map of timed zones is one of the statics two copies would split.
        self.assertTrue("_ZN3GUI13gTimedZoneMapE" in runtime, "the folder libraries define the registry")

        loaders = list(loaders_of(self.args.build_dir, self.args.library))
        self.assertIn(os.path.realpath(self.args.program), map(os.path.realpath, loaders))
        for path in loaders:
            copies = sorted(runtime & defined_names(path, extern_only=False))
            with self.subTest(binary=os.path.relpath(path, self.args.build_dir)):
                self.assertEqual(copies[:5], [], f"{len(copies)} runtime definitions copied")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--library", required=True, help="the runtime's shared library")
    parser.add_argument("--program", required=True, help="a program that must be among its loaders")
    parser.add_argument("parts", nargs="+", help="the folder libraries linked into it")
    OneCopy.args, rest = parser.parse_known_args()
    sys.exit(unittest.main(argv=[sys.argv[0]] + rest, verbosity=2))
