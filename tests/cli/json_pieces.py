#!/usr/bin/python3
"""Reads rizuvor-cli --json output on standard input, each line parsed on
its own as strict JSON (no NaN, no duplicate keys), and prints a line per
file, tab-separated: the path (as JSON gives it), format, replaced,
would_replace, bytes_removed, the sizes of the removed pieces added up less
those of the pieces the copy gains (offset -1), and
the pieces as kind:code:size:removed joined by spaces. Exit status 1 at the
first line that is not one JSON object of the expected shape.

Run with Debian's /usr/bin/python3.
"""
import json
import sys

FIELDS = {"path": str, "format": str, "replaced": bool, "would_replace": bool, "bytes_removed": int,
          "pieces": list}
PIECE_FIELDS = {"kind": str, "code": int, "name": str, "offset": int, "size": int, "removed": bool}


def no_duplicates(pairs):
    keys = [k for k, _ in pairs]
    if len(keys) != len(set(keys)):
        raise ValueError("duplicate key")
    return dict(pairs)


def refuse_constant(name):
    raise ValueError("not JSON: " + name)


def check(obj, fields):
    for key, kind in fields.items():
        if not isinstance(obj.get(key), kind):
            raise ValueError("field %s missing or not %s" % (key, kind.__name__))


for number, line in enumerate(sys.stdin.buffer, 1):
    try:
        text = line.decode("utf-8", errors="strict")
        obj = json.loads(text, object_pairs_hook=no_duplicates, parse_constant=refuse_constant)
        check(obj, FIELDS)
        for piece in obj["pieces"]:
            check(piece, PIECE_FIELDS)
            if not (piece["detail"] is None or isinstance(piece["detail"], str)):
                raise ValueError("detail neither null nor text")
    except (ValueError, UnicodeDecodeError) as error:
        print("line %d: %s: %r" % (number, error, line[:200]), file=sys.stderr)
        sys.exit(1)
    removed = sum(p["size"] for p in obj["pieces"] if p["removed"]) - \
        sum(p["size"] for p in obj["pieces"] if p["offset"] < 0)
    pieces = " ".join("%s:%d:%d:%d" % (p["kind"], p["code"], p["size"], p["removed"]) for p in obj["pieces"])
    print("\t".join([json.dumps(obj["path"], ensure_ascii=True), obj["format"], str(int(obj["replaced"])),
                     str(int(obj["would_replace"])), str(obj["bytes_removed"]), str(removed), pieces]))
