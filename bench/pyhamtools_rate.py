#!/usr/bin/python3
"""The reference of lookup_bench: pyhamtools' Callinfo.get_all over a file of calls, one Python process.

Usage: pyhamtools_rate.py CTY_DAT CALLS_FILE WORK_FOLDER

pyhamtools reads the country file in the property-list form that country-files.com publishes beside
cty.dat. It is made here from the same cty.dat (an entry per prefix and per exact call, each with its
entity's values and its own overrides), so that both programs answer from the same data. Prints the
calls per second of get_all alone (the file is loaded before the clock starts)."""
import json
import os
import plistlib
import re
import sys
import time


def entries(cty_text):
    """The prefixes and exact calls of cty.dat with their values, as (text, exact, values)."""
    header = None
    aliases = ""
    for line in cty_text.splitlines():
        if not line.strip():
            continue
        if not line[0].isspace():
            f = [x.strip() for x in line.split(":")]
            header = {"Country": f[0], "CQZone": int(f[1]), "ITUZone": int(f[2]), "Continent": f[3],
                      "Latitude": float(f[4]), "Longitude": float(f[5]), "GMTOffset": float(f[6]),
                      "Prefix": f[7].lstrip("*")}
            aliases = ""
            continue
        aliases += line.strip()
        if not aliases.endswith(";"):
            continue
        for token in aliases[:-1].split(","):
            token = token.strip()
            m = re.match(r"(=?)([A-Za-z0-9/]+)(.*)", token)
            values = dict(header)
            rest = m.group(3)
            for open_, close, key, kind in (("(", ")", "CQZone", int), ("[", "]", "ITUZone", int),
                                            ("{", "}", "Continent", str), ("~", "~", "GMTOffset", float)):
                o = re.search(re.escape(open_) + r"([^" + re.escape(close) + r"]*)" + re.escape(close), rest)
                if o:
                    values[key] = kind(o.group(1))
            o = re.search(r"<([^/]*)/([^>]*)>", rest)
            if o:
                values["Latitude"], values["Longitude"] = float(o.group(1)), float(o.group(2))
            yield m.group(2).upper(), m.group(1) == "=", values


def main():
    cty, calls_file, work = sys.argv[1:4]
    with open(cty, encoding="latin-1") as f:
        cty_text = f.read()
    plist = {}
    names = set()
    for text, exact, values in entries(cty_text):
        values["ExactCallsign"] = exact
        names.add(values["Country"])
        plist.setdefault(text, values)
    os.makedirs(work, exist_ok=True)
    plist_path = os.path.join(work, "cty.plist")
    with open(plist_path, "wb") as f:
        plistlib.dump(plist, f)
    # pyhamtools takes the ADIF numbers of the entities from countryfilemapping.json, the one in the
    # working folder first; an entity it does not know gets 0 (the number plays no part in the speed).
    import pyhamtools
    with open(os.path.join(os.path.dirname(pyhamtools.__file__), "countryfilemapping.json")) as f:
        mapping = json.load(f)
    for name in names:
        mapping.setdefault(name, 0)
    with open(os.path.join(work, "countryfilemapping.json"), "w") as f:
        json.dump(mapping, f)
    os.chdir(work)
    from pyhamtools import Callinfo, LookupLib
    info = Callinfo(LookupLib(lookuptype="countryfile", filename=plist_path))
    with open(calls_file) as f:
        calls = [line.strip() for line in f]
    found = 0
    start = time.perf_counter()
    for call in calls:
        try:
            info.get_all(call)
            found += 1
        except (KeyError, ValueError):
            pass
    seconds = time.perf_counter() - start
    print(f"{len(calls) / seconds:.0f} calls/s ({len(calls)} calls, {found} found, {seconds:.3f} s)")


if __name__ == "__main__":
    main()
