#!/usr/bin/env python3
"""Writes src/forms/CaseFoldingRuns.inc, the simple case folding of Unicode as runs.

    tools/case_folding/make_runs.py > src/forms/CaseFoldingRuns.inc

Simple folding maps one character to one character (statuses C and S of the Unicode
character database's CaseFolding.txt), which is what a name compared a character at a time
needs. Python's unicodedata holds the database but offers only full folding
(str.casefold, which may give several characters, as "ss" for the sharp s); where it does,
the single-character lower case is the simple fold (U+1E9E to U+00DF, U+1F88 to U+1F80),
and a character with neither folds to itself (U+0130).

A run is (first, last, delta, stride): every stride-th character from first to last folds to
itself plus delta. Stride 2 covers the blocks where capitals and small letters alternate.
"""
import sys
import unicodedata


def simple_fold(code):
    text = chr(code)
    for candidate in (text.casefold(), text.lower()):
        if len(candidate) == 1:
            return ord(candidate)
    return code


def folds():
    for code in range(0x110000):
        if 0xD800 <= code <= 0xDFFF:
            continue
        folded = simple_fold(code)
        if folded != code:
            # A 16-bit wchar_t (Windows) holds only the Basic Multilingual Plane: no fold may
            # cross out of it or into it.
            assert (code > 0xFFFF) == (folded > 0xFFFF), hex(code)
            yield code, folded - code


def runs(pairs):
    i = 0
    while i < len(pairs):
        code, delta = pairs[i]
        ends = {}
        for stride in (1, 2):
            j = i
            while (j + 1 < len(pairs) and pairs[j + 1][0] == pairs[j][0] + stride
                   and pairs[j + 1][1] == delta):
                j += 1
            ends[stride] = j
        stride = 2 if ends[2] > ends[1] else 1
        j = ends[stride]
        yield code, pairs[j][0], delta, stride
        i = j + 1


def main():
    out = sys.stdout
    out.write("// Written by tools/case_folding/make_runs.py from Unicode %s; do not edit.\n"
              % unicodedata.unidata_version)
    out.write("// {first, last, delta, stride}: every stride-th character from first to last"
              " folds to itself plus delta.\n")
    for first, last, delta, stride in runs(list(folds())):
        out.write("{0x%04X, 0x%04X, %d, %d},\n" % (first, last, delta, stride))


if __name__ == "__main__":
    main()
