#!/usr/bin/env python3
"""Checks the names that docs/architecture.md gives in its walks and its naming rule against the code.

In the two walks every numbered step names its files (paths under src/; "name.*" is the header and the source
beside it) and the functions and types that do the work: each file must exist, and each name must stand in one of
the step's files. A name outside a step, and every name of the naming rule, must stand somewhere under src/ or
include/ (a prefix: at the start of some name there). A step of the program ("--retrieve") must be one that
src/cli/ names. Answers 0 when everything is found; otherwise names what is missing, a line each, and answers 1.

Usage: architecture_names.py [SOURCE_ROOT]
"""

import glob
import os
import re
import sys

CHECKED_SECTIONS = ("## The way through a retrieve", "## The way through an edit", "## Names")
IDENTIFIER = re.compile(r"^[A-Za-z_]\w*(::[A-Za-z_]\w*)*(\(\))?$")
PATH = re.compile(r"(/|\.(h|cpp|c|py|sh|md|rps|sql)$|\.\*$)")
STEP = re.compile(r"^\d+\. ")


class Tree:
    def __init__(self, root):
        self.root = root
        self.texts = {}
        for top in ("src", "include"):
            for folder, _, files in os.walk(os.path.join(root, top)):
                for name in files:
                    if name.endswith((".h", ".cpp", ".c")):
                        path = os.path.join(folder, name)
                        with open(path, encoding="utf-8", errors="replace") as source:
                            self.texts[path] = source.read()
        self.everything = "\n".join(self.texts.values())
        self.words = set(re.findall(r"\w+", self.everything))

    def files(self, token):
        """The files a path token names, with the header or source beside each; empty when none exists."""
        found = []
        if "/" not in token:
            found = [p for p in self.texts if os.path.basename(p) == token]
        else:
            for base in (os.path.join(self.root, "src"), self.root):
                found = sorted(glob.glob(os.path.join(base, token)))
                if found:
                    break
        twins = []
        for path in found:
            stem, extension = os.path.splitext(path)
            if extension in (".h", ".cpp"):
                twin = stem + (".cpp" if extension == ".h" else ".h")
                if os.path.exists(twin):
                    twins.append(twin)
        return [p for p in found + twins if os.path.isfile(p)]

    def anywhere(self, name):
        """Whether a name (or a prefix of names) stands somewhere: a qualified one as written, or each part."""
        if "::" in name and name in self.everything:
            return True
        if all(part in self.words for part in name.split("::")):
            return True
        return "::" not in name and any(word.startswith(name) and word != name for word in self.words)

    def text(self, path):
        if path not in self.texts:
            with open(path, encoding="utf-8", errors="replace") as source:
                self.texts[path] = source.read()
        return self.texts[path]


def has_word(text, word):
    return re.search(r"(?<![\w])" + re.escape(word) + r"(?![\w])", text) is not None


def stands_in(text, name):
    """Whether a name stands in a text: a qualified name as written, or each of its parts."""
    if "::" in name and name in text:
        return True
    return all(has_word(text, part) for part in name.split("::"))


def checked_lines(lines):
    """The lines of the checked sections, with their numbers."""
    inside = False
    for number, line in enumerate(lines, 1):
        if line.startswith("## "):
            inside = line.rstrip() in CHECKED_SECTIONS
            continue
        if inside:
            yield number, line


def steps(lines):
    """The checked text as pieces: (first line number, text, is a step). Text outside a numbered step is loose."""
    pieces = []
    for number, line in checked_lines(lines):
        if STEP.match(line):
            pieces.append([number, line, True])
        elif pieces and pieces[-1][2] and line.startswith("   ") and line.strip():
            pieces[-1][1] += " " + line.strip()
        elif line.startswith("    "):
            continue  # a command in a code block
        else:
            pieces.append([number, line, False])
    return pieces


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    root = os.path.abspath(root)
    document = os.path.join(root, "docs", "architecture.md")
    with open(document, encoding="utf-8") as markdown:
        lines = markdown.read().splitlines()
    tree = Tree(root)
    program = "\n".join(text for path, text in tree.texts.items() if os.sep + "cli" + os.sep in path)
    faults = []
    checked = 0
    for number, text, is_step in steps(lines):
        tokens = re.findall(r"`([^`]+)`", text)
        files = []
        for token in tokens:
            if " " not in token and PATH.search(token):
                checked += 1
                named = tree.files(token)
                if not named and not os.path.exists(os.path.join(root, token)):
                    faults.append(f"{number}: no file `{token}`")
                files += named
        for token in tokens:
            if " " in token and not token.startswith("--"):
                continue
            if token.startswith("--"):
                checked += 1
                if f'"{token.split()[0]}"' not in program:
                    faults.append(f"{number}: the program has no step `{token}`")
                continue
            if PATH.search(token) or not IDENTIFIER.match(token):
                continue
            name = token.removesuffix("()")
            checked += 1
            if is_step:
                if not any(stands_in(tree.text(path), name) for path in files):
                    where = ", ".join(sorted({os.path.relpath(p, root) for p in files})) or "no file"
                    faults.append(f"{number}: `{name}` is not in the step's files ({where})")
            elif not tree.anywhere(name):
                faults.append(f"{number}: `{name}` is nowhere in src/ or include/")
    for fault in faults:
        print(f"docs/architecture.md:{fault}")
    if faults:
        return 1
    print(f"docs/architecture.md: {checked} names and files of the walks and the naming rule found")
    return 0


if __name__ == "__main__":
    sys.exit(main())
