#!/usr/bin/env python3
"""Build step: writes the page's style sheet as a JavaScript string, which the
page's script sets in the page (dialog/web/site_start.js), so that the page
asks for one file less before its dialog stands.

    embed_style.py bitmora.css page_style.js
"""
import json
import re
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: embed_style.py STYLE_SHEET OUTPUT")
    with open(sys.argv[1], encoding="utf-8") as f:
        # Its comments are for its readers; the page needs its rules.
        style = re.sub(r"/\*.*?\*/", "", f.read(), flags=re.S)
    style = "\n".join(line.strip() for line in style.splitlines() if line.strip()) + "\n"
    script = "// Made by the build from %s.\nvar bitmoraStyle = %s;\n" % (
        sys.argv[1].replace("\\", "/").rsplit("/", 1)[-1], json.dumps(style))
    try:
        with open(sys.argv[2], encoding="utf-8") as f:
            if f.read() == script:
                return
    except OSError:
        pass
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write(script)


if __name__ == "__main__":
    main()
