#!/usr/bin/env python3
# Prints what a screen reader can read of the program's windows over AT-SPI: each object's
# role and name, and for tables every cell. Run by scripts/accessibility.
import sys
import time

import pyatspi


def find_app(name, tries=50):
    for _ in range(tries):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def dump(node, depth, out):
    role = node.getRoleName()
    name = node.name or ""
    line = "  " * depth + f"[{role}] {name!r}"
    desc = node.description
    if desc:
        line += f" ({desc})"
    if role == "table":
        table = node.queryTable()
        out.append(line + f" {table.nRows}x{table.nColumns}")
        for r in range(table.nRows):
            cells = [table.getAccessibleAt(r, c).name or "" for c in range(table.nColumns)]
            out.append("  " * (depth + 1) + " | ".join(cells))
        return
    try:
        text = node.queryText().getText(0, -1)
        if text and text != name:
            line += f" text={text!r}"
    except NotImplementedError:
        pass
    out.append(line)
    for child in node:
        if child is not None:
            dump(child, depth + 1, out)


app = find_app(sys.argv[1] if len(sys.argv) > 1 else "zkt")
if app is None:
    print("accessible-tree: the program did not appear on the accessibility bus", file=sys.stderr)
    sys.exit(1)
out = []
for window in app:
    if window is not None:
        dump(window, 0, out)
print("\n".join(out))
