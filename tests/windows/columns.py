#!/usr/bin/env python3
"""Whether the option help in a picture of the --help box lines its meanings up in one column:
reads the box's text area as a plain PGM (ImageMagick's "convert ... -compress none pgm:-") on
standard input, finds its lines of text, and in each the runs of ink. A line whose first two runs
are more than GAP pixels apart is a row of the table; the second run's left edge is where its
meaning starts. A line that starts right of the text's left margin continues a meaning. All those
places must be one, give or take the pixel of a glyph's side bearing, and at least ROWS rows must
be there.

    convert box.png -crop ... -colorspace gray -compress none pgm:- | columns.py ROWS GAP
"""
import sys


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


rows_wanted, gap = int(sys.argv[1]), int(sys.argv[2])
tokens = sys.stdin.read().split()
if tokens[0] != "P2":
    fail("not a plain PGM")
width, height, top = int(tokens[1]), int(tokens[2]), int(tokens[3])
values = list(map(int, tokens[4:4 + width * height]))
ink = [[values[y * width + x] < top // 2 for x in range(width)] for y in range(height)]

# Lines of text: runs of pixel rows holding ink, at least 4 high (not a comma's tail set apart).
lines, start = [], None
for y in range(height + 1):
    has_ink = y < height and any(ink[y])
    if has_ink and start is None:
        start = y
    elif not has_ink and start is not None:
        if y - start >= 4:
            lines.append((start, y))
        start = None


def columns_with_ink(line):
    return [x for x in range(width) if any(ink[y][x] for y in range(*line))]


margin = min(columns_with_ink(line)[0] for line in lines)
starts, table_rows = [], 0
for line in lines:
    xs = columns_with_ink(line)
    if xs[0] > margin + gap:
        starts.append(xs[0])  # a meaning's second line
        continue
    for left, right in zip(xs, xs[1:]):
        if right - left > gap:
            starts.append(right)
            table_rows += 1
            break
if table_rows < rows_wanted:
    fail(f"{table_rows} rows of two columns found, not {rows_wanted}: {len(lines)} lines of text")
# A glyph's own side bearing moves its first ink by a pixel; spaces in a font of varying widths
# move it by several.
if max(starts) - min(starts) > 1:
    fail(f"the meanings start at {sorted(set(starts))}, not in one column")
print(f"{table_rows} rows, the meanings in one column at {min(starts)}-{max(starts)}")
