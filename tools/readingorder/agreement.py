#!/usr/bin/env python3
"""Next-word agreement of our reading order with the OCR engine's, on the reading-order corpus.

    agreement.py PAGELAYOUT_TOOL CORPUS_DIR [--min-page 0.97] [--min-overall 0.99]

For every NAME.page.json in CORPUS_DIR, runs `PAGELAYOUT_TOOL --reading-order` on it and compares
with NAME.expected.txt (the engine's order). Agreement of a page: of the pairs of words that are
consecutive in the engine's order, the fraction that are also consecutive (same two words, same
order) in ours. Overall: the same over the pairs of all pages together. Words are told apart by
their numbering (parNumber, wordNumber), never by their text. Prints one line per page and the
overall figure; exits 1 when a page is under --min-page or the whole under --min-overall.
"""
import argparse
import pathlib
import subprocess
import sys


def read_order(text):
    order = []
    for line in text.splitlines():
        if not line.strip():
            continue
        par, word, _ = line.split("\t", 2)
        order.append((int(par), int(word)))
    return order


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("tool")
    parser.add_argument("corpus")
    parser.add_argument("--min-page", type=float, default=0.97)
    parser.add_argument("--min-overall", type=float, default=0.99)
    parser.add_argument("--show", action="store_true", help="print the pairs that differ")
    args = parser.parse_args()

    pages = sorted(pathlib.Path(args.corpus).glob("*.page.json"))
    if not pages:
        print(f"agreement: no *.page.json in {args.corpus}", file=sys.stderr)
        return 1
    failed = False
    kept_all = pairs_all = 0
    for page in pages:
        name = page.name[: -len(".page.json")]
        expected = read_order(page.with_name(name + ".expected.txt").read_text(encoding="utf-8"))
        run = subprocess.run([args.tool, "--reading-order", str(page)], capture_output=True, text=True, check=True)
        ours = read_order(run.stdout)
        if sorted(ours) != sorted(expected):
            print(f"{name}: the orders hold different words ({len(ours)} against {len(expected)})")
            failed = True
            continue
        following = {ours[k]: ours[k + 1] for k in range(len(ours) - 1)}
        pairs = list(zip(expected, expected[1:]))
        kept = sum(1 for a, b in pairs if following.get(a) == b)
        share = kept / len(pairs) if pairs else 1.0
        low = share < args.min_page
        failed |= low
        print(f"{name}: {share * 100:.2f} % ({kept}/{len(pairs)}){'  below the page minimum' if low else ''}")
        if args.show:
            for a, b in pairs:
                if following.get(a) != b:
                    print(f"    engine {a} -> {b}, ours {a} -> {following.get(a)}")
        kept_all += kept
        pairs_all += len(pairs)
    overall = kept_all / pairs_all if pairs_all else 1.0
    low = overall < args.min_overall
    failed |= low
    print(f"overall: {overall * 100:.2f} % ({kept_all}/{pairs_all}){'  below the overall minimum' if low else ''}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
