#!/usr/bin/python3
"""e2e.web: the page in Debian's Chromium, headless, driven through the DevTools protocol.

  e2e.py PAGE_FOLDER ZELKS_HTML ZELKS_RENDER AUTHOR_URL [ROW...]

The page folder is served from 127.0.0.1 on a free port; the one-file page is opened from file://,
alone in a folder of its own. Every row runs in a fresh browser with a profile of its own. The
plot area is found in the page's screenshot as the picture zelks-render draws for the same set,
pixel for pixel, at the browser's device pixel ratio. Exit code 77 (skipped) where Chromium is
missing.
"""
import contextlib
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The frame Qt's web platform draws: a border of 4 pixels, and above the window's inside a title
# bar of 18 between two borders.
BORDER = 4
TOP = 26
# The stored layout's fixed height of the menu bar.
MENU_BAR = 18


class Server:
    """The page's folder over HTTP on 127.0.0.1, on a port the system picks."""

    def __init__(self, folder):
        handler = functools.partial(Quiet, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript"})

    def log_message(self, *args):
        pass


def layout():
    """Every control's place inside the window's central widget, from the stored layout."""
    places = {}

    def walk(element, x, y):
        for widget in element.findall("widget"):
            rect = widget.find("property[@name='geometry']/rect")
            wx, wy = x, y
            if rect is not None:
                wx += int(rect.find("x").text)
                wy += int(rect.find("y").text)
                places[widget.get("name")] = (wx, wy, int(rect.find("width").text),
                                              int(rect.find("height").text))
            walk(widget, wx, wy)

    root = ElementTree.parse(os.path.join(SOURCE, "src", "zelk.ui")).getroot()
    central = root.find(".//widget[@name='centralwidget']")
    walk(central, 0, 0)
    return places


class Session:
    """One browser with the program's page open in one tab."""

    def __init__(self, context, scale=1.0, url=None, size=(1024, 768), gpu=False):
        self.context = context
        self.scale = scale
        # No name resolves: nothing the page or a tab it opens asks for can leave the machine.
        self.browser = cdp.Browser(scale=scale, size=size, gpu=gpu, extra=[
            "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"])
        self.browser.call("Target.setDiscoverTargets", discover=True)
        self.page = cdp.Page(self.browser, url or context.server.url + "index.html")
        self.page.wait_for("document.documentElement.dataset.window", 90, "the window in the page")
        self.page.frames(4)

    def close(self):
        self.browser.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def frame(self):
        return [int(v) for v in self.page.evaluate("document.documentElement.dataset.window").split(",")]

    def origin(self):
        """The central widget's top-left on the page, in CSS pixels."""
        x, y, _, _ = self.frame()
        return x + BORDER, y + TOP + MENU_BAR

    def at(self, name, dx=0.5, dy=0.5):
        """A point inside the control name, as fractions of its width and height."""
        ox, oy = self.origin()
        x, y, w, h = self.context.places[name]
        return ox + x + w * dx, oy + y + h * dy

    def click(self, name, dx=0.5, dy=0.5):
        self.page.click(*self.at(name, dx, dy))
        self.page.frames(3)

    def plot(self, *options, width=361, height=361):
        """Where the page shows zelks-render's picture of options, in device pixels, or None."""
        expected = self.context.render(self.scale, width, height, *options)
        shot = self.page.screenshot()
        ox, oy = self.origin()
        near = (int(ox * self.scale), int(oy * self.scale))
        return shot.find(expected, near, int(8 * self.scale) + 2)

    def require_plot(self, *options, **size):
        place = self.plot(*options, **size)
        if place is None:
            raise cdp.Failure("the plot area is not zelks-render's picture of %s" % (list(options) or "the start-up set"))
        return place


class Context:
    def __init__(self, page_folder, single, render, author):
        self.page_folder = page_folder
        self.server = Server(page_folder)
        self.single = single
        self.render_program = render
        self.author = author
        self.places = layout()
        self.work = tempfile.mkdtemp(prefix="zelks-e2e-web-")
        self.pictures = {}

    def close(self):
        self.server.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def render(self, scale, width, height, *options):
        key = (scale, width, height) + options
        if key not in self.pictures:
            out = os.path.join(self.work, "render-%d.png" % len(self.pictures))
            subprocess.run([self.render_program, "--pixel-ratio", "%g" % scale, "--width", str(width),
                            "--height", str(height), *options, "-o", out], check=True)
            with open(out, "rb") as f:
                self.pictures[key] = cdp.read_png(f.read())
        return self.pictures[key]


def check(condition, message):
    if not condition:
        raise cdp.Failure(message)


# The rows.

# The screen canvas's own size in pixels, and the size in device pixels the browser shows its box
# at; unequal, the browser stretches the whole canvas.
CANVAS_SIZES = """(async () => {
  var canvas = document.querySelector("#screen canvas");
  var shown = await new Promise(function (done) {
    var observer = new ResizeObserver(function (entries) {
      observer.disconnect();
      var size = entries[0].devicePixelContentBoxSize[0];
      done([size.inlineSize, size.blockSize]);
    });
    observer.observe(canvas, {box: "device-pixel-content-box"});
  });
  return [[canvas.width, canvas.height], shown];
})()"""


def startup_picture(context, scale, size=(1024, 768)):
    with Session(context, scale, size=size) as s:
        backed, shown = s.page.evaluate(CANVAS_SIZES)
        check(backed == shown, "the screen canvas is %r pixels, shown at %r device pixels" % (backed, shown))
        s.require_plot()


def place_and_width(context):
    with Session(context) as s:
        x, y, w, _ = s.frame()
        check((x, y, w) == (197, 121, 490), "the window's frame is at %d,%d and %d wide" % (x, y, w))
        # The window fits in the view: nothing to scroll to.
        sizes = s.page.evaluate("[document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight,"
                                " innerWidth, innerHeight]")
        check(sizes[0] <= sizes[2] and sizes[1] <= sizes[3],
              "the page scrolls over %d x %d in a view of %d x %d" % tuple(sizes))


def drag_right_edge(s, by):
    x, y, w, h = s.frame()
    start = (x + w - 2, y + h // 2)
    s.page.drag(start, (start[0] + by, start[1]))
    s.page.frames(4)


def narrower_stops(context):
    with Session(context) as s:
        drag_right_edge(s, -120)
        x, y, w, _ = s.frame()
        check(w == 490, "dragged narrower, the window is %d wide" % w)
        s.require_plot()


def wider(context, by=110, scale=1.0):
    """Dragged by wider, the plot area is as much wider (at 600, 471)."""
    with Session(context, scale) as s:
        drag_right_edge(s, by)
        _, _, w, h = s.frame()
        check(w == 490 + by, "dragged %d wider, the window is %d wide" % (by, w))
        s.require_plot(width=361 + by)
        drag_right_edge(s, 0)
        check(s.frame()[3] == h, "the height changed")


def numbers_up_arrow(context, scale=1.0):
    with Session(context, scale) as s:
        # The down arrow first, so that a click that misses cannot pass.
        s.click("NumP1", 0.9, 0.75)
        s.require_plot("--periods1", "3")
        s.click("NumP1", 0.9, 0.25)
        s.require_plot()
        s.click("NumP1", 0.9, 0.25)
        s.require_plot()


def tapped_arrow(context):
    with Session(context) as s:
        s.page.tap(*s.at("NumP1", 0.9, 0.75))
        s.page.frames(4)
        s.require_plot("--periods1", "3")


def typed_amplitude(context):
    with Session(context) as s:
        s.click("Amplitud1", 0.3, 0.5)
        s.page.key("End")
        for _ in range(3):
            s.page.key("Backspace")
        s.page.type("20")
        s.page.frames(3)
        s.require_plot("--amplitude1", "20")


# Read back from the page's canvas in the animation frame that follows a key: a frame callback
# asked for by a listener after Qt's runs in that frame after Qt's web platform has composed the
# canvas, and before the browser shows it. The plot area comes as RGB rows, top first.
FIRST_FRAME = """
window.zelksFirstFrame = null;
window.addEventListener('keydown', () => requestAnimationFrame(() => {
  const canvas = document.querySelector('canvas');
  const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
  const box = canvas.getBoundingClientRect();
  const [x, y, w, h] = [%d - box.left - scrollX, %d - box.top - scrollY, %d, %d];
  const pixels = new Uint8Array(w * h * 4);
  gl.readPixels(x, canvas.height - y - h, w, h, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
  const rows = [];
  for (let row = h - 1; row >= 0; row--) {
    let line = '';
    for (let i = row * w * 4; i < (row + 1) * w * 4; i += 4)
      line += String.fromCharCode(pixels[i], pixels[i + 1], pixels[i + 2]);
    rows.push(line);
  }
  window.zelksFirstFrame = btoa(rows.join(''));
}), { once: true });
1
"""


def first_frame_after_key(context):
    """The program draws and shows its picture in the key's own handling, so that the first
    frame the browser makes after the key holds the new picture (a picture left to a posted
    update would come after that frame's start)."""
    import base64
    with Session(context) as s:
        s.click("Amplitud1", 0.3, 0.5)
        ox, oy = s.origin()
        x, y, w, h = context.places["Ekran"]
        s.page.evaluate(FIRST_FRAME % (ox + x, oy + y, w, h))
        s.page.key("ArrowDown")
        data = s.page.wait_for("window.zelksFirstFrame", 10, "the frame after the key")
        data = base64.b64decode(data)
        shown = cdp.Image(w, h, [data[3 * w * i:3 * w * (i + 1)] for i in range(h)])
        expected = context.render(1, w, h, "--amplitude1", "29")
        check(shown.same(expected), "the first frame after Amplitud1's Down key is not the new picture"
              " (%d pixels differ)" % shown.differing(expected))


def tab_order(context):
    """Tab and Shift+Tab go through the inputs in the window's order; Down steps the one that has
    the focus, and the picture says which it was."""
    with Session(context) as s:
        # The focus starts in NumP1; each step moves it (or not) and lowers what it reaches.
        steps = [(None, "--periods1", "3"), ("Tab", "--amplitude1", "29"), ("Tab", "--phase", "180"),
                 ("Tab", "--periods2", "7"), ("Tab", "--amplitude2", "7"), ("Tab", "--scale", "12"),
                 ("Tab", "--detail", "4"), ("Tab", "--periods1", "2"),
                 ("Shift+Tab", "--detail", "3"), ("Shift+Tab", "--scale", "11")]
        values = {}
        for key, option, value in steps:
            if key:
                s.page.key("Tab", modifiers=cdp.Page.SHIFT if key == "Shift+Tab" else 0)
            s.page.key("ArrowDown")
            s.page.frames(3)
            values[option] = value
            options = [part for pair in values.items() for part in pair]
            if s.plot(*options) is None:
                raise cdp.Failure("after %s Down did not give %s" % (key or "the start", " ".join(options)))


def menu_by_keys(context):
    """Alt gives the menu bar the keyboard: Right and Enter open the about view, Tab and Enter
    press OK; Alt, Enter and Enter choose Выход."""
    with Session(context) as s:
        for key in ("Alt", "ArrowRight", "Enter"):
            s.page.key(key)
        s.page.frames(4)
        check(s.plot() is None, "Alt, Right and Enter did not open the about view")
        s.page.key("Tab")
        s.page.key("Enter")
        s.page.frames(4)
        s.require_plot()
        for key in ("Alt", "Enter", "Enter"):
            s.page.key(key)
        code = s.page.wait_for("document.documentElement.dataset.exitCode", 20, "the program's end")
        check(code == "0", "the program ended with %s" % code)


def small_view(context):
    """A view smaller than the window both ways: the window at the page's top-left, the page
    scrolls to its right and bottom edges, and Qt's canvas has grown with the page's screen."""
    with Session(context, size=(400, 300)) as s:
        x, y, w, h = s.frame()
        check((x, y) == (0, 0), "in a view of 400 x 300 the window's frame is at %d,%d" % (x, y))
        size = s.page.evaluate("[document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight]")
        check(size[0] >= x + w and size[1] >= y + h,
              "the page scrolls over %d x %d, the window's frame ends at %d, %d" % (size[0], size[1], x + w, y + h))
        backed, shown = s.page.evaluate(CANVAS_SIZES)
        check(backed == shown, "the screen canvas is %r pixels, shown at %r device pixels" % (backed, shown))


def open_colour_dialog(s):
    """The upper curve's swatch clicked: the colour dialog comes up over the window."""
    before = s.page.screenshot()
    s.click("Color3")
    s.page.frames(6)
    check(s.page.screenshot().differing(before) > 20000, "no colour dialog came up")


def upper_curve_black(s):
    """The upper curve's swatch clicked, the colour dialog confirmed: the curve is black."""
    open_colour_dialog(s)
    # OK is the dialog's default button; it opens on its own colour, black.
    s.page.key("Enter")
    s.page.frames(4)
    s.require_plot("--color1", "#000000")


def colour_dialog(context):
    with Session(context) as s:
        upper_curve_black(s)


def colour_dialog_escape(context):
    """Escape is the dialog's cancel: the curve keeps its colour, and the dialog opens again."""
    with Session(context) as s:
        open_colour_dialog(s)
        s.page.key("Escape")
        s.page.frames(4)
        s.require_plot()
        upper_curve_black(s)


def about_view(context):
    with Session(context) as s:
        ox, oy = s.origin()
        s.page.click(ox + 90, oy - MENU_BAR / 2)  # "О программе" in the menu bar
        s.page.frames(4)
        check(s.plot() is None, "the about view did not replace the plot")
        s.click("Button1")
        s.require_plot()


def tabs(s, url):
    found = {}
    for event in s.browser.events:
        if event.get("method") in ("Target.targetCreated", "Target.targetInfoChanged"):
            info = event["params"]["targetInfo"]
            if info["type"] == "page" and info["url"].rstrip("/") == url.rstrip("/"):
                found[info["targetId"]] = info
    return found


def link_tab(context):
    with Session(context) as s:
        ox, oy = s.origin()
        s.page.click(ox + 90, oy - MENU_BAR / 2)
        s.page.frames(4)
        # The page goes to the background behind the new tab, where it gets no animation frames.
        s.page.click(*s.at("Link_wuk", 0.2, 0.5))
        s.browser.pump(1.5)
        opened = tabs(s, context.author)
        check(len(opened) == 1, "one click opened %d tabs with %s" % (len(opened), context.author))
        info = next(iter(opened.values()))
        check(not info.get("canAccessOpener", False), "the new tab can reach the page (no noopener)")


def quit_from_menu(s):
    ox, oy = s.origin()
    s.page.click(ox + 22, oy - MENU_BAR / 2)  # "Файл"
    s.page.frames(4)
    s.page.key("ArrowDown")
    s.page.key("Enter")
    return s.page.wait_for("document.documentElement.dataset.exitCode", 20, "the program's end")


def quit_with_zero(s):
    code = quit_from_menu(s)
    check(code == "0", "the program ended with %s" % code)


def exit_from_menu(context):
    with Session(context) as s:
        quit_with_zero(s)
        text = s.page.evaluate("document.getElementById('status').innerText")
        check("завершила работу" in text and "Запустить снова" in text, "the page says: %r" % text)


def nothing_kept(context):
    with Session(context) as s:
        upper_curve_black(s)
        ox, oy = s.origin()
        s.page.click(ox + 90, oy - MENU_BAR / 2)  # the about view, and the link
        s.page.frames(4)
        s.page.click(*s.at("Link_wuk", 0.2, 0.5))
        s.browser.pump(1.5)
        stored = s.page.evaluate(
            "(async () => [localStorage.length, sessionStorage.length, document.cookie,"
            " (await indexedDB.databases()).length])()")
        check(stored == [0, 0, "", 0], "the page stored [local, session, cookie, IndexedDB]: %r" % stored)
        cookies = s.page.call("Network.getCookies")["cookies"]
        check(cookies == [], "cookies: %r" % cookies)
        requests = [e["params"]["request"]["url"] for e in s.browser.events
                    if e.get("method") == "Network.requestWillBeSent"]
        check(requests, "no request seen at all")
        elsewhere = [u for u in requests if not u.startswith(context.server.url) and not u.startswith("data:")]
        check(not elsewhere, "requests to elsewhere: %r" % elsewhere)


def close_button(s):
    """Clicks the close button of Qt's web frame, at its top-right corner."""
    x, y, w, _ = s.frame()
    s.page.click(x + w - 15, y + 12)
    code = s.page.wait_for("document.documentElement.dataset.exitCode", 20, "the program's end")
    check(code == "0", "the program ended with %s" % code)


def end_after_dialog(context, end=quit_with_zero):
    with Session(context) as s:
        upper_curve_black(s)
        end(s)


@contextlib.contextmanager
def thrower_session(context):
    """A session of the test's program whose handlers throw (thrower.cpp), in a page of its own."""
    server = Server(os.path.join(os.path.dirname(os.path.abspath(context.page_folder)), "thrower-page"))
    try:
        with Session(context, url=server.url + "index.html") as s:
            yield s
    finally:
        server.close()


def error_box_answered(s, before):
    """The error box is up over the picture before; OK, its one button, by Enter."""
    s.page.frames(6)
    check(s.page.screenshot().differing(before) > 3000, "no error box came up")
    s.page.key("Enter")
    s.page.frames(4)


def error_box(context, then_quit=False):
    """A handler that throws: the error box, and the program goes on; with then_quit, Выход after
    it still ends the program with 0."""
    with thrower_session(context) as s:
        before = s.page.screenshot()
        s.click("Amplitud2", 0.9, 0.25)
        error_box_answered(s, before)
        s.require_plot("--amplitude2", "9")
        s.click("NumP1", 0.9, 0.75)
        s.require_plot("--amplitude2", "9", "--periods1", "3")
        if then_quit:
            quit_with_zero(s)


def error_box_in_drag(context):
    """The window's resize throws once while its frame is dragged wider: the error box, then the
    program lays the window out at the next drags and goes on."""
    with thrower_session(context) as s:
        before = s.page.screenshot()
        drag_right_edge(s, 110)
        error_box_answered(s, before)
        for by in (10, -40):
            drag_right_edge(s, by)
            _, _, w, _ = s.frame()
            check(w > 560, "after the error box the window is %d wide" % w)
            s.require_plot(width=361 + w - 490)


def single_file(context):
    folder = tempfile.mkdtemp(prefix="zelks-single-")
    try:
        page = os.path.join(folder, "zelks.html")
        shutil.copy(context.single, page)
        with Session(context, url="file://" + page) as s:
            s.require_plot()
    finally:
        shutil.rmtree(folder)


# Rows the page does not pass yet, each with why; such a row that passes fails the test, so that
# the entry goes once the fault is mended.
KNOWN = {}

ROWS = [
    ("start-up plot equals zelks-render at ratio 1", functools.partial(startup_picture, scale=1)),
    ("start-up plot equals zelks-render at ratio 1.25", functools.partial(startup_picture, scale=1.25)),
    ("start-up plot equals zelks-render at ratio 1.5", functools.partial(startup_picture, scale=1.5)),
    ("start-up plot equals zelks-render at ratio 2", functools.partial(startup_picture, scale=2)),
    # A view narrower than the window: the page's screen is the window's 490 wide, 612.5 device
    # pixels, which the browser shows as 613.
    ("start-up plot equals zelks-render at ratio 1.25 in a view narrower than the window",
     functools.partial(startup_picture, scale=1.25, size=(480, 600))),
    ("window at 197,121 and 490 wide, the page not scrolling", place_and_width),
    ("a view smaller than the window: at its top-left, the page scrolls to all of it", small_view),
    ("dragged narrower it stays 490 wide", narrower_stops),
    ("dragged to 600 wide the plot is 471 wide, the height fixed", wider),
    # The window's backing store made anew for an inside of 593 x 1.25 = 741.25 device pixels.
    ("dragged to 601 wide at ratio 1.25 the plot is 472 wide, the height fixed",
     functools.partial(wider, by=111, scale=1.25)),
    ("NumP1's up arrow keeps 4", numbers_up_arrow),
    # A redraw of the plot area alone: its device rows are a part of a pixel off the window's.
    ("NumP1's arrows redraw the plot at ratio 1.25", functools.partial(numbers_up_arrow, scale=1.25)),
    ("NumP1's arrows redraw the plot at ratio 1.5", functools.partial(numbers_up_arrow, scale=1.5)),
    ("a tap on NumP1's down arrow acts as a click", tapped_arrow),
    ("a value typed into Amplitud1 redraws", typed_amplitude),
    ("the first frame after Amplitud1's Down key holds the new picture", first_frame_after_key),
    ("Tab and Shift+Tab go through the inputs in the window's order", tab_order),
    ("the colour dialog's OK changes the colour", colour_dialog),
    ("Escape cancels the colour dialog", colour_dialog_escape),
    ("the about view by the menu and back by OK", about_view),
    ("the menu by keys: Alt to the about view and back, Alt to Выход", menu_by_keys),
    ("one click on the link opens one tab, noopener", link_tab),
    ("Выход ends the program with 0 and the page says so", exit_from_menu),
    ("Выход after the colour dialog ends the program with 0", end_after_dialog),
    ("the close button after the colour dialog ends the program with 0",
     functools.partial(end_after_dialog, end=close_button)),
    ("nothing stored, no request to another origin", nothing_kept),
    ("an exception in a handler: the error box, and the program goes on", error_box),
    ("Выход after the error box ends the program with 0", functools.partial(error_box, then_quit=True)),
    ("an exception while the frame is dragged: the error box, and the program goes on", error_box_in_drag),
    ("the single file from file:// shows the start-up picture", single_file),
]


def main(argv):
    if len(argv) < 5:
        print(__doc__)
        return 2
    if not shutil.which("chromium"):
        print("SKIP: chromium is not installed (scripts/dev.sh web installs Debian's chromium)")
        return 77
    context = Context(*argv[1:5])
    chosen = argv[5:]
    failed = 0
    try:
        for name, row in ROWS:
            if chosen and not any(c in name for c in chosen):
                continue
            known = KNOWN.get(name)
            try:
                row(context)
            except Exception as error:  # a row's failure is reported, the next row runs
                if known:
                    print("KNOWN FAILURE: %s: %s (%s)" % (name, error, known), flush=True)
                else:
                    failed += 1
                    print("FAIL: %s: %s" % (name, error), flush=True)
                continue
            if known:
                failed += 1
                print("FAIL: %s passes now: remove it from the known failures" % name, flush=True)
            else:
                print("PASS: %s" % name, flush=True)
    finally:
        context.close()
    print("%d rows failed" % failed if failed else "all rows passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
