"""Debian's Chromium, headless, driven through the DevTools protocol over a pipe
(--remote-debugging-pipe: one JSON message per NUL-terminated record on the browser's fds 3 and 4),
so that nothing but the browser itself is needed. Also a small PNG reader for the screenshots and
zelks-render's pictures."""
import json
import os
import select
import shutil
import struct
import subprocess
import tempfile
import time
import zlib


class Failure(Exception):
    pass


class Browser:
    def __init__(self, scale=1.0, size=(1024, 768), extra=(), gpu=False):
        """gpu: the page composed by the GPU process (on SwiftShader here) rather than in
        software, as a browser with a GPU composes it."""
        self.profile = tempfile.mkdtemp(prefix="zelks-chromium-")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        args = ["chromium", "--headless"] + ([] if gpu else ["--disable-gpu"]) + [
                "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
                "--user-data-dir=" + self.profile, "--remote-debugging-pipe",
                "--window-size=%d,%d" % size, "--force-device-scale-factor=%g" % scale]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        args += list(extra)
        args.append("about:blank")

        def wire():
            # Copies first, out of the way, since either end may already be fd 3 or 4; dup2 makes
            # the two the browser reads inheritable.
            reading, writing = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        self.log = open(os.path.join(self.profile, "chromium.log"), "wb")
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=self.log, preexec_fn=wire, close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b""
        self._next = 0
        self.events = []

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read(self):
        while b"\0" not in self._buffer:
            # A page that hangs holds its answers back: a call waits at most a minute.
            if not select.select([self._from_browser], [], [], 60)[0]:
                raise Failure("Chromium gave no answer for 60 s")
            chunk = os.read(self._from_browser, 1 << 20)
            if not chunk:
                raise Failure("Chromium closed the protocol pipe")
            self._buffer += chunk
        record, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(record)

    def call(self, method, session=None, **params):
        self._next += 1
        message = {"id": self._next, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        while True:
            answer = self._read()
            if answer.get("id") == self._next:
                if "error" in answer:
                    raise Failure("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})
            self.events.append(answer)

    def pump(self, seconds):
        """Reads events for that long (a harmless call every 50 ms brings them in)."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.call("Browser.getVersion")
            time.sleep(0.05)


class Page:
    """One tab, attached with its own session."""

    def __init__(self, browser, url="about:blank"):
        self.browser = browser
        target = browser.call("Target.createTarget", url="about:blank")["targetId"]
        self.target = target
        self.session = browser.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        for domain in ("Page", "Runtime", "Network"):
            self.call(domain + ".enable")
        if url != "about:blank":
            self.call("Page.navigate", url=url)

    def call(self, method, **params):
        return self.browser.call(method, self.session, **params)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, seconds=60, what=None):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            try:
                value = self.evaluate(expression)
            except Failure:  # the page is not there yet, between two documents
                value = None
            if value:
                return value
            time.sleep(0.05)
        raise Failure("waited %d s for %s" % (seconds, what or expression))

    def frames(self, count=3):
        """Waits for count animation frames of the page, so that what was drawn is on the screen."""
        self.evaluate("new Promise(r => { let n = %d; const f = () => --n ? requestAnimationFrame(f) : r(1);"
                      " requestAnimationFrame(f); })" % count)

    def screenshot(self):
        import base64
        data = self.call("Page.captureScreenshot", format="png")["data"]
        return read_png(base64.b64decode(data))

    def mouse(self, kind, x, y, button="left", clicks=1):
        self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button,
                  buttons=1 if kind != "mouseReleased" and button == "left" else 0, clickCount=clicks)

    def click(self, x, y):
        self.mouse("mouseMoved", x, y, button="none")
        self.mouse("mousePressed", x, y)
        self.mouse("mouseReleased", x, y)

    def tap(self, x, y):
        """A finger's tap, with the page's touch emulated as on a tablet."""
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def drag(self, start, end, steps=10):
        self.mouse("mouseMoved", *start, button="none")
        self.mouse("mousePressed", *start)
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i / steps
            y = start[1] + (end[1] - start[1]) * i / steps
            self.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y, button="left", buttons=1)
        self.mouse("mouseReleased", *end)

    KEYS = {
        "ArrowUp": 38, "ArrowDown": 40, "ArrowLeft": 37, "ArrowRight": 39, "Enter": 13,
        "Tab": 9, "Escape": 27, "Backspace": 8, "Delete": 46, "Home": 36, "End": 35,
        "Alt": 18,
    }
    # The physical key where it is not named as the key is (the left one of a pair).
    CODES = {"Alt": "AltLeft"}
    # The modifiers' bits in the protocol's key events.
    ALT, SHIFT = 1, 8

    def key(self, key, modifiers=0):
        code = self.KEYS.get(key)
        params = {"key": key, "code": self.CODES.get(key, key), "modifiers": modifiers}
        if key == "Alt":  # as a browser reports Alt itself: held while it goes down, not as it comes up
            params["modifiers"] |= self.ALT
        if code is None:
            code = ord(key.upper())
            params["code"] = "Key" + key.upper() if key.isalpha() else ("Digit" + key if key.isdigit() else key)
            params["text"] = key
        elif key == "Enter":
            params["text"] = "\r"
        params["windowsVirtualKeyCode"] = code
        self.call("Input.dispatchKeyEvent", type="keyDown", **params)
        params.pop("text", None)
        params["modifiers"] = modifiers
        self.call("Input.dispatchKeyEvent", type="keyUp", **params)

    def type(self, text):
        for ch in text:
            self.key(ch)


class Image:
    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self.rows = rows  # bytes of RGB per row

    def pixel(self, x, y):
        row = self.rows[y]
        return tuple(row[3 * x:3 * x + 3])

    def crop(self, x, y, w, h):
        return Image(w, h, [r[3 * x:3 * (x + w)] for r in self.rows[y:y + h]])

    def same(self, other):
        return self.width == other.width and self.height == other.height and self.rows == other.rows

    def differing(self, other):
        count = 0
        for a, b in zip(self.rows, other.rows):
            if a != b:
                count += sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])
        return count

    def find(self, part, near, reach):
        """Where part stands in this image, searched within reach pixels of near; None if nowhere."""
        first = part.rows[0]
        for dy in range(-reach, reach + 1):
            y = near[1] + dy
            if y < 0 or y + part.height > self.height:
                continue
            row = self.rows[y]
            start = max(0, near[0] - reach)
            while True:
                at = row.find(first, 3 * start)
                if at < 0 or at // 3 > near[0] + reach:
                    break
                if at % 3 == 0:
                    x = at // 3
                    if x + part.width <= self.width and all(
                            self.rows[y + i][3 * x:3 * (x + part.width)] == part.rows[i]
                            for i in range(part.height)):
                        return (x, y)
                start = at // 3 + 1
        return None


def read_png(data):
    """8-bit RGB or RGBA, or palette, PNG (not interlaced) as RGB rows."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("not a PNG")
    pos = 8
    idat = b""
    palette = None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if depth != 8 or interlace:
        raise Failure("PNG of depth %d, interlace %d" % (depth, interlace))
    channels = {2: 3, 6: 4, 3: 1, 0: 1}[colour]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    pos = 0
    for _ in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        if colour == 2:
            rows.append(bytes(line))
        elif colour == 6:
            out = bytearray(width * 3)
            out[0::3] = line[0::4]
            out[1::3] = line[1::4]
            out[2::3] = line[2::4]
            rows.append(bytes(out))
        elif colour == 3:
            rows.append(b"".join(palette[3 * v:3 * v + 3] for v in line))
        else:
            rows.append(bytes(v for g in line for v in (g, g, g)))
    return Image(width, height, rows)
