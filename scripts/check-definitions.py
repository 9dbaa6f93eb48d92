#!/usr/bin/env python3
"""Rejects a function that a lower room's header declares and only a higher room's source defines.

The rooms are those of check-includes.py. A room may declare what it needs and have it defined beside it or below
it; what it declares for a higher room to define makes a call go up and come back. The rooms allow two kinds (docs/architecture.md):

- an operation of the presentation object (`RPRecordpane`, declared in engine/core/recordpane.h), or of the three
  presentation objects that a presentation style chooses in its place (engine/core/recordpane_variants.h), which
  is defined in the folder that does its work;
- a clause parser that core declares (a `Parse...` function of engine/core/*_clause*.h, or of the clause tables
  that core keeps), defined in the folder that owns the clause.

The definitions come from the object files of a build (`nm`: the functions each source's object defines as
global text), mapped to their sources through the build's compile database; the declarations from the headers
under src/: a free function is declared where a header names it with a return type in front, a member where its
class is defined. A function defined in its own room, or in a lower one, anywhere is fine; the exports (C names,
declared in include/recordpane/) are left out.

    python3 scripts/check-definitions.py [BUILD]          lists what breaks the rule; exits 1 if anything does
    python3 scripts/check-definitions.py [BUILD] --count  the same, counted by header
    python3 scripts/check-definitions.py [BUILD] --all    every case, the allowed ones too, marked as such
    python3 scripts/check-definitions.py [BUILD] --top DIR  checks the tree at DIR (its src/) in place of this one

BUILD is a configured and built tree (default build/asan); its compile_commands.json names the objects.
"""
import concurrent.futures
import os
import collections
import importlib.util
import json
import pathlib
import re
import subprocess
import sys

TOP = pathlib.Path(__file__).resolve().parent.parent

_spec = importlib.util.spec_from_file_location("check_includes", TOP / "scripts" / "check-includes.py")
_includes = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_includes)
folder_of = _includes.folder_of
ROOMS = _includes.ROOMS

# The two exemptions, by class and by header.
PRESENTATION_CLASSES = {
    "engine/core/recordpane.h": {"RPRecordpane"},
    "engine/core/recordpane_variants.h": {"RPLabelRP", "RPCrosstabRP", "RPRichTextRP"},
}
CLAUSE_PARSER = re.compile(r"^(rp)?Parse\w*$")
CLAUSE_HEADER = re.compile(r"^engine/core/\w*clause\w*\.h$")


def room_name(rank):
    return ROOMS[rank][0]


def strip_comments(text):
    """The text with comments and the insides of string literals blanked, lines kept."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * max(0, min(j, n) - i - 1) + (c if j < n else ""))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


class Headers:
    """What the headers under src/ declare: free functions by name, classes by name."""

    NOT_A_TYPE = {"return", "if", "while", "for", "switch", "case", "else", "do", "throw", "new", "delete", "sizeof",
                  "co_return", "goto", "and", "or", "not"}

    def __init__(self, src):
        self.functions = collections.defaultdict(set)  # name -> headers that declare it
        self.classes = collections.defaultdict(set)  # class name -> headers that define it
        declaration = re.compile(
            r"(?:^|[;{}])\s*(?:template\s*<[^;{}]*>\s*)?(?:\[\[[^\]]*\]\]\s*)*"
            r"((?:[\w:<>,\*&]+\s+|[\w:<>,]+[\*&]+\s*)+?)(~?[A-Za-z_]\w*)\s*\(", re.M)
        klass = re.compile(r"\b(?:class|struct|union)\s+(?:alignas\([^)]*\)\s*)?([A-Za-z_]\w*)\s*(?:final\s*)?(?::[^;{]*)?\{")
        for file in sorted(src.rglob("*.h")):
            path = file.relative_to(src).as_posix()
            if folder_of(path) is None:
                continue
            text = strip_comments(file.read_text(errors="replace"))
            for match in klass.finditer(text):
                self.classes[match.group(1)].add(path)
            for match in declaration.finditer(text):
                words = match.group(1).split()
                if not words or words[0] in self.NOT_A_TYPE or words[-1] in self.NOT_A_TYPE:
                    continue
                self.functions[match.group(2)].add(path)


def split_symbol(demangled):
    """(enclosing scopes, name) of a demangled function: ("rp::RPTable", "AcceptText")."""
    depth, cut = 0, None
    for i, c in enumerate(demangled):
        if c in "<(":
            if c == "(" and depth == 0:
                cut = i
                break
            depth += 1
        elif c in ">)":
            depth -= 1
    head = demangled[:cut] if cut is not None else demangled
    parts, depth, start = [], 0, 0
    for i, c in enumerate(head):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif depth == 0 and head.startswith("::", i):
            parts.append(head[start:i])
            start = i + 2
    parts.append(head[start:])
    parts = [p.split("[abi:")[0] for p in parts if p]
    return parts[:-1], parts[-1]


def defined_functions(output):
    """The demangled names of the global functions that an object file defines."""
    listing = subprocess.run(["nm", "--defined-only", "-C", "-P", str(output)], check=True, capture_output=True,
                             text=True).stdout
    names = []
    for line in listing.splitlines():
        # -P: "name type value size"; the demangled name holds spaces, the type, value and size do not.
        fields = line.rsplit(" ", 3)
        while len(fields) > 2 and fields[1] != "T" and " " in fields[0]:
            fields = fields[0].rsplit(" ", 1) + fields[1:]
        if len(fields) >= 2 and fields[1] == "T":
            names.append(fields[0])
    return names


def definitions(build, src):
    """(source path under src/, demangled name) of every global function that an object of src/ defines."""
    database = json.loads((build / "compile_commands.json").read_text())
    objects = []
    for entry in database:
        source = pathlib.Path(entry["file"])
        if not source.is_absolute():
            source = pathlib.Path(entry["directory"]) / source
        try:
            path = source.resolve().relative_to(src).as_posix()
        except ValueError:
            continue
        if folder_of(path) is None:
            continue
        output = pathlib.Path(entry.get("output") or re.search(r"-o\s+(\S+)", entry["command"]).group(1))
        if not output.is_absolute():
            output = pathlib.Path(entry["directory"]) / output
        if not output.is_file():
            sys.exit(f"check-definitions: {output} is missing: build {build} first")
        objects.append((path, output))
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        listed = pool.map(defined_functions, [output for _, output in objects])
        return [(path, name) for (path, _), names in zip(objects, listed) for name in names]


def exemption(scopes, name, header):
    """Why the rooms allow a case, or None."""
    if scopes and scopes[-1] in PRESENTATION_CLASSES.get(header, ()):
        return "an operation of the presentation object"
    if CLAUSE_PARSER.match(name) and CLAUSE_HEADER.match(header):
        return "a clause parser that core declares"
    return None


def option(name, default):
    """The value after `name` on the command line, or `default`."""
    return sys.argv[sys.argv.index(name) + 1] if name in sys.argv[:-1] else default


def find_cases(build, src):
    """(header, source, function, the exemption or None) of each function that a header of a lower room declares
    and only sources of higher rooms define."""
    headers = Headers(src)
    defined = definitions(build, src)
    lowest = {}  # demangled name -> the lowest room that defines it
    for path, symbol in defined:
        rank = folder_of(path)[1]
        lowest[symbol] = min(rank, lowest.get(symbol, rank))
    cases = []
    for path, symbol in sorted(set(defined)):
        rank = folder_of(path)[1]
        # A name without its parameters has C linkage: an export, which include/recordpane/ declares.
        if lowest[symbol] < rank or "(anonymous namespace)" in symbol or "(" not in symbol:
            continue
        scopes, name = split_symbol(symbol)
        if name.startswith("operator") or (scopes and scopes[0] in ("std", "__gnu_cxx")):
            continue
        if scopes and scopes[-1] in headers.classes:
            declared = headers.classes[scopes[-1]]
        else:
            declared = headers.functions.get(name, set())
        if not declared:
            continue
        ranks = {h: folder_of(h)[1] for h in declared}
        # Declared in the defining room or above it as well: the lower header is taken as a second voice of it.
        if any(r >= rank for r in ranks.values()):
            continue
        header = max(declared, key=lambda h: (ranks[h], h))
        cases.append((header, path, symbol, exemption(scopes, name, header)))
    return cases


def main():
    top = pathlib.Path(option("--top", str(TOP))).resolve()
    args = [a for i, a in enumerate(sys.argv[1:], 1) if not a.startswith("--") and sys.argv[i - 1] != "--top"]
    build = pathlib.Path(args[0]) if args else top / "build" / "asan"
    if not build.is_absolute():
        build = pathlib.Path.cwd() / build
    cases = find_cases(build, top / "src")
    show_all = "--all" in sys.argv
    against = [c for c in cases if c[3] is None]
    if "--count" in sys.argv:
        for header, count in sorted(collections.Counter(c[0] for c in (cases if show_all else against)).items(),
                                    key=lambda item: (-item[1], item[0])):
            print(f"{count:4}  src/{header}")
    else:
        for case in cases if show_all else against:
            header, path, symbol, allowed = case
            note = f" (allowed: {allowed})" if allowed else ""
            print(f"src/{header}: declares {symbol}, defined only in src/{path} "
                  f"({room_name(folder_of(header)[1])} -> {room_name(folder_of(path)[1])}){note}")
    print(f"check-definitions: {len(against)} declared in a lower room and defined only in a higher one;"
          f" {len(cases) - len(against)} more that the rooms allow", file=sys.stderr)
    return 1 if against else 0


if __name__ == "__main__":
    sys.exit(main())
