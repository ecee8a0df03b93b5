import json, math, os, sys

OUT = sys.argv[1]
FR = 30
ORANGE = [1, 0.486, 0.035, 1]
LIGHT = [1, 0.733, 0.502, 1]
GREY = [0.38, 0.38, 0.38, 1]
SOFT = [0.88, 0.88, 0.88, 1]
WHITE = [1, 1, 1, 1]

def static(v):
    return {"a": 0, "k": v}

def anim(frames):
    """frames: list of (t, value). Classic keyframes with start and end values."""
    ks = []
    for (t, v), (t2, v2) in zip(frames, frames[1:]):
        v = v if isinstance(v, list) else [v]
        v2 = v2 if isinstance(v2, list) else [v2]
        n = len(v)
        ks.append({"t": t, "s": v, "e": v2,
                   "i": {"x": [0.5] * n if n > 1 else [0.5], "y": [1] * n if n > 1 else [1]},
                   "o": {"x": [0.5] * n if n > 1 else [0.5], "y": [0] * n if n > 1 else [0]}})
    ks.append({"t": frames[-1][0]})
    return {"a": 1, "k": ks}

def tr(p=(0, 0), a=(0, 0), s=(100, 100), r=0, o=100):
    def val(x):
        return x if isinstance(x, dict) else static(list(x) if isinstance(x, tuple) else x)
    return {"ty": "tr", "p": val(p), "a": val(a), "s": val(s), "r": val(r), "o": val(o)}

def rect(w, h, r=0, p=(0, 0)):
    return {"ty": "rc", "d": 1, "s": static([w, h]), "p": static(list(p)), "r": static(r)}

def ellipse(w, h, p=(0, 0)):
    return {"ty": "el", "d": 1, "s": static([w, h]), "p": static(list(p))}

def path(points, closed=True):
    n = len(points)
    return {"ty": "sh", "d": 1, "ks": static({"c": closed, "v": [list(p) for p in points],
                                               "i": [[0, 0]] * n, "o": [[0, 0]] * n})}

def fill(c):
    return {"ty": "fl", "c": static(c), "o": static(100), "r": 1}

def stroke(c, w):
    return {"ty": "st", "c": static(c), "o": static(100), "w": static(w), "lc": 2, "lj": 2}

def group(items, transform=None):
    return {"ty": "gr", "it": items + [transform or tr()]}

def layer(ind, name, shapes, p=(110, 110), s=(100, 100), r=0, o=100, a=(0, 0), op=60):
    def val(x, dims3=False):
        if isinstance(x, dict):
            return x
        x = list(x) if isinstance(x, tuple) else x
        if dims3 and isinstance(x, list) and len(x) == 2:
            x = x + [0] if dims3 == "p" else x + [100]
        return static(x)
    return {"ddd": 0, "ind": ind, "ty": 4, "nm": name, "sr": 1,
            "ks": {"o": val(o), "r": val(r), "p": val(p, "p"), "a": val(a, "p"), "s": val(s, "s")},
            "ao": 0, "shapes": shapes, "ip": 0, "op": op, "st": 0, "bm": 0}

def doc(name, layers, op=60, w=220, h=220):
    # Layers are listed top first.
    return {"v": "5.5.2", "fr": FR, "ip": 0, "op": op, "w": w, "h": h, "nm": name, "ddd": 0,
            "assets": [], "layers": layers}

def bob(y, dy, op=60):
    return anim([(0, [110, y, 0]), (op // 2, [110, y - dy, 0]), (op, [110, y, 0])])

def pulse(lo, hi, op=60):
    return anim([(0, [lo, lo, 100]), (op // 2, [hi, hi, 100]), (op, [lo, lo, 100])])

def save(name, d):
    os.makedirs(os.path.dirname(os.path.join(OUT, name)), exist_ok=True)
    with open(os.path.join(OUT, name), "w") as f:
        json.dump(d, f, separators=(",", ":"))

# Shared pieces -------------------------------------------------------------
def book_shape(color, w=70, h=90):
    return [group([rect(w, h, 6), fill(color)]),
            group([rect(8, h, 2, (-w / 2 + 6, 0)), fill(GREY)]),
            group([rect(w * 0.5, 6, 3, (4, -h * 0.2)), fill(WHITE)]),
            group([rect(w * 0.35, 6, 3, (0, -h * 0.05)), fill(WHITE)])]

def shadow(y=185, op=60):
    return layer(90, "shadow", [group([ellipse(110, 14), fill(SOFT)])], p=(110, y),
                 s=anim([(0, [100, 100, 100]), (op // 2, [80, 80, 100]), (op, [100, 100, 100])]), op=op)

# intro/book: a book that floats, a magnifier sweeping over it -------------------------
save("intro/book.json", doc("book", [
    layer(1, "lens", [group([ellipse(44, 44), stroke(GREY, 8)]),
                      group([path([(16, 16), (34, 34)], False), stroke(GREY, 10)])],
          p=anim([(0, [80, 90, 0]), (30, [140, 110, 0]), (60, [80, 90, 0])])),
    layer(2, "book", book_shape(ORANGE), p=bob(105, 10), r=anim([(0, -4), (30, 4), (60, -4)])),
    shadow()]))

# intro/vitrine: three books popping up on a shelf ---------------------------------------
vitrine = []
for i, (x, c, h) in enumerate([(70, ORANGE, 80), (110, LIGHT, 96), (150, GREY, 70)]):
    d = i * 8
    vitrine.append(layer(i + 1, f"book{i}", [group([rect(34, h, 4), fill(c)]),
                                               group([rect(20, 5, 2, (0, -h / 2 + 14)), fill(WHITE)])],
                         p=(x, 160), a=(0, h / 2),
                         s=anim([(0, [100, 0, 100]), (12 + d, [100, 108, 100]), (20 + d, [100, 100, 100]),
                                 (50, [100, 100, 100]), (60, [100, 0, 100])])))
vitrine.append(layer(9, "shelf", [group([rect(170, 10, 3), fill(GREY)])], p=(110, 165)))
save("intro/vitrine.json", doc("vitrine", vitrine))

# intro/library: a stack of books sliding in one after another ---------------------------
lib = []
for i, c in enumerate([ORANGE, GREY, LIGHT, ORANGE]):
    y = 165 - i * 24
    t0 = i * 8
    lib.append(layer(i + 1, f"slab{i}", [group([rect(120 - i * 10, 20, 4), fill(c)]),
                                           group([rect(10, 20, 0, (-(120 - i * 10) / 2 + 12, 0)), fill(WHITE)])],
                     p=(110, y), o=anim([(0, 0), (t0 + 12, 100), (50, 100), (60, 0)]),
                     s=anim([(0, [60, 60, 100]), (t0 + 12, [100, 100, 100]), (60, [100, 100, 100])])))
save("intro/library.json", doc("library", lib))

# intro/profile: a person with a ring that breathes --------------------------------------
save("intro/profile.json", doc("profile", [
    layer(1, "head", [group([ellipse(52, 52), fill(ORANGE)])], p=bob(88, 6)),
    layer(2, "body", [group([rect(96, 60, 30), fill(GREY)])], p=(110, 150)),
    layer(3, "ring", [group([ellipse(170, 170), stroke(LIGHT, 6)])], p=(110, 115), s=pulse(90, 105),
          o=anim([(0, 100), (30, 40), (60, 100)]))]))

# login: a padlock whose shackle opens and closes ----------------------------------------
save("login.json", doc("login", [
    layer(1, "keyhole", [group([ellipse(14, 14, (0, -6)), fill(WHITE)]),
                         group([rect(6, 18, 3, (0, 6)), fill(WHITE)])], p=(110, 135)),
    layer(2, "body", [group([rect(96, 74, 12), fill(ORANGE)])], p=(110, 135)),
    layer(3, "shackle", [group([path([(-28, 30), (-28, -8), (-20, -28), (0, -34), (20, -28), (28, -8), (28, 30)], False),
                                stroke(GREY, 12)])],
          p=anim([(0, [110, 92, 0]), (20, [110, 74, 0]), (40, [110, 92, 0]), (60, [110, 92, 0])])),
    shadow(190)]))

# register: a person and a plus sign that pops -------------------------------------------
save("register.json", doc("register", [
    layer(1, "plus", [group([rect(12, 44, 4), fill(WHITE)]), group([rect(44, 12, 4), fill(WHITE)])],
          p=(160, 70), s=pulse(80, 110)),
    layer(2, "badge", [group([ellipse(64, 64), fill(ORANGE)])], p=(160, 70), s=pulse(80, 110)),
    layer(3, "head", [group([ellipse(50, 50), fill(GREY)])], p=(95, 95)),
    layer(4, "body", [group([rect(92, 56, 28), fill(LIGHT)])], p=(95, 158))]))

# forgot_password: a key swinging into a lock --------------------------------------------
save("forgot_password.json", doc("forgot_password", [
    layer(1, "key", [group([ellipse(46, 46, (-40, 0)), stroke(ORANGE, 12)]),
                     group([rect(70, 12, 4, (10, 0)), fill(ORANGE)]),
                     group([rect(10, 22, 2, (30, 12)), fill(ORANGE)]),
                     group([rect(10, 16, 2, (42, 9)), fill(ORANGE)])],
          p=(110, 110), r=anim([(0, -20), (30, 20), (60, -20)])),
    layer(2, "halo", [group([ellipse(180, 180), fill(SOFT)])], p=(110, 110), s=pulse(95, 100))]))

# otp: a phone with three dots lighting up in turn ---------------------------------------
otp = []
for i in range(3):
    t = i * 10
    otp.append(layer(i + 1, f"dot{i}", [group([ellipse(16, 16), fill(ORANGE)])], p=(86 + i * 24, 110),
                     s=anim([(0, [70, 70, 100]), (t + 5, [70, 70, 100]), (t + 15, [130, 130, 100]),
                             (t + 25, [70, 70, 100]), (60, [70, 70, 100])])))
otp.append(layer(8, "screen", [group([rect(84, 130, 8), fill(WHITE)])], p=(110, 105)))
otp.append(layer(9, "phone", [group([rect(100, 170, 16), fill(GREY)])], p=(110, 110)))
save("otp.json", doc("otp", otp))

# search_not_found: a magnifier that looks left and right over an empty page ------------
save("search_not_found.json", doc("search_not_found", [
    layer(1, "lens", [group([ellipse(60, 60), fill([1, 1, 1, 0.6])]),
                      group([ellipse(60, 60), stroke(ORANGE, 9)]),
                      group([path([(22, 22), (46, 46)], False), stroke(ORANGE, 12)])],
          p=anim([(0, [85, 95, 0]), (20, [135, 95, 0]), (40, [110, 120, 0]), (60, [85, 95, 0])])),
    layer(2, "lines", [group([rect(90, 8, 4, (0, -24)), fill(SOFT)]),
                       group([rect(90, 8, 4, (0, 0)), fill(SOFT)]),
                       group([rect(60, 8, 4, (-15, 24)), fill(SOFT)])], p=(110, 110)),
    layer(3, "page", [group([rect(130, 160, 10), fill(WHITE)]),
                      group([rect(130, 160, 10), stroke(SOFT, 4)])], p=(110, 110))]))
