#!/usr/bin/env python3
"""Checks that a program's manual page describes every option of its --help.

Usage: man_options_check.py PROGRAM PAGE

Runs PROGRAM --help now, so that an option added to the program later and
not to its page fails here, takes every long option it names (--word), and
looks for each as an item of the page's OPTIONS section, the page being the
man-format file the build writes. Exits 1 and lists what is missing.
"""
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])(?:--[a-z][a-z0-9-]*|-[a-zA-Z](?![\w-]))")


def help_options(program):
    run = subprocess.run([program, "--help"], capture_output=True, text=True, timeout=60, stdin=subprocess.DEVNULL)
    if run.returncode != 0:
        sys.exit(f"{program} --help exited with {run.returncode}: {run.stderr.strip()}")
    options = sorted(set(OPTION.findall(run.stdout)))
    if not options:
        sys.exit(f"{program} --help names no option at all:\n{run.stdout}")
    return options


def plain(line):
    # The page's text without its font changes and escapes.
    line = re.sub(r"\\f(\[[^]]*\]|\(..|.)", "", line)
    return line.replace("\\-", "-").replace("\\&", "").replace("\\e", "\\")


def described_options(page):
    """The options that start the items of the OPTIONS section ("-h, --help"
    names two), without a "=VALUE"."""
    items = set()
    in_options = False
    with open(page, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if line.startswith(".SH"):
                in_options = plain(line[3:]).strip().strip('"') == "OPTIONS"
            elif in_options and not line.startswith("."):
                for word in plain(line).split():
                    if not word.startswith("-"):
                        break
                    items.add(word.rstrip(",").split("=")[0])
    return items


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    program, page = sys.argv[1:]
    options = help_options(program)
    described = described_options(page)
    missing = [o for o in options if o not in described]
    if missing:
        print(f"{page} describes no {', '.join(missing)} in its OPTIONS, which {program} --help names")
        return 1
    print(f"{page} describes every option of --help: {' '.join(options)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
