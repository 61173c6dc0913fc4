#!/usr/bin/env python3
"""Writes HlsToRgbDigests.txt: for each hue 0..239, the FNV-1a (32-bit) digest of the red, green
and blue bytes that HLStoRGB gives for every lightness 0..240 (outer) and saturation 0..240
(inner), worked out step by step with MulDiv's rounding (half away from zero).
With --cases H,L,S ... it prints the colours of those inputs instead.
Usage: hls_to_rgb.py > HlsToRgbDigests.txt"""
import sys


def mul_div(a, b, c):
    product = a * b
    quotient, remainder = divmod(abs(product), abs(c))
    if 2 * remainder >= abs(c):
        quotient += 1
    return quotient if (product < 0) == (c < 0) else -quotient


def component(h, low, high):
    h = h + 240 if h < 0 else h - 240 if h >= 240 else h
    sixth = h // 40
    if sixth == 0:
        return low + mul_div(high - low, h, 40)
    if sixth in (1, 2):
        return high
    if sixth == 3:
        return low + mul_div(high - low, 160 - h, 40)
    return low


def hls_to_rgb(hue, lightness, saturation):
    hue, lightness, saturation = min(hue, 239), min(lightness, 240), min(saturation, 240)
    m = mul_div(lightness, saturation, 240)
    if lightness <= 120:
        high, low = lightness + m, lightness - m
    else:
        high, low = lightness + (saturation - m), lightness - (saturation - m)
    if saturation == 0:
        values = (lightness,) * 3
    else:
        values = (component(hue + 80, low, high), component(hue, low, high),
                  component(hue - 80, low, high))
    return tuple(mul_div(v, 255, 240) for v in values)


def digest(hue):
    h = 0x811C9DC5
    for lightness in range(241):
        for saturation in range(241):
            for byte in hls_to_rgb(hue, lightness, saturation):
                h = ((h ^ byte) * 0x01000193) & 0xFFFFFFFF
    return h


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--cases":
        for case in sys.argv[2:]:
            h, l, s = (int(x) for x in case.split(","))
            print("{ %d, %d, %d, { %d, %d, %d } }," % ((h, l, s) + hls_to_rgb(h, l, s)))
        return
    for hue in range(240):
        print("%08x" % digest(hue))


if __name__ == "__main__":
    main()
