#!/usr/bin/env python3
"""Writes decimal_cases.inc: decimal operations and their results, worked out with Python's decimal module.

The table is an independent check of the C++ decimal: Python's arbitrary-precision arithmetic gives the exact result,
and the rules below (the ones docs/decimal.md states) fit it into 112 bits and at most 30 places. Run it again after
changing the rules or the cases:  python3 tests/runtime/value/make_decimal_cases.py
"""

import os
import random
import struct
from decimal import ROUND_DOWN, ROUND_HALF_UP, Context, Decimal, localcontext

LIMIT = 2**112  # magnitudes are below this
MAX_SCALE = 30
NULL = "null"
EXACT = Context(prec=600, Emax=10**6, Emin=-(10**6))


def scale_of(d):
    return max(0, -d.as_tuple().exponent)


def text(value, scale):
    """Plain text with exactly `scale` places; zero has no sign."""
    with localcontext(EXACT):
        q = value.quantize(Decimal(1).scaleb(-scale), rounding=ROUND_HALF_UP)
        body = format(abs(q), "f")
        if scale > 0 and "." not in body:
            body += "." + "0" * scale
        return ("-" if q < 0 else "") + body


def fits(value, scale):
    with localcontext(EXACT):
        coefficient = abs(int(value.quantize(Decimal(1).scaleb(-scale), rounding=ROUND_HALF_UP).scaleb(scale)))
        return coefficient < LIMIT


def settle(value, scale, max_scale=MAX_SCALE):
    """The exact value fitted: places beyond max_scale or beyond 112 bits rounded off, half away from zero."""
    with localcontext(EXACT):
        s = min(scale, max_scale)
        while True:
            q = value.quantize(Decimal(1).scaleb(-s), rounding=ROUND_HALF_UP)
            if abs(int(q.scaleb(s))) < LIMIT:
                return text(q, s)
            if s == 0:
                return NULL
            s -= 1


def add(a, b):
    with localcontext(EXACT):
        return settle(a + b, max(scale_of(a), scale_of(b)))


def sub(a, b):
    with localcontext(EXACT):
        return settle(a - b, max(scale_of(a), scale_of(b)))


def mul(a, b):
    with localcontext(EXACT):
        return settle(a * b, scale_of(a) + scale_of(b))


def div(a, b):
    if b == 0:
        return NULL
    with localcontext(EXACT):
        quotient = a / b
        for s in range(MAX_SCALE, -1, -1):
            if fits(quotient, s):
                q = quotient.quantize(Decimal(1).scaleb(-s), rounding=ROUND_HALF_UP)
                floor_scale = max(scale_of(a), scale_of(b))
                while s > floor_scale and int(abs(q).scaleb(s)) % 10 == 0:
                    s -= 1
                return text(q, s)
        return NULL


def mod(a, b):
    if b == 0:
        return NULL
    with localcontext(EXACT):
        return settle(a % b, max(scale_of(a), scale_of(b)))  # the sign of the dividend


def quantize(a, places, rounding):
    places = min(places, MAX_SCALE)
    with localcontext(EXACT):
        if places >= 0:
            q = a.quantize(Decimal(1).scaleb(-places), rounding=rounding)
            return text(q, places) if abs(int(q.scaleb(places))) < LIMIT else NULL
        q = a.quantize(Decimal(1).scaleb(-places), rounding=rounding)
        return text(q, 0) if abs(int(q)) < LIMIT else NULL


def compare(a, b):
    return str((a > b) - (a < b))


def to_double(a):
    return repr(float(a))


def from_double(f):
    if f != f or f in (float("inf"), float("-inf")) or abs(f) == 1.7976931348623157e308:
        return NULL
    shortest = repr(f)
    if shortest.endswith(".0"):  # Python's mark of a whole float, not a place
        shortest = shortest[:-2]
    d = Decimal(shortest)
    return settle(d, scale_of(d))


def cpp(s):
    out = []
    for c in s:
        if c in '"\\':
            out.append("\\" + c)
        elif 32 <= ord(c) < 127:
            out.append(c)
        else:
            out.append(f"\\u{ord(c):04x}")
    return 'u"' + "".join(out) + '"'


# ---------------------------------------------------------------------------------------------------------------------
# Operands

rng = random.Random(20261228)


def random_operand():
    kind = rng.random()
    if kind < 0.15:
        bits = rng.randint(100, 112)
    elif kind < 0.5:
        bits = rng.randint(1, 64)
    else:
        bits = rng.randint(1, 112)
    coefficient = rng.getrandbits(bits) if bits else 0
    if coefficient >= LIMIT:
        coefficient = LIMIT - 1
    scale = rng.choice([0, 0, 1, 2, 2, 4, 6, 10, 18, 28, 29, 30, rng.randint(0, 30)])
    sign = "-" if rng.random() < 0.4 else ""
    return Decimal(sign + str(coefficient)).scaleb(-scale)


MAX = LIMIT - 1
EDGES = [
    "0", "0.00", "1", "-1", "0.5", "-0.5", "1.5", "2.5", "-2.5", "0.1", "0.2", "0.3", "10", "100", "0.01",
    "999.999", "-0.001",
    "0." + "0" * 29 + "1",  # 10^-30
    "-0." + "0" * 29 + "5",
    "0." + "9" * 30,
    str(MAX), "-" + str(MAX),  # 2^112 - 1
    str(MAX - 1),
    str(MAX)[:4] + "." + str(MAX)[4:],  # all 34 digits, 30 places
    "-" + str(MAX)[:4] + "." + str(MAX)[4:],
    str(MAX // 2), str(MAX // 10), str(2**64), str(2**64 - 1), "18446744073709551616.5",
    "1" + "0" * 33,  # 10^33
    "3", "7", "-3", "0.3333", "12345678901234567890.123456789",
]


def operand(s):
    with localcontext(EXACT):
        return Decimal(s)


binary_pairs = [(operand(a), operand(b)) for a in EDGES for b in EDGES if rng.random() < 0.08]
binary_pairs += [(random_operand(), random_operand()) for _ in range(110)]
# operands whose sum or product lands on the 112-bit boundary
binary_pairs += [(operand(str(MAX)), operand("1")), (operand(str(MAX - 1)), operand("1")),
                 (operand("-" + str(MAX)), operand("-1")), (operand(str(MAX)), operand("0.4")),
                 (operand(str(MAX)), operand("0.5")), (operand(str(MAX // 2)), operand("2")),
                 (operand(str(MAX // 2 + 1)), operand("2")), (operand(str(2**56)), operand(str(2**56))),
                 (operand(str(2**56 - 1)), operand(str(2**56 - 1))), (operand("0.5"), operand("0.00")),
                 (operand("1"), operand("3")), (operand("2"), operand("3")), (operand("-2"), operand("3")),
                 (operand("1.00"), operand("3")), (operand("6.00"), operand("3")), (operand("1"), operand("4")),
                 (operand("10"), operand("4")), (operand(str(MAX)), operand("0.1")),
                 (operand(str(MAX)), operand("10")), (operand("1"), operand(str(MAX))),
                 (operand("0." + "0" * 29 + "1"), operand("3")), (operand("0." + "0" * 29 + "5"), operand("2")),
                 (operand("0." + "0" * 29 + "1"), operand("0." + "0" * 29 + "1")),
                 (operand("7.5"), operand("-2")), (operand("-7.5"), operand("2")), (operand("-7.5"), operand("-2")),
                 (operand("0.0000000000000001"), operand("0.000000000000001")),
                 (operand("123456789.123456789"), operand("987654321.987654321"))]

lines = []


def case(op, a, b, expected):
    lines.append(f"    {{DecimalOp::{op}, {cpp(a)}, {cpp(b)}, {cpp(expected)}}},")


def operand_text(d):
    return text(d, scale_of(d))


for a, b in binary_pairs:
    ta, tb = operand_text(a), operand_text(b)
    case("Add", ta, tb, add(a, b))
    case("Subtract", ta, tb, sub(a, b))
    case("Multiply", ta, tb, mul(a, b))
    case("Divide", ta, tb, div(a, b))
    case("Modulo", ta, tb, mod(a, b))
    case("Compare", ta, tb, compare(a, b))

round_operands = [operand(s) for s in EDGES] + [random_operand() for _ in range(40)]
round_operands += [operand(s) for s in ["2.5", "-2.5", "0.45", "0.445", "-0.445", "1234.5678", "-1250", "1249.9",
                                        "0.000000000000000000000000000005", "99.995", "-99.995"]]
for a in round_operands:
    for places in sorted({rng.randint(-5, 30), 0, 2, -2, 30, rng.randint(0, 6)}):
        case("Round", operand_text(a), str(places), quantize(a, places, ROUND_HALF_UP))
        case("Truncate", operand_text(a), str(places), quantize(a, places, ROUND_DOWN))
for a, places in [("1.5", 40), ("-7", -40), (str(MAX), 1), (str(MAX), -33), (str(MAX), -34), ("5" + "0" * 33, -34),
                  ("12345", -3), ("-12500", -3), ("0.05", 1), ("-0.05", 1), ("0.04", 1)]:
    case("Round", a, str(places), quantize(operand(a), places, ROUND_HALF_UP))
    case("Truncate", a, str(places), quantize(operand(a), places, ROUND_DOWN))

for a in round_operands + [random_operand() for _ in range(40)]:
    case("ToDouble", operand_text(a), "", to_double(a))

doubles = [0.0, -0.0, 1.0, -1.0, 0.1, 0.2, 0.3, 1.5, 2.5, 1e-7, 1.5e-7, 123.456, 1e15, 1e16, 1e20, 1e22, 1e23,
           1e-30, 5e-31, 4e-31, 1e-31, 1e-40, 5e33, 5.1922968585348276e33, 5.2e33, 1e34, 1e300, 2.0**53, 2.0**53 + 2,
           2.0**64, -2.0**100, 0.1 + 0.2, 1 / 3, 2 / 3, 5e-324, 1.7976931348623157e308, -1.7976931348623157e308,
           1.7976931348623155e308, float("inf"), float("-inf"), float("nan"), 123456789012345678.0,
           9007199254740993.0, 0.000123, 3.141592653589793]
doubles += [rng.uniform(-1e6, 1e6) for _ in range(30)]
doubles += [struct.unpack("d", struct.pack("Q", rng.getrandbits(64)))[0] for _ in range(30)]
for f in doubles:
    case("FromDouble", repr(f), "", from_double(f))

# Texts: (input, decimal separator, the same number as a plain Python decimal text, or an error code)
texts = [
    ("12.50", ".", "12.50"), ("  12.50  ", ".", "12.50"), ("\t-3", ".", "-3"), ("+7", ".", "7"), ("-0", ".", "0"),
    ("-0.00", ".", "0.00"), ("0", ".", "0"), (".5", ".", "0.5"), ("5.", ".", "5"), ("1,234.5", ".", "1234.5"),
    ("1,234,567", ".", "1234567"), ("-1,000.001", ".", "-1000.001"), ("12,5", ",", "12.5"),
    ("1.234,5", ",", "1234.5"), ("-1.234.567,891", ",", "-1234567.891"), ("1e3", ".", "1E+3"), ("1.5E3", ".", "1.5E+3"),
    ("15e-1", ".", "1.5"), ("1.25e-2", ".", "0.0125"), ("2e-30", ".", "2E-30"), ("2e-31", ".", "2E-31"),
    ("5e-31", ".", "5E-31"), ("-5e-31", ".", "-5E-31"), ("0e99999", ".", "0"), ("1e33", ".", "1E+33"),
    ("0." + "0" * 29 + "15", ".", "0." + "0" * 29 + "15"), ("0." + "0" * 30 + "49999", ".", "0." + "0" * 30 + "49999"),
    ("0." + "4" * 29 + "45", ".", "0." + "4" * 29 + "45"),
    ("0." + "9" * 40, ".", "0." + "9" * 40), ("-0." + "9" * 40, ".", "-0." + "9" * 40),
    ("000000000000000000000000000000000000000000001.5", ".", "1.5"),
    (str(MAX), ".", str(MAX)), (str(MAX + 1), ".", "2"), ("-" + str(MAX), ".", "-" + str(MAX)),
    (str(MAX) + ".4", ".", str(MAX) + ".4"), (str(MAX) + ".5", ".", "2"), ("1" + "0" * 34, ".", "2"),
    ("12345678901234567890123456789012.123", ".", "12345678901234567890123456789012.123"),
    ("519229685853482762853049632922009.55", ".", "519229685853482762853049632922009.55"),
    (str(MAX)[:4] + "." + str(MAX)[4:] + "9", ".", str(MAX)[:4] + "." + str(MAX)[4:] + "9"),
    ("1e-1000000000000000000000", ".", "0E-40"),
    ("", ".", "1"), ("   ", ".", "1"), ("-", ".", "1"), (".", ".", "1"), ("1.2.3", ".", "1"), ("12a", ".", "1"),
    ("1,23", ".", "1"), ("1234,567", ".", "1"), (",123", ".", "1"), ("1,234,56", ".", "1"), ("1 234", ".", "1"),
    ("12.5", ",", "1"), ("1e", ".", "1"), ("1e+", ".", "1"), ("--1", ".", "1"), ("+-1", ".", "1"), ("0x10", ".", "1"),
    ("١٢", ".", "1"), ("1e1000000000", ".", "2"), ("12,50", ".", "1"),
]
for source, separator, value in texts:
    if value in ("1", "2"):
        case("FromText" + ("Comma" if separator == "," else ""), source, "", "error " + value)
        continue
    d = operand(value)
    case("FromText" + ("Comma" if separator == "," else ""), source, "", settle(d, scale_of(d)))

for source, places in [("12.345", 2), ("12.344999", 2), ("-12.345", 2), ("0.0000000000000000000000000000005", 30),
                       ("0." + "4" * 29 + "45", 29), ("0." + "4" * 30 + "49", 30), ("7", 3), (str(MAX), 1),
                       (str(MAX), 0), ("1.5", 0), ("-0.4", 0), ("99.995", 2), ("1.23456789e2", 4)]:
    d = operand(source)
    fitted = settle(d, scale_of(d), places)
    if fitted != NULL:
        q = operand(fitted)
        fitted = text(q, places) if fits(q, places) else NULL
    case("FromTextWithScale", source, str(places), fitted)

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "decimal_cases.inc")
with open(out, "w", encoding="utf-8") as f:
    f.write("// Generated by make_decimal_cases.py from Python's decimal module: do not edit.\n")
    f.write("// {operation, first operand, second operand or places, expected text, \"null\" or \"error N\"}\n")
    f.write("// clang-format off\n")
    f.write("\n".join(lines))
    f.write("\n// clang-format on\n")
print(f"{len(lines)} cases written to {out}")
