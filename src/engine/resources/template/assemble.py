#!/usr/bin/env python3
"""Assembles the client script template (resource TEMPLATE 400) from the files of this folder and writes it as a
C++ source that holds the template text.

Two kinds of source file:
- *.js: plain script that runs as it stands. Only the text between the marker comments "//#s Name" and "//#es"
  goes into the template. Inside a section, the marker lines "//#ifdef COND" and "//#endif" become the block
  conditionals "#ifdef COND" and "#endif", the inline markers "/*#if COND*/" and "/*#eif*/" become "#if COND " and
  "#eif", and every literal "$" and "#" of the script becomes "$$" and "$#". A section whose marker line reads
  "//#s Name inline" is written as a one-line section (its body on the marker's line).
- *.tpl: template text as it stands, sections and arguments already in the template's own notation.

Every name of sections.txt must be defined exactly once, and no other section may be defined: a missing, repeated
or unknown section name fails the build.
"""

import pathlib
import re
import sys

SECTION_START = re.compile(r"^\s*//#s\s+([A-Za-z0-9_]+)\s*(inline)?\s*$")
SECTION_END = re.compile(r"^\s*//#es\b")
BLOCK_IF = re.compile(r"^\s*//#ifdef\s+([A-Za-z0-9_]+)\s*$")
BLOCK_END = re.compile(r"^\s*//#endif\s*$")
INLINE_IF = re.compile(r"/\*#if\s+([A-Za-z0-9_]+)\s*\*/")
INLINE_END = re.compile(r"/\*#eif\*/")
TPL_START = re.compile(r"^\s*#s\s+([A-Za-z0-9_]+)")


class Failure(Exception):
    pass


def escape_script(text):
    """A literal "$" or "#" of the script, in the template's notation; the markers are converted afterwards."""
    return text.replace("$", "$$").replace("#", "$#")


def convert_line(line):
    pieces = []
    at = 0
    markers = sorted([(m.start(), m.end(), "#if " + m.group(1) + " ") for m in INLINE_IF.finditer(line)] +
                     [(m.start(), m.end(), "#eif") for m in INLINE_END.finditer(line)])
    for start, end, code in markers:
        pieces.append(escape_script(line[at:start]))
        pieces.append(code)
        at = end
    pieces.append(escape_script(line[at:]))
    return "".join(pieces)


def sections_of_script(path):
    """(name, template text) of every section of a script file."""
    out = []
    name = None
    inline = False
    body = []
    depth = 0
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        where = f"{path.name}:{number}"
        start = SECTION_START.match(line)
        if start:
            if name is not None:
                raise Failure(f"{where}: section {start.group(1)} starts inside section {name}")
            name, inline, body, depth = start.group(1), start.group(2) is not None, [], 0
            continue
        if name is None:
            if SECTION_END.match(line) or BLOCK_IF.match(line) or BLOCK_END.match(line):
                raise Failure(f"{where}: a marker outside a section")
            continue
        if SECTION_END.match(line):
            if depth != 0:
                raise Failure(f"{where}: section {name} ends inside a block conditional")
            if inline:
                text = " ".join(convert_line(l.strip()) for l in body if l.strip())
                out.append((name, f"#s {name} {text} #es // {name}\r\n"))
            else:
                out.append((name, f"#s {name}\r\n" + "".join(l + "\r\n" for l in body) + f"#es // {name}\r\n"))
            name = None
            continue
        block = BLOCK_IF.match(line)
        if block:
            if inline:
                raise Failure(f"{where}: a block conditional in the one-line section {name}")
            depth += 1
            body.append("#ifdef " + block.group(1))
            continue
        if BLOCK_END.match(line):
            depth -= 1
            if depth < 0:
                raise Failure(f"{where}: an end without its conditional")
            body.append("#endif")
            continue
        body.append(convert_line(line.rstrip()))
    if name is not None:
        raise Failure(f"{path.name}: section {name} is not ended")
    return out


def sections_of_template(path):
    text = path.read_text(encoding="utf-8").replace("\r\n", "\n")
    names = [m.group(1) for m in (TPL_START.match(l) for l in text.split("\n")) if m]
    return [(n, None) for n in names], text.replace("\n", "\r\n")


def cpp_literal(text):
    out = []
    for line in text.splitlines(keepends=True):
        chunk = []
        for ch in line:
            code = ord(ch)
            if ch == "\\":
                chunk.append("\\\\")
            elif ch == '"':
                chunk.append('\\"')
            elif ch == "\n":
                chunk.append("\\n")
            elif ch == "\r":
                chunk.append("\\r")
            elif ch == "\t":
                chunk.append("\\t")
            elif code < 0x20 or code > 0x7E:
                raise Failure(f"the template holds the character U+{code:04X}; write it as a script escape")
            elif ch == "?":
                chunk.append("\\?")  # no trigraphs
            else:
                chunk.append(ch)
        out.append('    u"' + "".join(chunk) + '"')
    return "\n".join(out)


def main():
    folder = pathlib.Path(sys.argv[1])
    output = pathlib.Path(sys.argv[2])
    wanted = [l.strip() for l in (folder / "sections.txt").read_text(encoding="utf-8").splitlines()
              if l.strip() and not l.startswith("#")]
    parts = ["Client script template. Assembled from the sources of the engine's resources; edit those, not this.\r\n"]
    seen = {}
    for path in sorted(folder.iterdir()):
        if path.suffix == ".js":
            for name, text in sections_of_script(path):
                seen.setdefault(name, []).append(path.name)
                parts.append(text)
        elif path.suffix == ".tpl":
            names, text = sections_of_template(path)
            for name, _ in names:
                seen.setdefault(name, []).append(path.name)
            parts.append(text if text.endswith("\r\n") else text + "\r\n")
    problems = []
    for name, files in sorted(seen.items()):
        if len(files) > 1:
            problems.append(f"section {name} is defined more than once ({', '.join(files)})")
        if name not in wanted:
            problems.append(f"section {name} ({files[0]}) is not listed in sections.txt")
    for name in wanted:
        if name not in seen:
            problems.append(f"section {name} is missing")
    if len(set(wanted)) != len(wanted):
        problems.append("sections.txt lists a name twice")
    if problems:
        raise Failure("; ".join(problems))
    text = "".join(parts)
    source = ("// Generated from the client script sources; do not edit.\n"
              "#include \"engine/resources/client_script_template.h\"\n\n"
              "namespace rp {\n\n"
              "namespace {\n"
              "constexpr char16_t kText[] =\n" + cpp_literal(text) + ";\n"
              "}  // namespace\n\n"
              "std::u16string_view ClientScriptTemplate() {\n"
              "  return {kText, sizeof(kText) / sizeof(kText[0]) - 1};\n"
              "}\n\n"
              "}  // namespace rp\n")
    if not output.exists() or output.read_text(encoding="utf-8") != source:
        output.write_text(source, encoding="utf-8")


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print(f"client script template: {failure}", file=sys.stderr)
        sys.exit(1)
