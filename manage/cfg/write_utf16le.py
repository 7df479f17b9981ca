#!/usr/bin/env python3
"""Writes a UTF-8 text file as UTF-16LE without a byte-order mark, each line ending in CR LF.

python3 write_utf16le.py SOURCE TARGET
"""
import sys


def main(source, target):
    with open(source, encoding='utf-8') as text:
        lines = text.read().splitlines()
    with open(target, 'wb') as out:
        out.write(''.join(line + '\r\n' for line in lines).encode('utf-16-le'))


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
