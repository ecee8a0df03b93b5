#!/usr/bin/env python3
"""Draws the white page-turning book used as the client's loading mark (ImageMagick 6)."""
import math
import os
import subprocess
import sys
import tempfile

IM = "/usr/bin/convert-im6.q16"
out = sys.argv[1]
frames = []
with tempfile.TemporaryDirectory() as tmp:
    n = 16
    for i in range(n):
        theta = math.pi * i / n  # the page turns from right to left
        x = 50 + 38 * math.cos(theta)
        lift = 8 * math.sin(theta)
        draw = [
            "-fill", "none", "-stroke", "white", "-strokewidth", "4",
            "-draw", "path 'M 50 32 Q 32 24 12 28 L 12 76 Q 32 72 50 80 Z'",
            "-draw", "path 'M 50 32 Q 68 24 88 28 L 88 76 Q 68 72 50 80 Z'",
            "-fill", "white", "-stroke", "white", "-strokewidth", "3",
            "-draw", f"path 'M 50 32 Q {(50+x)/2:.1f} {24-lift:.1f} {x:.1f} {28-lift:.1f} "
                     f"L {x:.1f} {76-lift:.1f} Q {(50+x)/2:.1f} {72-lift:.1f} 50 80 Z'",
        ]
        name = os.path.join(tmp, f"f{i:02d}.png")
        subprocess.run([IM, "-size", "100x100", "xc:none"] + draw + [name], check=True)
        frames.append(name)
    subprocess.run([IM, "-delay", "6", "-dispose", "Background", "-loop", "0"] + frames + [out],
                   check=True)
