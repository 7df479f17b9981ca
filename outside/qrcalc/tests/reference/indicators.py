#!/usr/bin/env python3
"""Reference values of the shipped indicators, computed with numpy from their definitions.

Reads the fixture's bars and writes one row per line and column of every indicator and series:
    series,indicator,line,column,v0;v1;...
with an empty field for an empty value. Empty values are NaN here: arithmetic with an empty
operand, division by zero and results that are not finite are empty; comparisons and logic
give 1 or 0, or empty with an empty operand; a window is empty while it holds an empty value
or reaches before the first bar; recursions start at the first value and keep their state
over empty inputs.

    indicators.py fixture.csv expected.csv
"""
import csv
import sys

import numpy as np

NAN = np.nan


def clean(x):
    x = np.array(x, dtype=float)
    x[~np.isfinite(x)] = NAN
    return x


def div(a, b):
    a = np.asarray(a, dtype=float)
    b = np.broadcast_to(np.asarray(b, dtype=float), a.shape)
    out = np.full(a.shape, NAN)
    ok = (b != 0) & ~np.isnan(b) & ~np.isnan(a)
    out[ok] = a[ok] / b[ok]
    return clean(out)


def compare(a, b, op):
    a = np.asarray(a, dtype=float)
    b = np.broadcast_to(np.asarray(b, dtype=float), a.shape)
    out = op(a, b).astype(float)
    out[np.isnan(a) | np.isnan(b)] = NAN
    return out


def logic_and(a, b):
    out = ((a != 0) & (b != 0)).astype(float)
    out[np.isnan(a) | np.isnan(b)] = NAN
    return out


def if_(c, a, b):
    a = np.broadcast_to(np.asarray(a, dtype=float), c.shape)
    b = np.broadcast_to(np.asarray(b, dtype=float), c.shape)
    out = np.where(c != 0, a, b).astype(float)
    out[np.isnan(c)] = NAN
    return out


def windows(x, n):
    """Rows of the n values ending at each bar, or None where the window is not whole."""
    x = np.asarray(x, dtype=float)
    for i in range(len(x)):
        if i - n + 1 < 0:
            yield i, None
            continue
        w = x[i - n + 1:i + 1]
        yield i, None if np.isnan(w).any() else w


def windowed(x, n, f):
    out = np.full(len(x), NAN)
    for i, w in windows(x, n):
        if w is not None:
            out[i] = f(w)
    return clean(out)


def MA(x, n):
    return windowed(x, n, np.mean)


def SUM(x, n):
    return windowed(x, n, np.sum)


def STD(x, n):
    if n < 2:
        return np.full(len(x), NAN)
    return windowed(x, n, lambda w: np.std(w, ddof=1))


def HHV(x, n):
    return windowed(x, n, np.max)


def LLV(x, n):
    return windowed(x, n, np.min)


def WMA(x, n):
    weights = np.arange(1, n + 1, dtype=float)  # the newest bar weighs n
    return windowed(x, n, lambda w: np.dot(w, weights) / weights.sum())


def REF(x, n):
    out = np.full(len(x), NAN)
    out[n:] = np.asarray(x, dtype=float)[:-n] if n > 0 else x
    return out


def recursion(x, step):
    out = np.full(len(x), NAN)
    state = NAN
    for i, v in enumerate(x):
        if np.isnan(v):
            continue
        state = v if np.isnan(state) else step(v, state)
        if not np.isfinite(state):
            state = NAN
        out[i] = state
    return out


def EMA(x, n):
    alpha = 2.0 / (n + 1)
    return recursion(x, lambda v, y: alpha * v + (1 - alpha) * y)


def SMA(x, n, m):
    return recursion(x, lambda v, y: (m * v + (n - m) * y) / n)


def MAX(a, b):
    return np.maximum(a, b)  # NaN propagates


def indicators(O, H, L, C, V, A):
    lines = {}
    lines["K"] = [[H, O, L, C]]
    lines["BAR"] = [[H, O, L, C]]
    lines["CLOSE"] = [[C]]
    lines["MA"] = [[MA(C, n)] for n in (5, 10, 20, 60)]
    bbi = (MA(C, 3) + MA(C, 6) + MA(C, 12) + MA(C, 24)) / 4
    lines["BBI"] = [[bbi]]
    boll = MA(C, 20)
    lines["BOLL"] = [[boll], [boll + 2 * STD(C, 20)], [boll - 2 * STD(C, 20)]]
    lines["BBIBOLL"] = [[bbi], [bbi + 6 * STD(bbi, 11)], [bbi - 6 * STD(bbi, 11)]]
    mid = (3 * C + L + O + H) / 6
    dkx = WMA(mid, 20)
    lines["DKX"] = [[dkx], [MA(dkx, 10)]]
    lines["VOL"] = [[V], [MA(V, 5)], [MA(V, 10)]]
    lines["AMOUNT"] = [[A], [MA(A, 5)], [MA(A, 10)]]
    dif = EMA(C, 12) - EMA(C, 26)
    dea = EMA(dif, 9)
    lines["MACD"] = [[dif], [dea], [2 * (dif - dea)]]
    rsv = div(C - LLV(L, 9), HHV(H, 9) - LLV(L, 9)) * 100
    k = SMA(rsv, 3, 1)
    d = SMA(k, 3, 1)
    lines["KDJ"] = [[k], [d], [3 * k - 2 * d]]
    lc = REF(C, 1)
    lines["RSI"] = [[div(SMA(MAX(C - lc, 0), n, 1), SMA(np.abs(C - lc), n, 1)) * 100] for n in (6, 12, 24)]
    lines["WR"] = [[div(100 * (HHV(H, n) - C), HHV(H, n) - LLV(L, n))] for n in (10, 6)]
    d = MA(C, 10) - MA(C, 50)
    lines["DMA"] = [[d], [MA(d, 10)]]

    n, m = 14, 6
    tr = SUM(MAX(MAX(H - L, np.abs(H - REF(C, 1))), np.abs(L - REF(C, 1))), n)
    hd = H - REF(H, 1)
    ld = REF(L, 1) - L
    dmp = SUM(if_(logic_and(compare(hd, 0, np.greater), compare(hd, ld, np.greater)), hd, 0), n)
    dmm = SUM(if_(logic_and(compare(ld, 0, np.greater), compare(ld, hd, np.greater)), ld, 0), n)
    pdi = div(dmp * 100, tr)
    mdi = div(dmm * 100, tr)
    adx = MA(div(np.abs(mdi - pdi), mdi + pdi) * 100, m)
    lines["DMI"] = [[pdi], [mdi], [adx], [(adx + REF(adx, m)) / 2]]

    aa = np.abs(H - lc)
    bb = np.abs(L - lc)
    cc = np.abs(H - REF(L, 1))
    dd = np.abs(lc - REF(O, 1))
    gt = lambda a, b: compare(a, b, np.greater)
    r = if_(logic_and(gt(aa, bb), gt(aa, cc)), aa + bb / 2 + dd / 4,
            if_(logic_and(gt(bb, cc), gt(bb, aa)), bb + aa / 2 + dd / 4, cc + dd / 4))
    x = C - lc + (C - O) / 2 + lc - REF(O, 1)
    si = clean(div(16 * x, r) * MAX(aa, bb))
    asi = SUM(si, 26)
    lines["ASI"] = [[asi], [MA(asi, 10)]]
    return lines


def main():
    source, target = sys.argv[1], sys.argv[2]
    series = {}
    with open(source, newline="") as f:
        for row in csv.DictReader(f):
            series.setdefault(row["series"], []).append(row)
    with open(target, "w", newline="") as f:
        out = csv.writer(f)
        for name, rows in series.items():
            column = lambda key: clean([float(r[key]) for r in rows])
            lines = indicators(column("open"), column("high"), column("low"), column("close"), column("volume"),
                               column("amount"))
            for indicator, values in lines.items():
                for line, columns in enumerate(values):
                    for k, v in enumerate(columns):
                        v = clean(np.broadcast_to(v, (len(rows),)))
                        out.writerow([name, indicator, line, k, ";".join("" if np.isnan(e) else repr(float(e)) for e in v)])
    return 0


if __name__ == "__main__":
    sys.exit(main())
