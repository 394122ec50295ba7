#!/usr/bin/env python3
"""The page pictures a user would make with a plain Pillow script instead of
folio-make, as one of the peers bench/book-benchmark measures.

    pillow_pages.py TEXT FONT OUTDIR

TEXT is UTF-8, already cut into lines of at most 14 characters (the script
does not wrap). Each page is 176 x 224 white with 17 lines of TEXT and, on an
18th row, its page mark "(n" as folio-make writes it, in FONT at 12 pixels,
rows 12 pixels apart from (3, 3), saved as OUTDIR/page-000001.jpg, ...
at JPEG quality 90. Prints the number of pages.
"""
import sys

from PIL import Image, ImageDraw, ImageFont

WIDTH, HEIGHT = 176, 224
FONT_PIXELS = 12
LEFT, TOP, PITCH = 3, 3, 12
TEXT_ROWS = 17  # the 18th row holds the page mark


def save_page(lines, number, font, outdir):
    page = Image.new("RGB", (WIDTH, HEIGHT), "white")
    draw = ImageDraw.Draw(page)
    for row, line in enumerate(lines + ["(" + str(number)]):
        draw.text((LEFT, TOP + row * PITCH), line, font=font, fill="black")
    page.save(f"{outdir}/page-{number:06d}.jpg", quality=90)


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: pillow_pages.py TEXT FONT OUTDIR")
    text, font_file, outdir = sys.argv[1:]
    font = ImageFont.truetype(font_file, FONT_PIXELS)
    with open(text, encoding="utf-8") as file:
        lines = file.read().splitlines()
    pages = 0
    for first in range(0, len(lines), TEXT_ROWS):
        pages += 1
        save_page(lines[first : first + TEXT_ROWS], pages, font, outdir)
    print(pages)


if __name__ == "__main__":
    main()
