#!/usr/bin/env python3
"""Checks that the Java API documentation reads in short pieces.

Each Javadoc comment of java/src (every *.java, package-info.java included) is
split into the units a reader meets on the rendered page: the paragraphs of its
description (split at <p>, headings and <div>; a blank line does not end a
paragraph on the page, and neither does a list or a table inside it: the text
before and after one is one paragraph, and a code example (<pre>) counts with
the paragraph that holds it), each list item (<li>), each table cell (<td>,
<th>), each definition (<dt>, <dd>), and the text of each block tag (@param,
@return, @throws, ...), itself split the same way where it holds a list. Tags
are stripped and entities count as one character, so a unit's length is what
the page shows.

The HTML pages of the documentation (every *.html in a doc-files folder, which
javadoc copies beside its package's pages, processing their {@link} tags) are
split the same way: the body of a page reads as one comment's description, so
its paragraphs, list items and table cells are units by the same measure.

Reported:
  - every unit over LIMIT characters (file, line, declaration or, in a page,
    the heading it stands under, length);
  - with --first-sentences, every documented method or class whose description
    has no first sentence, or whose first sentence is over FIRST_LIMIT
    characters (too long to say what the member does).

  check_javadoc_paragraphs.py [--first-sentences] [--limit N] [SOURCE_FOLDER]

Exits 1 when a unit is over the limit (or, with --first-sentences, a first
sentence is missing or too long), 0 otherwise. The folder defaults to java/src
beside this script's folder.
"""
import argparse
import html
import os
import re
import sys

LIMIT = 1000
FIRST_LIMIT = 250

COMMENT = re.compile(r"/\*\*(.*?)\*/", re.DOTALL)
# Where a rendered paragraph ends and the next starts.
BLOCK = re.compile(r"<(?:p|/p|h[1-6]|/h[1-6]|blockquote|/blockquote|div|/div|br)\b[^>]*>", re.IGNORECASE)
# Where an item of a list or table ends and the next starts.
ITEM = re.compile(r"<(?:li|/li|dt|/dt|dd|/dd|td|/td|th|/th|tr|/tr)\b[^>]*>", re.IGNORECASE)
# Inside a list or table, an item or a paragraph of an item.
ITEM_OR_BLOCK = re.compile(r"<(?:li|/li|dt|/dt|dd|/dd|td|/td|th|/th|tr|/tr|"
                           r"p|/p|h[1-6]|/h[1-6]|blockquote|/blockquote|div|/div|br)\b[^>]*>", re.IGNORECASE)
# The tags that open and close a list or table, whose items are units of their own.
NEST = re.compile(r"<(/?)(ul|ol|dl|table)\b[^>]*>", re.IGNORECASE)
TAG = re.compile(r"<[^>]+>")
BLOCK_TAG = re.compile(r"^@(\w+)", re.MULTILINE)
PRE = re.compile(r"<pre\b.*?</pre>", re.DOTALL | re.IGNORECASE)


def inline_tags(text):
    """Renders {@code x}, {@literal x}, {@link target label} and the like as the page shows them."""
    out, i = [], 0
    while i < len(text):
        if text.startswith("{@", i):
            depth, j = 0, i
            while j < len(text):
                if text[j] == "{":
                    depth += 1
                elif text[j] == "}":
                    depth -= 1
                    if depth == 0:
                        break
                j += 1
            body = text[i + 2:j]
            name, _, rest = body.partition(" ")
            rest = rest.strip()
            if name in ("link", "linkplain"):
                # The target runs to its first blank, or past the closing
                # parenthesis of a method's parameter list (which holds blanks).
                m = re.match(r"[^\s(]*(?:\([^)]*\))?", rest)
                target, label = m.group(0), rest[m.end():]
                rest = label.strip() or target.replace("#", ".")
            elif name == "docRoot":
                rest = ""
            out.append(inline_tags(rest))
            i = j + 1
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def rendered_length(text):
    text = inline_tags(text)
    text = TAG.sub("", text)
    text = html.unescape(text)
    return len(" ".join(text.split()))


def plain(text):
    return " ".join(html.unescape(TAG.sub("", inline_tags(text))).split())


def comment_lines(body):
    lines = []
    for line in body.split("\n"):
        lines.append(re.sub(r"^\s*\*( |$)?", "", line))
    return "\n".join(lines)


def declaration_after(source, end):
    """The name of what the comment documents: the method, class, field or package after it."""
    rest = source[end:end + 2000]
    rest = re.sub(r"^\s*(?:@\w+(?:\([^)]*\))?\s*)*", "", rest)
    head = rest.split("{")[0].split(";")[0]
    m = re.search(r"\b(?:class|interface|enum|record)\s+(\w+)", head)
    if m:
        return m.group(1)
    m = re.search(r"\bpackage\s+([\w.]+)", head)
    if m:
        return "package " + m.group(1)
    m = re.search(r"(\w+)\s*\(", head)
    if m:
        return m.group(1) + "()"
    m = re.search(r"(\w+)\s*(?:=|$)", head.strip())
    return m.group(1) if m else "?"


def lifted_lists(text):
    """The text with every outermost list or table blanked out (offsets kept), and the (start,
    end) of each list so blanked."""
    out, lists, depth, start = list(text), [], 0, 0
    for m in NEST.finditer(text):
        if m.group(1) == "":
            if depth == 0:
                start = m.start()
            depth += 1
        elif depth > 0:
            depth -= 1
            if depth == 0:
                lists.append((start, m.end()))
    if depth > 0:
        lists.append((start, len(text)))
    for a, b in lists:
        for i in range(a, b):
            if out[i] != "\n":
                out[i] = " "
    return "".join(out), lists


def split_units(section, offset, pieces, separator):
    """Adds the units of a section: its paragraphs (or items) between separators, then the items of
    each list or table it holds, found the same way at each depth."""
    flat, lists = lifted_lists(section)
    at = 0
    for m in list(separator.finditer(flat)) + [None]:
        end = m.start() if m else len(flat)
        n = rendered_length(flat[at:end])
        if n:
            pieces.append((offset + at, n))
        if m:
            at = m.end()
    for a, b in lists:
        inner = section[a:b]
        opening = NEST.match(inner)
        body_start = opening.end() if opening else 0
        closing = list(NEST.finditer(inner))
        body_end = closing[-1].start() if closing and closing[-1].group(1) == "/" else len(inner)
        split_units(inner[body_start:body_end], offset + a + body_start, pieces, ITEM_OR_BLOCK)


def units(text):
    """(offset, rendered length) of each unit of a comment's text, the block tags included. A code
    example (<pre> block) counts with the paragraph that holds it, as the page shows it there."""
    pieces = []
    starts = [m.start() for m in BLOCK_TAG.finditer(text)]
    sections = []
    bounds = [0] + starts + [len(text)]
    for a, b in zip(bounds, bounds[1:]):
        section = text[a:b]
        if a in starts:
            m = re.match(r"@(param|throws|exception)\s+\S+", section) or re.match(r"@\w+", section)
            sections.append((a + m.end(), section[m.end():]))
        else:
            sections.append((a, section))
    for offset, section in sections:
        split_units(section, offset, pieces, BLOCK)
    return pieces


def first_sentence(text):
    description = BLOCK_TAG.split(PRE.sub("<pre>", text), maxsplit=1)[0]
    description = BLOCK.split(description, maxsplit=1)[0]
    words = plain(description)
    if not words:
        return None
    m = re.match(r"(.+?[.!?:])(?=\s|$)", words)
    return m.group(1) if m else words


BODY = re.compile(r"<body\b[^>]*>(.*)</body>", re.DOTALL | re.IGNORECASE)
HEADING = re.compile(r"<h[1-6]\b[^>]*>(.*?)</h[1-6]>", re.DOTALL | re.IGNORECASE)
HTML_COMMENT = re.compile(r"<!--.*?-->", re.DOTALL)


def page_units(source):
    """(line, heading, rendered length) of each unit of a doc-files page: its body split as a
    comment's description is, each unit named by the heading it stands under."""
    # A comment shows nothing; blank it, keeping the offsets and lines.
    source = HTML_COMMENT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), source)
    body = BODY.search(source)
    if not body:
        return []
    start, text = body.start(1), body.group(1)
    pieces = []
    split_units(text, 0, pieces, BLOCK)
    headings = [(m.start(), plain(m.group(1))) for m in HEADING.finditer(text)]
    out = []
    for offset, n in pieces:
        under = [h for at, h in headings if at <= offset]
        out.append((source.count("\n", 0, start + offset) + 1, under[-1] if under else "?", n))
    return out


def check(folder, first_sentences, limit):
    long_units, long_firsts = [], []
    for root, _, files in sorted(os.walk(folder)):
        for name in sorted(files):
            if name.endswith(".html") and os.path.basename(root) == "doc-files":
                path = os.path.join(root, name)
                with open(path, encoding="utf-8") as f:
                    for line, heading, n in page_units(f.read()):
                        if n > limit:
                            long_units.append((n, os.path.relpath(path, folder), line, heading))
                continue
            if not name.endswith(".java"):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8") as f:
                source = f.read()
            for m in COMMENT.finditer(source):
                text = comment_lines(m.group(1))
                what = declaration_after(source, m.end())
                body_start = m.start(1)
                for offset, n in units(text):
                    if n > limit:
                        # The source line of the unit: count the comment's lines up to it.
                        line = source.count("\n", 0, body_start) + text.count("\n", 0, offset) + 1
                        long_units.append((n, os.path.relpath(path, folder), line, what))
                if first_sentences and not what.startswith("package"):
                    sentence = first_sentence(text)
                    if sentence is None or len(sentence) > FIRST_LIMIT:
                        line = source.count("\n", 0, body_start) + 1
                        long_firsts.append((len(sentence or ""), os.path.relpath(path, folder), line, what))
    return long_units, long_firsts


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("folder", nargs="?",
                        default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "java", "src"))
    parser.add_argument("--first-sentences", action="store_true",
                        help="also report missing or over-long first sentences")
    parser.add_argument("--limit", type=int, default=LIMIT)
    args = parser.parse_args()
    long_units, long_firsts = check(args.folder, args.first_sentences, args.limit)
    for n, path, line, what in sorted(long_units, reverse=True):
        print("%s:%d: %s: a paragraph, list item or tag text of %d characters (at most %d)"
              % (path, line, what, n, args.limit))
    for n, path, line, what in sorted(long_firsts, reverse=True):
        print("%s:%d: %s: %s" % (path, line, what, "no first sentence" if n == 0 else
                                 "a first sentence of %d characters (at most %d)" % (n, FIRST_LIMIT)))
    print("%d units over %d characters%s" % (len(long_units), args.limit,
          ", %d first sentences missing or over %d" % (len(long_firsts), FIRST_LIMIT) if args.first_sentences else ""))
    return 1 if long_units or long_firsts else 0


if __name__ == "__main__":
    sys.exit(main())
