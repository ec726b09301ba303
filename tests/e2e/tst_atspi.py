#!/usr/bin/python3
# The program as a screen reader meets it: started in its own X server, on the session bus of
# dbus-run-session with the desktop's accessibility bus, and read and driven through AT-SPI with
# pyatspi, as Orca reads and drives it. Every input is found by its name; Amplitud2 is set through
# the value interface, and the picture on the screen and the plot area's description follow.
#
#   dbus-run-session -- /usr/bin/python3 tst_atspi.py ZELKS ZELKS_RENDER
#
# Exit code 0: passed; 77: skipped (no X server can start here); anything else: failed.
import os
import subprocess
import sys
import tempfile
import time

import dbus
import pyatspi

SKIPPED = 77
PLOT_SIDE = 361
GROUP_PERIODS = "Число отображаемых периодов"
GROUP_AMPLITUDE = "Амплитуда колебания"

# Each input: its role, its name, its description, its value, minimum and maximum.
INPUTS = [
    ("spin button", "График1: Число пер.", GROUP_PERIODS, 4, 1, 20),
    ("spin button", "График1: Амплитуда", GROUP_AMPLITUDE, 30, 1, 30),
    ("spin button", "График2: Число пер.", GROUP_PERIODS, 8, 0, 20),
    ("spin button", "График2: Амплитуда", GROUP_AMPLITUDE, 8, 1, 30),
    ("spin button", "Масштаб", "Масштаб, пикселей на радиан", 13, 1, 50),
    ("spin button", "Деталировка", "Деталировка, отсчётов на радиан", 5, 1, 100),
    ("combo box", "Фаза", "Начальный угол", None, None, None),
]
SWATCHES = ["График1: Цвет", "График2: Цвет", "Цвет 3 графика", "Цвет осей", "Цвет фона"]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, flush=True)
    return condition


def wait_for(condition, seconds=20.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.1)
    return condition()


FREE_DISPLAYS = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support",
                             "free-displays")


def start_x_server(folder):
    """Xvfb on a display number no X server holds (the next one tried when another test takes it
    at the same moment); None when it cannot start."""
    free = subprocess.run([FREE_DISPLAYS, "500", "599"], capture_output=True, text=True)
    for number in free.stdout.split():
        read_end, write_end = os.pipe()
        try:
            server = subprocess.Popen(
                ["Xvfb", f":{number}", "-displayfd", str(write_end), "-screen", "0",
                 "1024x768x24", "-nolisten", "tcp"],
                pass_fds=(write_end,), stderr=open(os.path.join(folder, "xvfb.log"), "wb"))
        except FileNotFoundError:
            os.close(read_end)
            os.close(write_end)
            return None, None
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            reported = numbers.readline().strip()
        if reported:
            return server, ":" + reported
        server.kill()
        server.wait()
    return None, None


def enable_accessibility():
    """What a screen reader does when it starts: tells the desktop that it listens."""
    bus = dbus.SessionBus()
    status = dbus.Interface(bus.get_object("org.a11y.Bus", "/org/a11y/bus"),
                            "org.freedesktop.DBus.Properties")
    status.Set("org.a11y.Status", "IsEnabled", dbus.Boolean(True))
    status.Set("org.a11y.Status", "ScreenReaderEnabled", dbus.Boolean(True))


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def named(app, role, name):
    return [node for node in descendants(app)
            if node.getRoleName() == role and node.name == name]


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def plot_region(app, display, folder, name):
    """The plot area on the screen, cut out of a screenshot of the root window."""
    plot = named(app, "image", "График")[0]
    x, y, width, height = plot.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    shot = os.path.join(folder, name + "-screen.png")
    region = os.path.join(folder, name + ".png")
    environment = dict(os.environ, DISPLAY=display)
    subprocess.run(["import", "-window", "root", shot], check=True, env=environment)
    subprocess.run(["convert", shot, "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage",
                    region], check=True)
    return region, (width, height)


def differing_pixels(first, second):
    """How many pixels differ; compare prints the count and exits 1 when there are some."""
    done = subprocess.run(["compare", "-metric", "AE", first, second, "null:"],
                          capture_output=True, text=True)
    if done.returncode > 1:
        return -1
    return int(float(done.stderr.split()[0]))


def reference(render, folder, name, options):
    path = os.path.join(folder, name + "-reference.png")
    subprocess.run([render] + options + ["-o", path], check=True)
    return path


def main():
    zelks, render = sys.argv[1], sys.argv[2]
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        print("FAIL: no session bus; run this under dbus-run-session")
        return 1
    folder = tempfile.mkdtemp(prefix="tst_atspi-")
    server, display = start_x_server(folder)
    if server is None:
        print("SKIP: Xvfb cannot start here")
        return SKIPPED
    program = None
    try:
        enable_accessibility()
        home = os.path.join(folder, "home")
        os.mkdir(home)
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY",
                                      "QT_LINUX_ACCESSIBILITY_ALWAYS_ON")}
        environment.update(DISPLAY=display, HOME=home)
        program = subprocess.Popen([zelks], env=environment)
        app = wait_for(lambda: find_application(program.pid), 30)
        if not check(app is not None, "the program does not appear on the accessibility bus"):
            return 1
        check(wait_for(lambda: named(app, "image", "График"), 20), "no graphic named График")

        for role, name, description, value, minimum, maximum in INPUTS:
            found = named(app, role, name)
            if not check(len(found) == 1, "%s %r found %d times" % (role, name, len(found))):
                continue
            node = found[0]
            check(node.description == description,
                  "%r is described as %r" % (name, node.description))
            check(showing(node), "%r is not showing" % name)
            if value is None:
                continue
            values = node.queryValue()
            check((values.currentValue, values.minimumValue, values.maximumValue)
                  == (value, minimum, maximum),
                  "%r: value %s in %s..%s" % (name, values.currentValue, values.minimumValue,
                                              values.maximumValue))
            arrows = sorted(child.name for child in descendants(node)
                            if child.getRoleName() == "push button")
            check(arrows == ["больше", "меньше"], "%r has the arrows %r" % (name, arrows))
        for name in SWATCHES:
            check(len(named(app, "push button", name)) == 1, "no one swatch named %r" % name)

        region, size = wait_for(lambda: plot_region(app, display, folder, "start"), 5)
        check(size == (PLOT_SIDE, PLOT_SIDE), "the plot area is %dx%d" % size)
        start = reference(render, folder, "start", [])
        check(wait_for(lambda: differing_pixels(
            plot_region(app, display, folder, "start")[0], start) == 0, 20),
            "the start-up picture is not zelks-render's")

        amplitude = named(app, "spin button", "График2: Амплитуда")[0]
        amplitude.queryValue().currentValue = 20.0
        check(wait_for(lambda: amplitude.queryValue().currentValue == 20.0, 10),
              "Amplitud2 reads %s after 20 was set" % amplitude.queryValue().currentValue)
        field = [child for child in descendants(amplitude) if child.getRoleName() == "text"][0]
        text = field.queryText()
        check(text.getText(0, text.characterCount) == "20", "the field does not show 20")
        changed = reference(render, folder, "changed", ["--amplitude2", "20"])
        check(differing_pixels(start, changed) > 0, "amplitude 20 draws the same picture")
        check(wait_for(lambda: differing_pixels(
            plot_region(app, display, folder, "changed")[0], changed) == 0, 20),
            "the picture after the change is not zelks-render's with --amplitude2 20")
        plot = named(app, "image", "График")[0]
        check(wait_for(lambda: "амплитуда 20," in plot.description, 10),
              "the plot area's description did not follow: %r" % plot.description)

        # A value beyond the range is brought into it, as the arrows bring it.
        amplitude.queryValue().currentValue = 99.0
        check(wait_for(lambda: amplitude.queryValue().currentValue == 30.0, 10),
              "Amplitud2 reads %s after 99 was set" % amplitude.queryValue().currentValue)

        # An entry of the phase box chosen through its list, as a pick from the list chooses it.
        phase = named(app, "combo box", "Фаза")[0]
        entry = [node for node in descendants(phase)
                 if node.getRoleName() == "list item" and node.name == "0"][0]
        actions = entry.queryAction()
        toggle = [i for i in range(actions.nActions) if actions.getName(i) == "Toggle"]
        if check(toggle, "the phase entry 0 cannot be chosen"):
            actions.doAction(toggle[0])
            check(wait_for(lambda: "начальная фаза 0°" in plot.description, 10),
                  "the phase did not become 0: %r" % plot.description)
            phase_text = [child for child in descendants(phase)
                          if child.getRoleName() == "text"][0].queryText()
            check(phase_text.getText(0, phase_text.characterCount) == "0",
                  "the phase box does not show 0")

        # The about view's OK, hidden in the plot view, takes no press: the plot view stays.
        ok = named(app, "push button", "OK")
        if check(len(ok) == 1 and not showing(ok[0]), "no one hidden OK in the plot view"):
            ok[0].queryAction().doAction(0)
            time.sleep(0.5)  # a press would have switched the view by now
            check(showing(amplitude) and not [node for node in named(app, "text", "О программе")
                                              if showing(node)],
                  "the hidden OK switched to the about view")

        # While the colour dialog runs the window takes no input from the bus either: neither the
        # menu's "О программе" nor a value; the dialog's own Отмена closes it.
        named(app, "push button", "Цвет фона")[0].queryAction().doAction(0)
        cancel = wait_for(lambda: named(app, "push button", "Отмена"), 20)
        if check(cancel, "the colour dialog did not open"):
            named(app, "menu item", "О программе")[0].queryAction().doAction(0)
            amplitude.queryValue().currentValue = 5.0
            time.sleep(0.5)  # a press or a value would have been taken by now
            check(showing(amplitude) and amplitude.queryValue().currentValue == 30.0,
                  "the window took input while the colour dialog ran")
            cancel[0].queryAction().doAction(0)
            check(wait_for(lambda: not named(app, "push button", "Отмена"), 20),
                  "the colour dialog did not close")

        # The about view through the menu: its text and link show, the inputs no longer do.
        about = named(app, "menu item", "О программе")[0]
        about.queryAction().doAction(0)
        memo = wait_for(lambda: [node for node in named(app, "text", "О программе")
                                 if showing(node)], 10)
        if check(memo, "the about text does not show"):
            memo_text = memo[0].queryText()
            check(memo_text.getText(0, memo_text.characterCount)
                  .startswith("Программа позволяет узнать форму сигнала"),
                  "the about text does not read as written")
        links = [node for node in descendants(app) if node.getRoleName() == "link"]
        check(len(links) == 1 and showing(links[0]), "no link shows in the about view")
        check(not showing(amplitude), "Amplitud2 still shows in the about view")
    finally:
        if program is not None:
            program.kill()
            program.wait()
        server.terminate()
        server.wait()
    if failures:
        print("%d check(s) failed; pictures in %s" % (len(failures), folder))
        return 1
    subprocess.run(["rm", "-rf", folder])
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
