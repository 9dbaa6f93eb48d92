#!/usr/bin/env python3
"""Rejects an include against the order of the rooms, and any circle of headers.

The rooms stand in this order, each including only itself and those before it:
runtime < platform < the engine's model (core, expr, data, gobs) < the view (layout < paint < control, dialogs)
< the outputs (files, settings, xml, generate, crosstab, graph, web, resources) < api < cli.
The public headers (include/recordpane/) may be included from anywhere, and the folders of one room may include
each other. No header reaches itself through the headers it includes (a circle through sources, where a.cpp
includes b.h and b.cpp a.h, is not looked for). Sources, headers and included fragments (`.inc`) are read alike,
with a line continued by a backslash joined to the next; an include that names its file through a macro cannot be
checked and is rejected.

    python3 scripts/check-includes.py            lists what breaks the order; exits 1 if anything does
    python3 scripts/check-includes.py --count    the same, counted by pair of folders
    python3 scripts/check-includes.py --top DIR  checks the tree at DIR (its src/) in place of this one
"""
import collections
import os
import pathlib
import re
import sys

ROOMS = [
    ("runtime", ["runtime"]),
    ("platform", ["platform"]),
    ("model", ["engine/core", "engine/expr", "engine/data", "engine/gobs"]),
    ("view: layout", ["engine/layout"]),
    ("view: painting", ["engine/paint"]),
    ("view: the control and its dialogs", ["engine/control", "engine/dialogs"]),
    ("outputs", ["engine/files", "engine/settings", "engine/xml", "engine/generate", "engine/crosstab",
                 "engine/graph", "engine/web", "engine/resources"]),
    ("api", ["engine/api"]),
    ("cli", ["cli"]),
]
INCLUDE = re.compile(r'^\s*#\s*include\s+(?:"([^"]+)"|<([^>]+)>)')
ANY_INCLUDE = re.compile(r"^\s*#\s*include\b")
SUFFIXES = (".h", ".cpp", ".c", ".inc")


def folder_of(path):
    """The folder a file of src/ belongs to, and its room's rank; None outside the rooms."""
    for rank, (_, folders) in enumerate(ROOMS):
        for folder in folders:
            if path == folder or path.startswith(folder + "/"):
                return folder, rank
    return None


def resolve(src, folder, quoted, angled):
    """The file of src/ that an include names, as a path under src/ with no "." or ".." left; None for a file
    outside src/ (a system, third-party or public header). A quoted name is looked for beside the including file
    first, as the compiler does, then under src/; an angled one under src/ only."""
    bases = [folder, src] if quoted is not None else [src]
    for base in bases:
        candidate = pathlib.Path(os.path.normpath(base / (quoted if quoted is not None else angled)))
        if candidate.is_file():
            try:
                return candidate.relative_to(src).as_posix()
            except ValueError:
                return None
    return None


def logical_lines(text):
    """(number of the first line, the line) of each line of the text, a line ended by a backslash joined to the
    next as the preprocessor joins them."""
    joined, start, pending = [], 1, ""
    for number, line in enumerate(text.splitlines(), 1):
        if not pending:
            start = number
        if line.endswith("\\"):
            pending += line[:-1]
            continue
        joined.append((start, pending + line))
        pending = ""
    if pending:
        joined.append((start, pending))
    return joined


def main():
    top = pathlib.Path(sys.argv[sys.argv.index("--top") + 1]).resolve() if "--top" in sys.argv[:-1] else \
        pathlib.Path(__file__).resolve().parent.parent
    src = top / "src"
    against = []
    header_edges = collections.defaultdict(set)
    for file in sorted(src.rglob("*")):
        if file.suffix not in SUFFIXES or not file.is_file():
            continue
        path = file.relative_to(src).as_posix()
        home = folder_of(path)
        if home is None:
            continue
        for number, line in logical_lines(file.read_text(errors="replace")):
            match = INCLUDE.match(line)
            if not match:
                if ANY_INCLUDE.match(line):
                    against.append((home[0], "a macro", f"src/{path}:{number}: includes a file that a macro names"))
                continue
            target = resolve(src, file.parent, match.group(1), match.group(2))
            if target is None:
                continue
            there = folder_of(target)
            if there is None:
                continue
            if path.endswith((".h", ".inc")) and target.endswith((".h", ".inc")):
                header_edges[path].add(target)
            if there[1] > home[1]:
                against.append((home[0], there[0], f"src/{path}:{number}: includes {target}"))

    circles = find_circles(header_edges)
    if "--count" in sys.argv:
        for (home, there), count in sorted(collections.Counter((a, b) for a, b, _ in against).items()):
            print(f"{home} -> {there}: {count}")
    else:
        for _, _, text in against:
            print(text, flush=True)
    for circle in circles:
        print("circle: " + " -> ".join(circle))
    return 1 if against or circles else 0


def find_circles(edges):
    """Each strongly connected group of more than one node, as one circle through it (Tarjan's walk)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(edges.get(node, ())):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(circle_through(sorted(group), edges) + ([f"({len(group)} in all)"] if len(group) > 2 else []))

    sys.setrecursionlimit(100000)
    for node in sorted(edges):
        if node not in index:
            visit(node)
    return groups


def circle_through(group, edges):
    """A shortest way from the group's first node back to itself, inside the group."""
    members = set(group)
    start = group[0]
    previous = {start: None}
    queue = collections.deque([start])
    while queue:
        node = queue.popleft()
        for nxt in sorted(edges.get(node, ())):
            if nxt == start:
                way = [node]
                while previous[way[-1]] is not None:
                    way.append(previous[way[-1]])
                return list(reversed(way)) + [start]
            if nxt in members and nxt not in previous:
                previous[nxt] = node
                queue.append(nxt)
    return group


if __name__ == "__main__":
    sys.exit(main())
