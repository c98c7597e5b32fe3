#!/usr/bin/env python3
"""Build step: writes the page's style sheet as a JavaScript string, which the
page's script sets in the page (dialog/web/site_start.js), so that the page
asks for one file less before its dialog stands. The page's policy allows
that style by its hash (tools/stamp_site.py, from page_style() here).

    embed_style.py bitmora.css page_style.js
"""
import json
import re
import sys


def page_style(path):
    """The style sheet's text as the page sets it."""
    with open(path, encoding="utf-8") as f:
        # Its comments are for its readers; the page needs its rules.
        style = re.sub(r"/\*.*?\*/", "", f.read(), flags=re.S)
    return "\n".join(line.strip() for line in style.splitlines() if line.strip()) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: embed_style.py STYLE_SHEET OUTPUT")
    style = page_style(sys.argv[1])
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
