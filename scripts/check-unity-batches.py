#!/usr/bin/env python3
"""Checks that the libraries' batched files (cmake/unitybuild.cmake) cannot change one another.

A batch is one translation unit, so what one of its files declares for itself alone (in an
unnamed namespace, static, a macro, a using-directive, a function no header declares) is seen
by the files after it, and a header one file includes is seen by all. Where such a name meets a
name of another file of the batch, a call could quietly pick another function than the file's
own, or the batch fails to compile. This names every such file, to be listed in ZV_UNITY_ALONE
(compiled on its own). It reads the text only: it may name a file that needs no care, never
miss one whose name it can see.
Usage: scripts/check-unity-batches.py SOURCE_ROOT BUILD_DIR
"""
import json
import os
import re
import sys

root, build = (os.path.realpath(p) for p in sys.argv[1:3])


def strip(src):
    src = re.sub(r'R"(\w*)\((.*?)\)\1"', '""', src, flags=re.S)
    src = re.sub(r'"(\\.|[^"\\\n])*"', '""', src)
    src = re.sub(r"(?<![0-9A-Fa-f])'(\\.|[^'\\\n])*'", "''", src)
    src = re.sub(r"//[^\n]*", "", src)
    return re.sub(r"/\*.*?\*/", "", src, flags=re.S)


raws, texts = {}, {}


def raw(path):
    if path not in raws:
        with open(path, encoding="utf-8", errors="replace") as f:
            raws[path] = f.read()
    return raws[path]


def text(path):
    if path not in texts:
        texts[path] = strip(raw(path))
    return texts[path]


def tokens(path):
    return set(re.findall(r"[A-Za-z_]\w*", text(path)))


# The project's headers a file includes, directly or through others.
closures = {}


def headers(path):
    if path in closures:
        return closures[path]
    closures[path] = set()
    found = set()
    for name in re.findall(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', raw(path), re.M):
        for base in (os.path.dirname(path), root):
            candidate = os.path.normpath(os.path.join(base, name))
            if candidate.startswith(root + os.sep) and os.path.isfile(candidate):
                found.add(candidate)
                found |= headers(candidate)
                break
    closures[path] = found
    return found


NOT_NAMES = set("if for while switch return sizeof decltype alignof static_assert operator const "
                "constexpr static inline noexcept override final".split())


def own_names(path):
    """The names a file declares for itself, and whether it leaks a using-directive."""
    src = text(path)
    names = {m.group(1) for m in re.finditer(r"^\s*#\s*define\s+(\w+)", src, re.M)}
    body = re.sub(r"^\s*#[^\n]*", "", src, flags=re.M)
    stack, start, leaks = [], 0, False
    declared_in_headers = set()
    for header in headers(path):
        declared_in_headers |= tokens(header)
    for m in re.finditer(r"namespace\s*(\w+(?:::\w+)*)?\s*\{|\{|\}|;", body):
        token = m.group(0)
        if token.startswith("namespace"):
            stack.append("named" if m.group(1) else "unnamed")
        elif token == "}":
            if stack:
                stack.pop()
        else:
            if all(kind in ("named", "unnamed") for kind in stack):
                decl = body[start:m.start()].strip()
                if re.search(r"\busing\s+namespace\b", decl):
                    leaks = True
                head = re.split(r"[=({]", decl, maxsplit=1)[0]
                local = "unnamed" in stack or re.search(r"(^|\s)static\s", " " + decl)
                if decl and (local or "::" not in head):
                    kind = re.search(r"\b(?:struct|class|enum(?:\s+class)?|union)\s+(\w+)", decl)
                    alias = re.match(r"using\s+(\w+)\s*=", decl)
                    ids = [x for x in re.findall(r"[A-Za-z_]\w*", head) if x not in NOT_NAMES]
                    name = kind.group(1) if kind and "(" not in head[: kind.start()] else \
                        alias.group(1) if alias else ids[-1] if ids else None
                    # A name no header of the file declares is the file's alone.
                    if name and (local or name not in declared_in_headers):
                        names.add(name)
            if token == "{":
                stack.append("other")
        start = m.end()
    return names, leaks


with open(os.path.join(build, "compile_commands.json")) as f:
    batches = sorted({c["file"] for c in json.load(f) if "/Unity/unity_" in c["file"]})
faults = {}
for batch in batches:
    with open(batch) as f:
        files = [os.path.realpath(p) for p in re.findall(r'#include\s+"([^"]+)"', f.read())]
    for path in files:
        names, leaks = own_names(path)
        if leaks:
            faults.setdefault(path, "a using-directive reaches the files after it")
            continue
        for other in files:
            if other == path:
                continue
            met = names & tokens(other)
            if not met:
                for header in headers(other) - headers(path):
                    met = names & tokens(header)
                    if met:
                        other = header
                        break
            if met:
                faults.setdefault(path, f"{', '.join(sorted(met)[:3])} also in {os.path.relpath(other, root)}")
                break
for path, why in sorted(faults.items()):
    print(f"{os.path.relpath(path, root)}: {why}")
if faults:
    print("These files' own names meet another file of their batch: add them to ZV_UNITY_ALONE in "
          "cmake/unitybuild.cmake.", file=sys.stderr)
sys.exit(1 if faults else 0)
