#!/usr/bin/env python3
"""Write Kestrava's prefix database (data/country.txt) from AD1C's cty.dat.

Usage:
    python3 tools/country/make_country_txt.py CTY_DAT [-o data/country.txt]
                                              [--notice data/NOTICE-cty.txt]
                                              [--skip-non-dxcc]

Each record is one fixed-column line ended by CR LF (columns counted from 1):

     1-6   lead        " 0000 ", the same lead the add-prefix dialog writes
     7-23  prefix      left-aligned, upper case, blank-padded to 17
    24     blank
    25-30  DXCC        the entity's primary prefix, upper case, padded to 6
    31     blank
    32-33  CQ zone     two digits "01".."40"
    34-35  two blanks
    36-    country     the entity name from cty.dat, no trailing blank

See tools/country/README.md for the choices made.
"""

import argparse
import re
import sys

LEAD = " 0000 "
PREFIX_WIDTH = 17
DXCC_WIDTH = 6

# Markers that may follow a prefix or call in a cty.dat alias list.
OVERRIDE_RE = re.compile(r"\((\d+)\)|\[(\d+)\]|<[^>]*>|\{[^}]*\}|~[^~]*~")
VERSION_RE = re.compile(r"^=VER(\d{8})")


class Entity:
    def __init__(self, name, cq, primary, non_dxcc, line_no):
        self.name = name
        self.cq = cq
        self.primary = primary
        self.non_dxcc = non_dxcc
        self.line_no = line_no
        self.aliases = []  # raw alias tokens, file order


def parse_cty(text):
    """Return (entities, version) read from the text of a cty.dat file."""
    entities = []
    version = None
    current = None
    pending = ""
    for line_no, raw in enumerate(text.splitlines(), start=1):
        if not raw.strip():
            continue
        if current is None or not raw[:1].isspace():
            if current is not None:
                raise ValueError(f"line {line_no}: entity header before the "
                                 f"alias list of '{current.name}' ended")
            fields = [f.strip() for f in raw.split(":")]
            if len(fields) < 9:
                raise ValueError(f"line {line_no}: not an entity header: {raw!r}")
            name, cq, primary = fields[0], fields[1], fields[7]
            if not cq.isdigit():
                raise ValueError(f"line {line_no}: CQ zone '{cq}' is not a number")
            non_dxcc = primary.startswith("*")
            current = Entity(name, int(cq), primary.lstrip("*"), non_dxcc, line_no)
            continue
        pending += raw.strip()
        if pending.endswith(";"):
            for token in pending[:-1].split(","):
                token = token.strip()
                if token:
                    current.aliases.append(token)
                    m = VERSION_RE.match(token)
                    if m:
                        version = m.group(1)
            entities.append(current)
            current = None
            pending = ""
    if current is not None:
        raise ValueError(f"alias list of '{current.name}' has no closing ';'")
    return entities, version


def split_alias(token, default_cq):
    """Return (is_exact_call, prefix text, CQ zone) of one alias token."""
    exact = token.startswith("=")
    body = token.lstrip("=")
    cq = default_cq
    for m in OVERRIDE_RE.finditer(body):
        if m.group(1) is not None:
            cq = int(m.group(1))
    return exact, OVERRIDE_RE.sub("", body).strip().upper(), cq


def record(prefix, dxcc, cq, name):
    if not 1 <= cq <= 40:
        raise ValueError(f"CQ zone {cq} of {prefix} is outside 1..40")
    return f"{LEAD}{prefix:<{PREFIX_WIDTH}} {dxcc:<{DXCC_WIDTH}} {cq:02d}  {name}"


def build_records(entities, skip_non_dxcc=False, warn=None):
    lines = []
    for ent in entities:
        if ent.non_dxcc and skip_non_dxcc:
            continue
        dxcc = ("*" if ent.non_dxcc else "") + ent.primary.upper()
        if len(dxcc) > DXCC_WIDTH:
            if warn:
                warn(f"{ent.name}: DXCC designation {dxcc} cut to {dxcc[:DXCC_WIDTH]}")
            dxcc = dxcc[:DXCC_WIDTH]
        name = ent.name.encode("ascii", "replace").decode("ascii")
        primary = ent.primary.upper()

        seen = set()
        body = []
        first = None
        for token in ent.aliases:
            exact, prefix, cq = split_alias(token, ent.cq)
            if exact or not prefix or (prefix, cq) in seen:
                continue
            if len(prefix) > PREFIX_WIDTH:
                raise ValueError(f"{ent.name}: prefix {prefix} longer than {PREFIX_WIDTH}")
            seen.add((prefix, cq))
            line = record(prefix, dxcc, cq, name)
            if prefix == primary and first is None:
                first = line
            else:
                body.append(line)
        # The primary prefix leads the entity when it is one of its prefixes.
        # An entity known only by exact calls (Conway Reef, Bouvet, ...) gets
        # one line with its primary prefix, so that it can be found by name.
        # A primary prefix that is not in the prefix list is not added
        # otherwise: it may belong to another entity (CE9 is Antarctica's
        # designation but South Shetland's prefix).
        if first is not None:
            lines.append(first)
        elif not body:
            lines.append(record(primary, dxcc, ent.cq, name))
        lines.extend(body)
    return lines


NOTICE_TEMPLATE = """\
Country data (cty.dat and country.txt)

cty.dat is the country file by Jim Reisert AD1C
(https://www.country-files.com), version {version}, as distributed in Debian's
hamradio-files package; Kestrava ships it unchanged and reads the entities,
zones, continents and positions from it. The prefixes, DXCC entities, CQ zones
and country names in country.txt are taken from that same file.

Copyright (c) 1994- Jim Reisert AD1C

Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE.
"""


def main(argv=None):
    ap = argparse.ArgumentParser(description="Write country.txt from cty.dat")
    ap.add_argument("cty_dat", help="path of cty.dat, e.g. /usr/share/hamradio-files/cty.dat")
    ap.add_argument("-o", "--output", help="country.txt to write (default: standard output)")
    ap.add_argument("--notice", help="also write the licence notice to this file")
    ap.add_argument("--skip-non-dxcc", action="store_true",
                    help="leave out the entities cty.dat marks with '*' (WAE/CQ only)")
    args = ap.parse_args(argv)

    with open(args.cty_dat, "rb") as f:
        text = f.read().decode("latin-1")
    entities, version = parse_cty(text)

    def warn(msg):
        print(f"make_country_txt: {msg}", file=sys.stderr)

    lines = build_records(entities, args.skip_non_dxcc, warn)
    data = "".join(line + "\r\n" for line in lines).encode("ascii")

    if args.output:
        with open(args.output, "wb") as f:
            f.write(data)
    else:
        sys.stdout.buffer.write(data)

    if args.notice:
        with open(args.notice, "w", encoding="ascii", newline="\n") as f:
            f.write(NOTICE_TEMPLATE.format(version=version or "unknown"))

    warn(f"{len(entities)} entities, {len(lines)} records, cty.dat version {version or 'unknown'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
