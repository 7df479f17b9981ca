"""Writes the alarms' default sound, Sound/alarm.wav: two short rising beeps, 16-bit mono PCM
at 22,050 Hz, faded in and out so they do not click."""
import math
import os
import struct
import sys

RATE = 22050


def tone(frequency, seconds, volume=0.45):
    count = int(RATE * seconds)
    fade = int(RATE * 0.01)
    samples = []
    for i in range(count):
        gain = min(1.0, i / fade, (count - i) / fade)
        samples.append(volume * gain * math.sin(2 * math.pi * frequency * i / RATE))
    return samples


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def main():
    path = sys.argv[1]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    samples = tone(880, 0.15) + silence(0.08) + tone(1175, 0.22)
    data = b''.join(struct.pack('<h', int(round(s * 32767))) for s in samples)
    header = b'RIFF' + struct.pack('<I', 36 + len(data)) + b'WAVE'
    header += b'fmt ' + struct.pack('<IHHIIHH', 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b'data' + struct.pack('<I', len(data))
    with open(path, 'wb') as out:
        out.write(header + data)


if __name__ == '__main__':
    main()
