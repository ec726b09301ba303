#!/usr/bin/python3
"""The time from opening the page to the program's first picture, against the bare Qt window in
the same page, in Debian's Chromium headless: ROUNDS alternated rounds (default 12), a fresh
browser each, both pages served from 127.0.0.1. A round's time is the page's performance.now()
when the program's main() has shown its window and returned to the browser (the page's postRun),
plus the animation frames until that window is on the screen (two). Prints each round's pair and
ratio, then the medians and the median of the ratios.

  firstpicture.py PAGE_FOLDER BARE_PAGE_FOLDER [ROUNDS]
"""
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import cdp  # noqa: E402
import e2e  # noqa: E402


def first_picture(url):
    browser = cdp.Browser()
    try:
        page = cdp.Page(browser, url)
        page.wait_for("document.documentElement.dataset.started", 90, "the program's start")
        return float(page.evaluate(
            "new Promise(r => requestAnimationFrame(() => requestAnimationFrame(() => r(performance.now()))))"))
    finally:
        browser.close()


def main(argv):
    rounds = int(argv[3]) if len(argv) > 3 else 12
    program, bare = e2e.Server(argv[1]), e2e.Server(argv[2])
    ratios, times, bare_times = [], [], []
    try:
        for n in range(rounds):
            pair = [None, None]
            # Alternated: which of the two comes first changes every round.
            for which in ((0, 1) if n % 2 == 0 else (1, 0)):
                pair[which] = first_picture((program, bare)[which].url + "index.html")
            times.append(pair[0])
            bare_times.append(pair[1])
            ratios.append(pair[0] / pair[1])
            print("round %2d: zelks %7.1f ms, bare window %7.1f ms, ratio %.2f" % (n + 1, pair[0], pair[1], ratios[-1]), flush=True)
    finally:
        program.close()
        bare.close()
    print("median: zelks %.1f ms, bare window %.1f ms; median of the ratios %.2f (min %.2f, max %.2f)"
          % (statistics.median(times), statistics.median(bare_times), statistics.median(ratios),
             min(ratios), max(ratios)))


if __name__ == "__main__":
    main(sys.argv)
