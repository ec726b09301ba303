#!/usr/bin/python3
"""From a key event to the frame on the screen, in Debian's Chromium headless: Amplitud1's Up and
Down keys pressed in turn, PRESSES times (default 40), each after the last one's frame, at the
start-up window and at a window 1920 pixels wide with 20 periods and detail 100. For each press
the page records the key event's time, the time the program's handler has returned (a listener
after Qt's), and the second animation frame after the event (the first in which what Qt drew in
its own frame is shown). Prints the medians and the longest.

  keytoframe.py PAGE_FOLDER [PRESSES]
"""
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import cdp  # noqa: E402
import e2e  # noqa: E402

RECORD = """
window.zelksTimes = [];
window.addEventListener('keydown', e => {
  const t0 = performance.now(), entry = { t0 };
  window.zelksTimes.push(entry);
  setTimeout(() => {}, 0);
  requestAnimationFrame(() => requestAnimationFrame(() => { entry.frame = performance.now() - t0; }));
}, true);
document.addEventListener('keydown', () => {
  const last = window.zelksTimes[window.zelksTimes.length - 1];
  if (last && last.handled === undefined) last.handled = performance.now() - last.t0;
}, false);
1
"""


def type_into(s, name, value):
    s.click(name, 0.3, 0.5)
    s.page.key("End")
    for _ in range(12):
        s.page.key("Backspace")
    s.page.type(value)
    s.page.frames(2)


def measure(s, presses):
    s.page.evaluate(RECORD)
    s.click("Amplitud1", 0.3, 0.5)
    for n in range(presses):
        s.page.key("ArrowUp" if n % 2 == 0 else "ArrowDown")
        s.page.frames(3)
    times = s.page.evaluate("window.zelksTimes.map(t => [t.handled === undefined ? -1 : t.handled, t.frame])")
    frames = [f for _, f in times if f is not None]
    handled = [h for h, _ in times if h is not None and h >= 0]
    return frames, handled


def report(what, frames, handled):
    print("%s: key to frame median %.1f ms, longest %.1f ms; handler median %s ms (%d presses)" % (
        what, statistics.median(frames), max(frames),
        "%.1f" % statistics.median(handled) if handled else "-", len(frames)), flush=True)


def main(argv):
    presses = int(argv[2]) if len(argv) > 2 else 40
    context = e2e.Context(argv[1], "", "", "")
    try:
        s = e2e.Session(context)
        try:
            report("start-up window", *measure(s, presses))
        finally:
            s.close()
        s = e2e.Session(context, size=(2200, 800))
        try:
            x, y, w, h = s.frame()
            s.page.drag((x + w - 2, y + h // 2), (x + 1920 - 2, y + h // 2), steps=30)
            s.page.frames(4)
            type_into(s, "NumP1", "20")
            type_into(s, "Detail1", "100")
            print("window frame", s.frame(), flush=True)
            report("1920 wide, 20 periods, detail 100", *measure(s, presses))
        finally:
            s.close()
    finally:
        context.close()


if __name__ == "__main__":
    main(sys.argv)
