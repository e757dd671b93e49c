#!/usr/bin/env python3
"""Fails when a source file includes a header from a layer above its own.

    scripts/check_layers.py [ROOT]

The order below is the one the README's folder table gives: a folder may include from its own layer
and from the layers listed before it. tests/, bench/ and fuzz/ may reach any layer and are not checked.
"""
import re
import sys
from pathlib import Path

# Ground first. A path belongs to the longest folder that starts it.
LAYERS = [
    "platform/",
    # The payment package, a library of its own beside the home screen, reaches only the platform.
    "home/payment/",
    "foundation/",
    "online/",
    "core_game/",
    "home/",
    "live_ops/",
    "app/composition/",
    "content/",
    "app/",
    "tools/",
]

# Includes that may still run upward, each waiting for the interface that replaces it. None are left: the
# core game owns the interfaces its event modes need, and the composition root fills them in.
KNOWN = set()

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def layer_of(path):
    best = None
    for rank, folder in enumerate(LAYERS):
        if path.startswith(folder) and (best is None or len(folder) > len(LAYERS[best])):
            best = rank
    return best


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    faults = []
    for top in sorted({folder.split("/")[0] for folder in LAYERS}):
        for file in sorted((root / top).rglob("*")):
            if file.suffix not in (".h", ".cpp") or not file.is_file():
                continue
            name = file.relative_to(root).as_posix()
            own = layer_of(name)
            text = file.read_text(encoding="utf-8", errors="replace")
            for included in INCLUDE.findall(text):
                theirs = layer_of(included)
                if theirs is not None and theirs > own and (name, included) not in KNOWN:
                    faults.append(f"{name}: includes {included} ({LAYERS[theirs]} lies above {LAYERS[own]})")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) point up the layers: " + " < ".join(LAYERS))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
