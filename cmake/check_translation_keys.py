#!/usr/bin/env python3
"""Fails when the client looks up a translation key that a translation table does not hold.

A missing key shows nothing on screen (a label without its text), so every key the code names
must be in every table. The keys are found where the code names them as literals:

  * `translate("Key")` (QML, and C++ given a plain literal);
  * `Translate::instance()->translate|trans|text(QStringLiteral("Key"))` and the profile editor's
    `translated(QStringLiteral("Key"))` (C++);
  * QML properties that carry a key to a later lookup: `titleKey: "Key"`, `key: "Key"`, and the
    keys listed in a model of keys (`model: ["Key", ...]` next to a lookup of `modelData`).

Keys that reach a lookup only through a variable filled elsewhere are not seen.

Usage: check_translation_keys.py SRC_DIR LANGUAGES_DIR [--stamp FILE]
Prints one line per missing key (file, line, key, table) and exits 1 when there is any; touches
FILE when there is none. Tables must also hold the same keys as each other.
"""

import argparse
import json
import pathlib
import re
import sys

SUFFIXES = {".h", ".cpp", ".qml"}
KEY = r'([A-Za-z][A-Za-z0-9_.]*)'
PATTERNS = [
    re.compile(r'\btranslate\(\s*"' + KEY + r'"\s*\)'),
    re.compile(r'Translate::instance\(\)->(?:translate|trans|text)\(\s*QStringLiteral\("' + KEY + r'"\)'),
    re.compile(r'\btranslated\(\s*QStringLiteral\("' + KEY + r'"\)'),
    re.compile(r'\btitleKey:\s*"' + KEY + r'"'),
    re.compile(r'\bkey:\s*"' + KEY + r'"'),
]
KEY_MODEL = re.compile(r'\bmodel:\s*\[([^\]]*)\]')
MODEL_LOOKUP = re.compile(r'translate\(\s*(?:\w+\.)?modelData\s*\)')
LITERAL = re.compile(r'"' + KEY + r'"')


def keys_in(path: pathlib.Path):
    text = path.read_text(encoding="utf-8", errors="replace")
    for pattern in PATTERNS:
        for match in pattern.finditer(text):
            yield text.count("\n", 0, match.start()) + 1, match.group(1)
    if path.suffix == ".qml" and MODEL_LOOKUP.search(text):
        for model in KEY_MODEL.finditer(text):
            line = text.count("\n", 0, model.start()) + 1
            for literal in LITERAL.finditer(model.group(1)):
                yield line, literal.group(1)


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("src")
    parser.add_argument("languages")
    parser.add_argument("--stamp")
    args = parser.parse_args()

    tables = {}
    for table in sorted(pathlib.Path(args.languages).glob("*.json")):
        try:
            tables[table.name] = set(json.loads(table.read_text(encoding="utf-8")))
        except (ValueError, OSError) as error:
            print(f"{table}: not a readable JSON table: {error}", file=sys.stderr)
            return 1
    if not tables:
        print(f"{args.languages}: no translation table", file=sys.stderr)
        return 1

    problems = []
    root = pathlib.Path(args.src)
    for path in sorted(p for p in root.rglob("*") if p.suffix in SUFFIXES and p.is_file()):
        for line, key in keys_in(path):
            for name, keys in tables.items():
                if key not in keys:
                    problems.append(f'{path}:{line}: translation key "{key}" is missing from {name}')
    names = sorted(tables)
    for name in names[1:]:
        for key in sorted(tables[names[0]] ^ tables[name]):
            problems.append(f'translation key "{key}" is in only one of {names[0]} and {name}')

    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        return 1
    if args.stamp:
        pathlib.Path(args.stamp).touch()
    return 0


if __name__ == "__main__":
    sys.exit(main())
