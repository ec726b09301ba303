#!/usr/bin/python3
"""From a key event to the frame on the screen, in Debian's Chromium headless (WebGL on SwiftShader,
the browser's own 60 Hz frame clock), with the page composed in software as e2e.web runs it and
then by the GPU process (SwiftShader too), as a browser with a GPU composes it: Amplitud1's
Down and Up keys pressed in turn, PRESSES times (default 40), at the start-up window and at a
window 1920 pixels wide with 20 periods and detail 100. Each press comes when the last one's
picture has been shown, at a random point of a frame (a wait of 0 to 16.7 ms after an animation
frame), as a key on a keyboard does.

Two rounds of presses at each size:
- timed: from the key event's time stamp to the presentation of the frame that follows it,
  exactly, by the browser's own account (Chromium's EventLatency slices in a trace, with their
  stages); the Event Timing API's figure for the same (PerformanceObserver for 'event' entries with
  durationThreshold 16: reported only at 16 ms or more, rounded to 8 ms); when the first animation
  frame after the key began, when the key's handlers were done, and in which frame and for how long
  Qt's web platform composed its canvas (Qt's requests for animation frames are wrapped);
- pixels: in every animation frame in which Qt composes, the plot area and Amplitud1's box are
  read back from the page's WebGL canvas right after Qt has drawn, before the browser takes the
  frame, and the frame in which each first holds its new pixels is counted from the key (1: the
  first frame after the key). The browser's figures end at the first frame after the key, whatever
  it shows: they are the key's time to the screen only where the new pixels are in that frame.
  The reading takes time, so this round is not timed.

  keytoframe.py PAGE_FOLDER ZELKS_RENDER [PRESSES]

The wide window's set is checked first: its plot area must be zelks-render's picture of it.
"""
import json
import os
import random
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import e2e  # noqa: E402

FRAME = 1000 / 60

# Installed once the window is set up. Qt's requests for animation frames (those made from the
# program's WebAssembly) are wrapped, so that the frames in which Qt composes are known; the page's
# own frames are asked of the browser's function itself (zelksFrame).
RECORD = """
(() => {
  const raf = window.requestAnimationFrame.bind(window);
  window.zelksFrame = raf;
  window.zelksKeys = [];
  window.zelksLatest = null;
  window.zelksAreas = null;  // {name: [x, y, w, h]} in the canvas's pixels, when read back
  window.zelksEvents = [];
  new PerformanceObserver(list => {
    for (const e of list.getEntries())
      if (e.name === 'keydown')
        zelksEvents.push([e.startTime, e.duration, e.processingStart, e.processingEnd]);
  }).observe({ type: 'event', durationThreshold: 16 });
  const canvas = document.querySelector('canvas');
  let gl = null, pixels = null;
  const last = {};
  const areaHash = ([x, y, w, h]) => {
    gl = gl || canvas.getContext('webgl2') || canvas.getContext('webgl');
    if (!pixels || pixels.length < w * h * 4) pixels = new Uint8Array(w * h * 4);
    gl.readPixels(x, canvas.height - y - h, w, h, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    const words = new Uint32Array(pixels.buffer, 0, w * h);
    let hash = 2166136261;
    for (let i = 0; i < words.length; i++) hash = Math.imul(hash ^ words[i], 16777619);
    return hash >>> 0;
  };
  window.requestAnimationFrame = callback => {
    if (!/wasm/.test(new Error().stack)) return raf(callback);
    if (zelksLatest && zelksLatest.asked === undefined) zelksLatest.asked = performance.now();
    return raf(t => {
      const start = performance.now();
      callback(t);
      const end = performance.now();
      const k = zelksLatest;
      for (const name in zelksAreas || {}) {
        const hash = areaHash(zelksAreas[name]);
        if (k && !(name in k.shown) && name in k.before && hash !== k.before[name]) k.shown[name] = t;
        last[name] = hash;
      }
      if (k) k.qt.push([t, start, end]);
    });
  };
  window.addEventListener('keydown', e => {
    if (e.key !== 'ArrowUp' && e.key !== 'ArrowDown') return;
    const k = { stamp: e.timeStamp, qt: [], before: Object.assign({}, last), shown: {} };
    zelksKeys.push(k);
    zelksLatest = k;
    raf(t => { k.first = t; });
  }, true);
  window.addEventListener('keydown', () => {
    if (zelksLatest && zelksLatest.handled === undefined) zelksLatest.handled = performance.now();
  }, false);
})();
1
"""

# The page's own animation frames, asked of the browser's function rather than Qt's wrapped one.
FRAMES = """new Promise(r => { let n = %d; const f = () => --n ? zelksFrame(f) : r(1); zelksFrame(f); })"""

CATEGORIES = ["cc", "benchmark", "input", "latencyInfo"]


def shift(s, name):
    """How far right of its stored place a control stands: the group boxes keep their distance
    from the window's right edge (the resize rule), the plot area its left edge."""
    return 0 if name == "Ekran" else s.frame()[2] - 490


def click(s, name, dx, dy):
    x, y = s.at(name, dx, dy)
    s.page.click(x + shift(s, name), y)
    s.page.frames(3)


def type_into(s, name, value):
    click(s, name, 0.3, 0.5)
    s.page.key("End")
    for _ in range(12):
        s.page.key("Backspace")
    s.page.type(value)
    s.page.frames(2)


def areas(s):
    """The plot area and Amplitud1's box in the canvas's device pixels: the plot at Ekran's place,
    as wide as the resize rule makes it (the window's width less the stored layout's 490 - 361)."""
    ox, oy = s.origin()
    left, top, ratio = s.page.evaluate(
        "(() => { const r = document.querySelector('canvas').getBoundingClientRect();"
        " return [r.left + scrollX, r.top + scrollY, devicePixelRatio]; })()")
    found = {}
    for name, area in (("plot", "Ekran"), ("number", "Amplitud1")):
        x, y, w, h = s.context.places[area]
        x += shift(s, area)
        if area == "Ekran":
            w = s.frame()[2] - (490 - 361)
        found[name] = [round((ox + x - left) * ratio), round((oy + y - top) * ratio), round(w * ratio),
                       round(h * ratio)]
    return json.dumps(found)


def presses(s, count):
    click(s, "Amplitud1", 0.3, 0.5)
    for n in range(count):
        s.page.evaluate(FRAMES % 3)
        time.sleep(random.uniform(0, FRAME / 1000))
        s.page.key("ArrowDown" if n % 2 == 0 else "ArrowUp")
        s.page.evaluate(FRAMES % 4)
    keys = s.page.evaluate("zelksKeys.splice(0)")
    events = s.page.evaluate("zelksEvents.splice(0)")
    return keys, events


def trace_latencies(browser):
    """The key presses' EventLatency slices in the trace just stopped: for each, in the order of
    the presses, its length in ms and the lengths of its stages (the slices nested in it, which
    share its id), or None for a press that ended without a frame of its own."""
    browser.call("Tracing.end")
    records = []
    while True:
        done = False
        for event in browser.events:
            if event.get("method") == "Tracing.dataCollected":
                records += event["params"]["value"]
            elif event.get("method") == "Tracing.tracingComplete":
                done = True
        browser.events = [e for e in browser.events if not e.get("method", "").startswith("Tracing.")]
        if done:
            break
        browser.call("Browser.getVersion")
        time.sleep(0.05)
    records = sorted((r for r in records if r.get("ph") in ("b", "e") and "input" in r.get("cat", "")),
                     key=lambda r: r["ts"])
    open_slices = {}
    presses = []
    for r in records:
        # An id is used again once its slice has ended.
        place = ((r.get("id2") or {}).get("local", r.get("id")), r.get("pid"))
        if r["name"] == "EventLatency":
            if r["ph"] == "b":
                kind = r.get("args", {}).get("event_latency", {}).get("event_type")
                open_slices[place] = {"kind": kind, "start": r["ts"], "stages": {}, "open": {}}
            elif place in open_slices:
                latency = open_slices.pop(place)
                if latency["kind"] == "KEY_PRESSED":
                    terminated = any("Termination" in name for name in latency["stages"])
                    presses.append(None if terminated else
                                   ((r["ts"] - latency["start"]) / 1000, latency["stages"]))
        elif place in open_slices:
            latency = open_slices[place]
            if r["ph"] == "b":
                latency["open"][r["name"]] = r["ts"]
            elif r["name"] in latency["open"]:
                latency["stages"][r["name"]] = (r["ts"] - latency["open"].pop(r["name"])) / 1000
    return presses


def median(values):
    return statistics.median(values) if values else float("nan")


def spread(values):
    return "median %.1f ms, %.1f-%.1f" % (median(values), min(values), max(values)) if values else "-"


# The key's way through the browser, in groups of EventLatency's stages.
STAGES = [
    ("from the browser to the page's main thread",
     ["GenerationToBrowserMain", "BrowserMainToRendererCompositor", "RendererCompositorQueueingDelay",
      "RendererCompositorProcessing", "RendererCompositorToMain"]),
    ("the key's handlers (Qt's key event, the program's redraw)", ["RendererMainProcessing"]),
    ("waiting for the next frame (where in its frame the key came)",
     ["RendererMainFinishedToBeginImplFrame", "BeginImplFrameToSendBeginMainFrame"]),
    ("the frame on the page's main thread (Qt's composition, the WebGL canvas handed over)",
     ["SendBeginMainFrameToCommit", "RendererMainFinishedToCommit"]),
    ("commit to the compositor frame", ["Commit", "EndCommitToActivation", "Activation",
                                        "EndActivateToSubmitCompositorFrame"]),
    ("the display compositor's drawing and swap", ["SubmitCompositorFrameToPresentationCompositorFrame"]),
]


def measure(s, count, what):
    s.page.evaluate(RECORD)
    # One press first, so that the pixel round has a picture from before each press.
    s.page.evaluate("zelksAreas = %s" % areas(s))
    presses(s, 1)
    s.page.evaluate("zelksAreas = null")

    s.browser.call("Tracing.start", transferMode="ReportEvents",
                   traceConfig={"includedCategories": CATEGORIES, "excludedCategories": ["*"]})
    keys, events = presses(s, count)
    latencies = trace_latencies(s.browser)

    s.page.evaluate("zelksAreas = %s" % areas(s))
    presses(s, 1)
    shown_keys, _ = presses(s, count)
    s.page.evaluate("zelksAreas = null")

    shown = [k for k in latencies if k]
    totals = [t for t, _ in shown]
    print(" %s (%d presses):" % (what, count), flush=True)
    print("  key to the frame on the screen (EventLatency): %s; %d of %d within %.1f ms; %d presses"
          " without a frame of their own" % (spread(totals), sum(t <= FRAME for t in totals), len(totals),
                                             FRAME, len(latencies) - len(shown)), flush=True)
    for name, stages in STAGES:
        part = [sum(st.get(n, 0) for n in stages) for _, st in shown]
        print("    %s: %s" % (name, spread(part)), flush=True)
    print("  Event Timing, keydowns at 16 ms or more (ms: presses): %s; %d of %d under 16" % (
        histogram(round(e[1]) for e in events), len(keys) - len(events), len(keys)), flush=True)
    print("  key to the next animation frame's start %s; handlers done after %s; Qt's paint done after"
          " %s" % (spread([k["first"] - k["stamp"] for k in keys if "first" in k]),
                   spread([k["handled"] - k["stamp"] for k in keys if "handled" in k]),
                   spread([k["asked"] - k["stamp"] for k in keys if "asked" in k])), flush=True)
    print("  Qt composes in frame %s after the key (1: the first), its work there %s" % (
        histogram(frame_of(k, k["qt"][0][0]) for k in keys if k["qt"] and "first" in k),
        spread([k["qt"][0][2] - k["qt"][0][1] for k in keys if k["qt"]])), flush=True)
    late = 0
    for name, what in (("plot", "the new picture"), ("number", "Amplitud1's new number")):
        seen = [frame_of(k, k["shown"][name]) for k in shown_keys if name in k["shown"] and "first" in k]
        late += len(shown_keys) - seen.count(1)
        print("  the canvas first holds %s in frame %s after the key (%d of %d presses)" % (
            what, histogram(seen), len(seen), len(shown_keys)), flush=True)
    if late:
        # The browser's figures end at the first frame after the key, which then shows the old
        # picture: the new one comes a frame or more later than they say.
        print("  NOTE: not all in the first frame: EventLatency and Event Timing end at a frame"
              " before the new picture's", flush=True)


def frame_of(key, stamp):
    """Which frame after the key the one that began at stamp is (1: the first)."""
    return round((stamp - key["first"]) / FRAME) + 1


def histogram(values):
    counts = {}
    for v in values:
        counts[v] = counts.get(v, 0) + 1
    return ", ".join("%d: %d×" % (k, counts[k]) for k in sorted(counts)) or "-"


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    count = int(argv[3]) if len(argv) > 3 else 40
    context = e2e.Context(argv[1], "", argv[2], "")
    try:
        for gpu, how in ((False, "composed in software, as e2e.web runs it"),
                         (True, "composed by the GPU process, on SwiftShader")):
            print("%s:" % how, flush=True)
            s = e2e.Session(context, gpu=gpu)
            try:
                measure(s, count, "start-up window")
            finally:
                s.close()
            s = e2e.Session(context, size=(2200, 800), gpu=gpu)
            try:
                x, y, w, h = s.frame()
                s.page.drag((x + w - 2, y + h // 2), (x + 1920 - 2, y + h // 2), steps=30)
                s.page.frames(4)
                type_into(s, "NumP1", "20")
                type_into(s, "Detail1", "100")
                s.require_plot("--periods1", "20", "--detail", "100", width=1920 - (490 - 361))
                measure(s, count, "1920 wide (window frame %s), 20 periods, detail 100" % s.frame())
            finally:
                s.close()
    finally:
        context.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
