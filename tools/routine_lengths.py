#!/usr/bin/env python3
"""Lists the routines of the production folders longer than a number of lines.

A routine is a function, member function, constructor, operator or a lambda
held by a variable outside any function, defined in a .h or .cpp file of a
folder on a floor of cmake/floors.txt (the folders outside the floors, tests
and tools among them, are not read). Its length runs from the first line of
its declaration (its template line, if any) to its closing brace, both
counted; the comment above it is not. Lambdas and classes inside a routine
are part of it. A brace that opens data outside a routine (`kTable[] = {`,
`std::vector<int> v{...}`) opens no routine, so such tables are never
listed; a routine that builds a table in its body (rows of a braced list) is
listed with the share of its lines that lie in braced lists, marked as
perhaps a table of data where that is half or more.

For review, not a check of the build: it reads the text as it stands, with
comments, strings and preprocessor lines taken out, and counts braces; a
file that the preprocessor would change much can fool it.

Usage: tools/routine_lengths.py [-n LINES] [FOLDER ...]
  -n LINES  list the routines over LINES lines (default 100)
  FOLDER    read only these folders of the project (default: every folder on
            a floor)
Prints "lines  file:line  name" per routine, longest first; exits 1 when it
lists any, 0 when none. A tool for review: no build or CI step runs it.
"""

import argparse
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Words before a parenthesis that open no parameter list.
NOT_NAMES = {"decltype", "alignas", "alignof", "sizeof", "noexcept", "throw", "requires",
             "__attribute__", "__declspec", "static_assert", "if", "for", "while", "switch",
             "return"}
CLASS_HEAD = re.compile(r"^(?:typedef\s+)?(?:class|struct|union|enum)\b")


def floor_folders():
    """The folders on the floors, as cmake/floors.txt lists them."""
    folders = []
    with open(os.path.join(ROOT, "cmake", "floors.txt"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^\d+:(.*)$", line)
            if m:
                folders.extend(m.group(1).split())
    return folders


# What code_only blanks: comments, literals (a number first, so that its digit
# separators, 1'000, open no character literal) and preprocessor lines.
NOT_CODE = re.compile(
    r"""(?P<comment>//[^\n]*|/\*.*?(?:\*/|\Z))"""
    r"""|(?P<raw>(?<![\w])(?:u8|[uUL])?R"(?P<delim>[^(\s"]{0,16})\(.*?(?:\)(?P=delim)"|\Z))"""
    r"""|(?P<number>(?<![\w.])\.?\d(?:[eEpP][+-]|'(?=\w)|[\w.])*)"""
    r"""|(?P<literal>(?<![\w])(?:u8|[uUL])?(?:"(?:\\.|[^"\\\n])*"?|'(?:\\.|[^'\\\n])*'?))"""
    r"""|(?P<preprocessor>^[ \t]*\#(?:\\\n|[^\n])*)""",
    re.S | re.M)


def code_only(text):
    """The text with comments, string and character literals and
    preprocessor lines blanked (a literal keeps its quotes), every line
    break kept."""
    def blank(m):
        if m.group("number"):
            return m.group(0)
        kept = re.sub(r"[^\n]", " ", m.group(0))
        if m.group("literal") or m.group("raw"):
            quote = '"' if '"' in m.group(0) else "'"
            return quote + kept[1:-1] + quote if len(kept) >= 2 else kept
        return kept
    return NOT_CODE.sub(blank, text)


def strip_templates(head):
    """The head without its leading template<...> parts."""
    while True:
        m = re.match(r"\s*template\s*<", head)
        if not m:
            return head
        depth, i = 1, m.end()
        while i < len(head) and depth:
            depth += {"<": 1, ">": -1}.get(head[i], 0)
            i += 1
        head = head[i:]


def parameter_list(head):
    """Where the parameter list of a function head opens, and the routine's
    name; None when the head declares no function."""
    m = re.search(r"\boperator\b\s*(\(\s*\)|[^\s(]+)\s*\(", head)
    if m:
        return m.end() - 1, name_before(head, m.start()) + "operator" + re.sub(r"\s", "", m.group(1))
    depth = 0
    i = 0
    prev = ""
    while i < len(head):
        c = head[i]
        if c in "([":
            if c == "(" and depth == 0:
                name = name_before(head, i)
                word = name.split("::")[-1]
                if name and word not in NOT_NAMES:
                    return i, name
            depth += 1
        elif c in ")]":
            depth -= 1
        elif c == "<" and (prev.isalnum() or prev in "_:"):
            depth += 1
        elif c == ">" and depth > 0 and not head.startswith("->", i - 1):
            depth -= 1
        elif c == "=" and depth == 0:
            return None
        if not c.isspace():
            prev = c
        i += 1
    return None


def name_before(head, end):
    """The name, qualified (A::B<T>::c), that ends just before `end`."""
    i = end
    parts = []
    while True:
        while i > 0 and head[i - 1].isspace():
            i -= 1
        if i > 0 and head[i - 1] == ">":
            # Template arguments of a qualifying name: passed over.
            depth = 0
            while i > 0:
                i -= 1
                depth += {">": 1, "<": -1}.get(head[i], 0)
                if depth == 0:
                    break
            continue
        j = i
        while j > 0 and (head[j - 1].isalnum() or head[j - 1] in "_~"):
            j -= 1
        if j == i:
            break
        parts.append(head[j:i])
        i = j
        while i > 0 and head[i - 1].isspace():
            i -= 1
        if head[i - 2:i] == "::":
            i -= 2
            continue
        break
    return "::".join(reversed(parts)) + ("::" if parts and head[end - 2:end] == "::" else "")


# Words after which a brace inside a routine opens a block, not a list.
BLOCK_WORDS = {"else", "do", "try", "mutable", "noexcept", "const", "override", "final"}


def routines(path):
    """(name, first line, last line, lines in braced lists) of every routine
    of a file."""
    with open(path, encoding="utf-8", errors="replace") as f:
        code = code_only(f.read())
    found = []
    # The open braces at namespace and class level: "scope" for a namespace
    # or class body, "other" for data.
    stack = []
    head_start = None  # the line where the head of the next declaration starts
    head = []          # the characters of that head
    init_depth = 0     # open braces of the head (a constructor's initializer list)
    parens = 0         # open parentheses of the head
    line = 1
    # Inside a routine: its name and first line, its open braces, which of
    # them open braced lists, and the lines that lie in a list.
    routine = None
    depth = 0
    lists = []
    list_lines = set()
    prev = ""  # the last character of code inside a routine, blanks apart
    prev_at = 0

    for i, c in enumerate(code):
        if c == "\n":
            line += 1
            if routine and any(lists):
                list_lines.add(line)
            continue
        if routine:
            if c == "{":
                if depth:
                    word = ""
                    if prev.isalnum() or prev == "_":
                        m = re.search(r"\w+$", code[max(0, prev_at - 40):prev_at + 1])
                        word = m.group(0) if m else ""
                    is_list = prev in "=(,{" or word == "return" or (
                        (prev.isalnum() or prev in "_>") and word not in BLOCK_WORDS)
                    lists.append(is_list or any(lists))
                    if lists[-1]:
                        list_lines.add(line)
                else:
                    lists.append(False)
                depth += 1
            elif c == "}":
                depth -= 1
                lists.pop()
                if depth == 0:
                    found.append((routine[0], routine[1], line, len(list_lines)))
                    routine, list_lines = None, set()
            if not c.isspace():
                prev, prev_at = c, i
            continue
        if stack and stack[-1] == "other":
            if c == "{":
                stack.append("other")
            elif c == "}":
                stack.pop()
            continue
        # At namespace or class level: gather the head of the declaration.
        if c == ";" and init_depth == 0:
            head, head_start, parens = [], None, 0
            continue
        if c == "}" and init_depth == 0:
            if stack:
                stack.pop()
            head, head_start, parens = [], None, 0
            continue
        if c == ":" and head and not in_colon_pair(code, i):
            text = "".join(head).strip()
            if re.search(r"(?:^|\s)(?:public|private|protected)$", text):
                head, head_start, parens = [], None, 0
                continue
        if c in "()" and head_start is not None:
            parens += 1 if c == "(" else -1
        if c == "{":
            # A brace inside the head's parentheses (a default argument of
            # {}) belongs to the head, as do those of an initializer list.
            kind, name = ("init", None) if parens > 0 else classify("".join(head))
            if kind == "init":
                init_depth += 1
                head.append(c)
                continue
            if kind == "routine":
                routine = (name, head_start or line)
                depth, lists, prev, prev_at = 1, [False], "{", i
            else:
                stack.append(kind)
            head, head_start, init_depth, parens = [], None, 0, 0
            continue
        if c == "}" and init_depth:
            init_depth -= 1
            head.append(c)
            continue
        if not c.isspace() and head_start is None:
            head_start = line
        if head_start is not None:
            head.append(c)
    return found


def in_colon_pair(code, i):
    return code[i - 1:i] == ":" or code[i + 1:i + 2] == ":"


def classify(head):
    """What a brace at namespace or class level opens after `head`:
    ("scope", None), ("routine", name), ("init", None) for a brace of a
    constructor's initializer list, or ("other", None) for data."""
    text = strip_templates(head).strip()
    text = re.sub(r"^(?:\[\[[^\]]*\]\]\s*)+", "", text)
    if not text or re.match(r"^(?:inline\s+)?namespace\b", text) or re.match(r'^extern\s*"', text):
        return "scope", None
    if CLASS_HEAD.match(text):
        return "scope", None
    found = parameter_list(text)
    if found is None:
        lam = re.match(r"^(.*?)=\s*\[", text)
        if lam:
            return "routine", name_before(lam.group(1), len(lam.group(1).rstrip()))
        return "other", None
    start, name = found
    # The parameter list's end; a single colon after it opens a
    # constructor's initializer list, whose braces (x_{1}) follow a name.
    depth, i = 0, start
    while i < len(text):
        depth += {"(": 1, ")": -1}.get(text[i], 0)
        if depth == 0:
            break
        i += 1
    rest = text[i + 1:]
    init = re.search(r"(?<!:):(?!:)", rest)
    if init and re.search(r"[\w>]\s*$", rest) and not re.search(r"->", rest[:init.start()]):
        return "init", None
    return "routine", name


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("-n", type=int, default=100, metavar="LINES")
    parser.add_argument("folders", nargs="*", metavar="FOLDER")
    args = parser.parse_args()
    folders = args.folders or floor_folders()
    rows = []
    for folder in folders:
        top = os.path.join(ROOT, folder)
        if not os.path.isdir(top):
            print(f"{folder}: no such folder", file=sys.stderr)
            return 2
        for name in sorted(os.listdir(top)):
            path = os.path.join(top, name)
            if not (name.endswith(".cpp") or name.endswith(".h")) or not os.path.isfile(path):
                continue
            for routine, first, last, in_lists in routines(path):
                length = last - first + 1
                if length > args.n:
                    rows.append((length, os.path.relpath(path, ROOT), first, routine, in_lists))
    rows.sort(key=lambda r: (-r[0], r[1], r[2]))
    for length, path, first, routine, in_lists in rows:
        share = round(100 * in_lists / length)
        table = f"  ({share}% of its lines in braced lists: a table of data?)" if share >= 50 else ""
        print(f"{length:5d}  {path}:{first}  {routine}{table}")
    return 1 if rows else 0


if __name__ == "__main__":
    sys.exit(main())
