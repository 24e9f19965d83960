#!/usr/bin/env python3
"""Lists the game's longest and most branching functions.

For every function defined in the layers' .cpp files: its length in lines (signature to closing
brace) and its cyclomatic complexity (1 + each if, for, while, case, catch, &&, || and ?:). A
lambda counts towards the function it is written in. Comments, strings and character literals
are skipped first, so their text never counts.

  tools/function_sizes.py [--top N] [--by lines|complexity] [--over LINES,COMPLEXITY]

With --over, prints only the functions at or above either limit and exits 1 when there is one.
"""
import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
LAYERS = [line.strip() for line in open(os.path.join(HERE, "layers.txt"))
          if line.strip() and not line.startswith("#")]

# Strings (with raw strings), characters and comments, replaced by blanks of the same lines.
LEXEME = re.compile(r'R"(?P<delim>[^(\s]*)\((?:.|\n)*?\)(?P=delim)"'
                    r'|"(?:\\.|[^"\\\n])*"'
                    r"|'(?:\\.|[^'\\\n])*'"
                    r"|//[^\n]*"
                    r"|/\*(?:.|\n)*?\*/")
BRANCH = re.compile(r"\b(?:if|for|while|case|catch)\b|&&|\|\||\?")

NOT_FUNCTIONS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype", "alignof",
                 "static_assert", "defined"}


def blank(text):
    return LEXEME.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def functions(path):
    """Yields (name, first line, lines, complexity) of each function defined in the file."""
    text = blank(open(path, encoding="utf-8", errors="replace").read())
    line_of, n = [], 1
    for c in text:
        line_of.append(n)
        n += c == "\n"
    line_of.append(n)
    i, opened = 0, []  # one entry per open brace outside function bodies
    while i < len(text):
        c = text[i]
        if c == "{":
            head = function_head(text, i)
            if head:
                name, start, body_open = head
                end = matching(text, body_open, "{", "}")
                body = text[body_open:end + 1]
                yield name, line_of[start], line_of[end] - line_of[start] + 1, 1 + len(BRANCH.findall(body))
                i = end + 1
                continue
            opened.append(i)
        elif c == "}" and opened:
            opened.pop()
        i += 1


def matching(text, i, open_char, close_char):
    depth = 0
    for j in range(i, len(text)):
        if text[j] == open_char:
            depth += 1
        elif text[j] == close_char:
            depth -= 1
            if depth == 0:
                return j
    return len(text) - 1


NAME_AND_PARAMS = re.compile(r"((?:[A-Za-z_]\w*\s*(?:<[^;{}()]*>)?\s*::\s*)*~?(?:operator\s*(?:\(\)|[^\s(]+)|[A-Za-z_]\w*))\s*\(")
AFTER_PARAMS = re.compile(r"\s*(?:(?:const|noexcept|override|final|mutable|&&|&)\s*)*(?:->[^{;=]*)?\s*(?P<init>:.*)?", re.S)


def function_head(text, brace):
    """(name, start of the head, the body's opening brace) when the brace begins a function."""
    k = brace - 1
    while k >= 0 and text[k] not in ";{}":
        k -= 1
    seg_start = k + 1
    segment = text[seg_start:brace]
    m = NAME_AND_PARAMS.search(segment)
    if not m:
        return None
    name = re.sub(r"\s+", "", m.group(1))
    before = segment[:m.start()]
    if name.split("::")[-1] in NOT_FUNCTIONS or "=" in before or re.search(r"\b(?:namespace|class|struct|enum|union)\b", before):
        return None
    close = seg_start + m.end() - 1
    close = matching(text, close, "(", ")")
    if close > brace:
        return None
    after = AFTER_PARAMS.fullmatch(text[close + 1:brace])
    if not after:
        return None
    body = brace
    if after.group("init") is not None:
        # Member initialisers may use braces: the body is the first brace that follows a closing
        # parenthesis or brace of the list (or the colon's list is empty).
        j = brace
        while re.search(r"[\w>]\s*$", text[close + 1:j]):
            j = matching(text, j, "{", "}") + 1
            while j < len(text) and text[j] not in "{;":
                if text[j] == "(":
                    j = matching(text, j, "(", ")")
                j += 1
            if j >= len(text) or text[j] != "{":
                return None
        body = j
    return name, seg_start + m.start(), body


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    ap.add_argument("--top", type=int, default=15)
    ap.add_argument("--by", choices=["lines", "complexity"], default="lines")
    ap.add_argument("--over", help="LINES,COMPLEXITY: list the functions at or above either limit")
    args = ap.parse_args()
    rows = []
    for layer in LAYERS:
        for dirpath, _, files in os.walk(os.path.join(ROOT, layer)):
            for f in sorted(files):
                if f.endswith(".cpp"):
                    path = os.path.join(dirpath, f)
                    rel = os.path.relpath(path, ROOT)
                    for name, line, length, cc in functions(path):
                        rows.append((length, cc, f"{rel}:{line}", name))
    key = (lambda r: (r[0], r[1])) if args.by == "lines" else (lambda r: (r[1], r[0]))
    rows.sort(key=key, reverse=True)
    if args.over:
        max_lines, max_cc = (int(x) for x in args.over.split(","))
        rows = [r for r in rows if r[0] >= max_lines or r[1] >= max_cc]
    else:
        rows = rows[:args.top]
    print(f"{'lines':>5} {'cc':>4}  function")
    for length, cc, where, name in rows:
        print(f"{length:>5} {cc:>4}  {name} ({where})")
    return 1 if args.over and rows else 0


if __name__ == "__main__":
    sys.exit(main())
