#!/usr/bin/env python3
"""The start-up code of the engine library (the functions that construct its objects of static storage, one or more
for each source file) lies together in a few pages. Spread over the library's code, each of them brings the pages
around it into memory when the program starts: most of the library's code would then be resident in every process,
some megabytes more, however little it does.

Usage: start_up_code_test.py LIBRARY [BUILD_TYPE]

A Debug build does not place functions by how they run, so there the test is skipped (exit status 77).
"""

import subprocess
import sys

PAGE = 4096
# The pages that the start-up functions may touch: their code is some hundred kilobytes.
MOST_PAGES = 256

library = sys.argv[1]
if len(sys.argv) > 2 and sys.argv[2] == "Debug":
    print("a Debug build keeps every function where its file puts it: nothing to check")
    sys.exit(77)
symbols = subprocess.run(["nm", "--defined-only", library], capture_output=True, text=True, check=True).stdout
starts = [int(line.split()[0], 16) for line in symbols.splitlines()
          if line.split() and "_GLOBAL__sub_I_" in line.split()[-1]]
if not starts:
    sys.exit(f"{library}: no start-up functions found")
pages = {address // PAGE for address in starts}
span = (max(starts) - min(starts)) // PAGE + 1
print(f"{len(starts)} start-up functions on {len(pages)} pages, over a span of {span} pages")
if span > MOST_PAGES:
    sys.exit(f"{library}: the start-up functions are spread over {span} pages of code, more than {MOST_PAGES}")
