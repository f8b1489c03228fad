#!/usr/bin/env python3
"""Doxygen input filter: the headers' plain // comments become documentation.

A comment block directly above a declaration documents it, a comment at the
end of a declaration's line documents that line, and the first block of a
file describes the file (one line is added there, before it). Other comments (before a blank line, inside a
function body) stay plain. Characters that Doxygen would read as commands or
markup are escaped outside `code` spans.
"""
import re
import sys

LEAVE = re.compile(r"^\s*(#(?!define)|#define \w+_H$|}|public:|protected:|private:|namespace\b|extern \"C\" \{|$)")


def escape(text):
    parts = text.split("`")
    for i in range(0, len(parts), 2):  # outside code spans
        part = parts[i].replace("\\", "\\\\")
        for c in "<>#@%&$":
            part = part.replace(c, "\\" + c)
        parts[i] = part
    return "`".join(parts)


def comment_text(line):
    return line.split("//", 1)[1][1:] if "// " in line else line.split("//", 1)[1]


def code_of(line):
    """The line without a trailing comment."""
    return re.sub(r"\s*//.*$", "", line).rstrip()


def declaration_run(lines, start):
    """The number of declaration lines from `start` up to a blank line, a
    comment or the end of a scope; 0 when one of them opens or closes a
    scope (then the comment documents one thing)."""
    end = start
    conditional = re.compile(r"^\s*#(if|else|elif|endif)")
    while end < len(lines) and lines[end].strip() and (conditional.match(lines[end]) or (
            not LEAVE.match(lines[end]) and not lines[end].strip().startswith("//"))):
        if "{" in lines[end] or "}" in lines[end]:
            return 0
        end += 1
    return end - start


def main(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    out = []
    depth = 0  # braces of function bodies and initialisers, not of scopes
    scopes = []
    described_file = False
    i = 0
    while i < len(lines):
        line = lines[i]
        stripped = line.strip()
        if stripped.startswith("//"):
            block = []
            while i < len(lines) and lines[i].strip().startswith("//"):
                block.append(lines[i])
                i += 1
            # A declaration inside #if documents as one outside it.
            after = i
            while after < len(lines) and re.match(r"^\s*#(if|else|elif)", lines[after]):
                after += 1
            following = lines[after] if after < len(lines) else ""
            indent = block[0][: len(block[0]) - len(block[0].lstrip())]
            texts = [escape(comment_text(b.strip())) for b in block]
            if not described_file and len(out) == 0:
                described_file = True
                out.append("/// @file")
                out.extend("/// " + t for t in texts)
                continue
            if depth == 0 and not LEAVE.match(following):
                documented = [indent + "/// " + t for t in texts]
                run = declaration_run(lines, i)
                if run > 1:
                    # One comment over several declarations documents each.
                    brief = " ".join(texts)
                    ends = [k for k in range(i, i + run) if code_of(lines[k]).endswith(";")]
                    for k in ends[1:]:
                        own = re.search(r"//\s*(.*)$", lines[k])
                        if "~" in lines[k] or "= delete" in lines[k] or (
                                own and not own.group(1).startswith("NOLINT")):
                            continue
                        lines[k] = code_of(lines[k]) + "  ///< " + brief
                out.extend(documented)
            else:
                out.extend(block)
            continue
        # A declaration's trailing comment documents it.
        m = re.match(r"^(\s*[^/\s].*?[;,{])\s+// (.*)$", line)
        if m and depth == 0 and not stripped.startswith("}") and not m.group(2).startswith("NOLINT"):
            line = m.group(1) + "  ///< " + escape(m.group(2))
        out.append(line)
        # Track braces: a scope (namespace, class, struct, enum, extern "C")
        # keeps comments as documentation; a body does not.
        code = re.sub(r"//.*$", "", re.sub(r'"(\\.|[^"\\])*"', '""', lines[i]))
        for c in code:
            if c == "{":
                is_scope = bool(re.search(r'\b(namespace|class|struct|union|enum)\b|extern ""', code)) \
                    and depth == 0
                scopes.append(is_scope)
                if not is_scope:
                    depth += 1
            elif c == "}" and scopes:
                if not scopes.pop():
                    depth -= 1
        i += 1
    sys.stdout.write("\n".join(out))


if __name__ == "__main__":
    main(sys.argv[1])
