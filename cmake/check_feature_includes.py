#!/usr/bin/env python3
"""Fails when one feature reaches into another.

Features meet only through the shell (registry, navigator, AccountController, signals) or what
lies below it, so a feature folder must not name another feature's code:

  * C++: no `#include "features/<other>/..."`;
  * QML: no type of another feature (a .qml file name or a C++ class registered with QML_ELEMENT /
    QML_NAMED_ELEMENT there), and no URL of another feature's screen ("Pagora/Features/<Name>.qml").

Usage: check_feature_includes.py FEATURES_DIR [--stamp FILE]
Prints one line per offence and exits 1 when there is any; touches FILE when there is none.
"""

import argparse
import pathlib
import re
import sys

# Pairs (feature, included feature) tolerated for now, each with the reason it still exists.
ALLOWED: set[tuple[str, str]] = set()

CPP_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]features/([^/">]+)/([^">]+)[">]', re.M)
CLASS = re.compile(r'^\s*class\s+(\w+)\b[^;]*?\{', re.M)
QML_NAMED = re.compile(r'\bQML_NAMED_ELEMENT\(\s*(\w+)\s*\)')
SCREEN_URL = re.compile(r'Pagora/Features/(\w+)\.qml')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|`(?:\\.|[^`\\])*`')


def features(root):
    return sorted(p for p in root.iterdir() if p.is_dir() and not p.name.startswith("."))


def qml_types(feature_dir):
    """The QML type names a feature defines."""
    names = {p.stem for p in feature_dir.rglob("*.qml")}
    for header in feature_dir.rglob("*.h"):
        text = header.read_text(encoding="utf-8", errors="replace")
        # One class per header: a header with QML_ELEMENT registers the classes it defines.
        if "QML_ELEMENT" in text:
            names.update(CLASS.findall(text))
        names.update(QML_NAMED.findall(text))
    return names


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def check(root):
    dirs = features(root)
    owner = {}
    for d in dirs:
        for name in qml_types(d):
            owner.setdefault(name, d.name)
    offences = []
    for d in dirs:
        here = d.name
        for path in sorted(d.rglob("*")):
            if not path.is_file():
                continue
            rel = path.relative_to(root.parent) if root.parent in path.parents else path
            text = path.read_text(encoding="utf-8", errors="replace")
            if path.suffix in CPP_SUFFIXES:
                for m in INCLUDE.finditer(text):
                    other = m.group(1)
                    if other != here and (here, other) not in ALLOWED:
                        offences.append(f'{rel}:{line_of(text, m.start())}: feature "{here}" includes '
                                        f'feature "{other}" (features/{other}/{m.group(2)})')
            elif path.suffix == ".qml":
                for m in SCREEN_URL.finditer(text):
                    other = owner.get(m.group(1))
                    if other and other != here and (here, other) not in ALLOWED:
                        offences.append(f'{rel}:{line_of(text, m.start())}: feature "{here}" opens '
                                        f'screen {m.group(1)} of feature "{other}" by URL '
                                        f'(push its route by name)')
                # Types are looked for in code only: comments and strings may mention anything.
                code = COMMENT.sub(lambda c: "\n" * c.group(0).count("\n"), text)
                code = STRING.sub(lambda s: "\n" * s.group(0).count("\n"), code)
                for m in re.finditer(r'\b([A-Z]\w*)\b', code):
                    other = owner.get(m.group(1))
                    if other and other != here and (here, other) not in ALLOWED:
                        offences.append(f'{rel}:{line_of(code, m.start())}: feature "{here}" uses '
                                        f'QML type {m.group(1)} of feature "{other}"')
    return offences


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("features_dir", type=pathlib.Path)
    parser.add_argument("--stamp", type=pathlib.Path)
    args = parser.parse_args()
    root = args.features_dir.resolve()
    if not root.is_dir():
        print(f"{root}: not a folder", file=sys.stderr)
        return 2
    offences = check(root)
    for line in offences:
        print(line, file=sys.stderr)
    if offences:
        print(f"{len(offences)} place(s) where a feature reaches into another: move what they share "
              f"into src/shell or src/core, or go through the registry, the navigator or signals.",
              file=sys.stderr)
        return 1
    if args.stamp:
        args.stamp.parent.mkdir(parents=True, exist_ok=True)
        args.stamp.write_text("feature boundaries checked\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
