#!/usr/bin/env python3
"""Turns the OCR engine's hOCR output for one page into the page JSON the client reads, and
writes the engine's own word order beside it as the expected reading order.

    hocr_to_page.py PAGE.hocr WIDTH HEIGHT OUT.page.json OUT.expected.txt

Each of the engine's paragraphs becomes one element of "elements_v2" (words in the engine's
order); a word's box becomes its "boundary" in page fractions [x0, y0, x1, y1]; its "dir" is the
word's own direction as the engine gives it, else its paragraph's ("ltr" when neither says).
Bidirectional marks the engine adds around words are dropped from the text. The expected order
lists every word as "parNumber<TAB>wordNumber<TAB>text", one per line, in the engine's order:
the same form `pagora-pagelayout --reading-order` prints.
"""
import json
import re
import sys
from html.parser import HTMLParser

MARKS = dict.fromkeys(map(ord, "\u200e\u200f\u202a\u202b\u202c\u202d\u202e"), None)


class Hocr(HTMLParser):
    def __init__(self):
        super().__init__()
        self.paragraphs = []  # [{"dir": str, "words": [{"str", "bbox", "dir"}]}]
        self.word = None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        cls = a.get("class", "")
        if cls == "ocr_par":
            self.paragraphs.append({"dir": a.get("dir", "ltr"), "words": []})
        elif cls == "ocrx_word" and self.paragraphs:
            box = re.search(r"bbox (\d+) (\d+) (\d+) (\d+)", a.get("title", ""))
            self.word = {"str": "", "bbox": [int(v) for v in box.groups()],
                         "dir": a.get("dir", self.paragraphs[-1]["dir"])}

    def handle_data(self, data):
        if self.word is not None:
            self.word["str"] += data

    def handle_endtag(self, tag):
        if tag == "span" and self.word is not None:
            text = self.word["str"].translate(MARKS).strip()
            if text:
                self.word["str"] = text
                self.paragraphs[-1]["words"].append(self.word)
            self.word = None


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    source, width, height, out_page, out_order = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), sys.argv[4], sys.argv[5]
    parser = Hocr()
    with open(source, encoding="utf-8") as f:
        parser.feed(f.read())
    elements = []
    order = []
    for paragraph in parser.paragraphs:
        if not paragraph["words"]:
            continue
        words = []
        for k, w in enumerate(paragraph["words"]):
            x0, y0, x1, y1 = w["bbox"]
            words.append({"str": w["str"],
                          "boundary": [round(x0 / width, 5), round(y0 / height, 5),
                                       round(x1 / width, 5), round(y1 / height, 5)],
                          "dir": w["dir"]})
            order.append(f"{len(elements)}\t{k}\t{w['str']}")
        elements.append({"words": words, "dir": paragraph["dir"]})
    page = {"index": 0, "info": {"width": int(width), "height": int(height)}, "elements_v2": elements}
    with open(out_page, "w", encoding="utf-8") as f:
        json.dump(page, f, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")
    with open(out_order, "w", encoding="utf-8") as f:
        f.write("\n".join(order) + "\n")


if __name__ == "__main__":
    main()
