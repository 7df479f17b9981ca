"""Writes the information simulator's download/big.bin: 3 MB of bytes from a fixed seed."""
import os
import random
import sys

path = sys.argv[1]
os.makedirs(os.path.dirname(path), exist_ok=True)
generator = random.Random(7)
with open(path + ".part", "wb") as out:
    out.write(generator.randbytes(3 * 1000 * 1000))
os.replace(path + ".part", path)
