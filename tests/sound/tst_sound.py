#!/usr/bin/env python3
"""zelks-render's sound, read back by readers of its own: Python's wave module for WAV, Debian's sox
for FLAC and Ogg Vorbis (decoded to WAV) and at the other end of a pipe. What is heard (the energy
at the pitch and at the ratio of periods, cancellation, level, beats), the three formats against
one another, standard output for every format and the terminal it refuses, and the output file's
guarantees for a sound.

    tst_sound.py ZELKS_RENDER
"""
import array
import cmath
import math
import os
import pty
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import wave

RENDER = None

FULL_SCALE = 32767
LOUDEST = 0.9 * FULL_SCALE  # where |Amplitud1| + |Amplitud2| lands
RATE = 48000
SECONDS = 3
FADE = 480  # samples of the 10 ms fade at each end


def run(args, cwd=None, **options):
    return subprocess.run([RENDER] + args, cwd=cwd, capture_output=True, timeout=600, **options)


def read_wav(path):
    """The samples, the rate and the channel count of a 16-bit WAV file."""
    with wave.open(path, "rb") as sound:
        assert sound.getsampwidth() == 2, sound.getsampwidth()
        samples = array.array("h", sound.readframes(sound.getnframes()))
        if sys.byteorder != "little":
            samples.byteswap()
        return samples, sound.getframerate(), sound.getnchannels()


def decoded(path, folder):
    """A FLAC or Ogg file decoded by sox into 16-bit WAV, read back."""
    out = os.path.join(folder, os.path.basename(path) + ".decoded.wav")
    subprocess.run(["sox", path, "-b", "16", out], check=True, capture_output=True)
    return read_wav(out)


def power_at(samples, frequency, rate=RATE):
    """The power of the samples at one frequency (Goertzel), between the fades."""
    body = samples[FADE:-FADE]
    coefficient = 2 * math.cos(2 * math.pi * frequency / rate)
    previous = before = 0.0
    for sample in body:
        previous, before = sample + coefficient * previous - before, previous
    return previous * previous + before * before - coefficient * previous * before


def envelope(samples, window, stride):
    """(centre, peak): the largest |sample| of each window of samples, every stride samples."""
    points = []
    for start in range(0, len(samples) - window, stride):
        points.append((start + window / 2, max(abs(s) for s in samples[start:start + window])))
    return points


class Sound(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zelks-sound-")
        self.addCleanup(shutil.rmtree, self.folder)

    def path(self, name):
        return os.path.join(self.folder, name)

    def written(self, args, name="out.wav"):
        result = run(args + ["-o", self.path(name)])
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertEqual(result.stderr, b"")
        return self.path(name)

    def test_energy_at_the_curves_frequencies(self):
        # args, the frequency that carries the sound, frequencies that must be far weaker.
        rows = [
            ("upper curve at the defaults", ["--sound", "upper"], 220, [200, 240, 440]),
            ("middle curve at 8/4 of the pitch", ["--sound", "middle"], 440, [220, 420, 460]),
            ("pitch 330 moves the upper curve", ["--sound", "upper", "--pitch", "330"], 330,
             [220, 310, 350]),
            ("mirrored middle curve at the same pitch", ["--sound", "middle", "--periods2", "-8"],
             440, [220, 420]),
            ("middle curve at 3/4 of a fractional pitch",
             ["--sound", "middle", "--periods2", "3", "--pitch", "200.5"], 150.375, [200.5, 130]),
        ]
        for name, args, heard, quiet in rows:
            with self.subTest(name):
                samples, rate, channels = read_wav(self.written(args))
                self.assertEqual((rate, channels, len(samples)), (RATE, 1, RATE * SECONDS))
                carried = power_at(samples, heard)
                for other in quiet:
                    self.assertGreater(carried, 1000 * power_at(samples, other), other)

    def test_cancellation_and_level(self):
        # args, the largest |sample| expected, or None for silence (every sample within 1 LSB).
        # Between the samples the sum may peak a little above the sampled maximum:
        # cos(pi * 440 / 48000) of the loudest at most is lost.
        equal = ["--periods2", "4", "--amplitude2", "30"]
        rows = [
            ("equal curves in opposite phase cancel", equal + ["--phase", "180"], None),
            ("equal curves at 30 periods in opposite phase cancel",
             ["--periods1", "30", "--periods2", "30", "--amplitude2", "30", "--phase", "180"],
             None),
            ("amplitudes 1 and 1 in opposite phase cancel",
             ["--amplitude1", "1", "--periods2", "4", "--amplitude2", "1", "--phase", "180"],
             None),
            ("both amplitudes zero is silence", ["--amplitude1", "0", "--amplitude2", "0"], None),
            ("middle curve of no periods alone is silence",
             ["--periods2", "0", "--sound", "middle"], None),
            ("equal curves in phase reach 0.9 of full scale", equal + ["--phase", "0"], LOUDEST),
            ("30 and 30 periods the same level as 4 and 4",
             ["--periods1", "30", "--periods2", "30", "--amplitude2", "30", "--phase", "0"],
             LOUDEST),
            ("amplitudes 1 and 1 the same level as 30 and 30",
             ["--amplitude1", "1", "--periods2", "4", "--amplitude2", "1", "--phase", "0"],
             LOUDEST),
            ("the largest amplitudes the same level too",
             ["--amplitude1", "-2147483648", "--periods2", "4", "--amplitude2", "-2147483648",
              "--phase", "0"], LOUDEST),
            ("the upper curve alone on the command's scale", ["--sound", "upper"],
             LOUDEST * 30 / 38),
        ]
        for name, args, loudest in rows:
            with self.subTest(name):
                samples, _, _ = read_wav(self.written(args))
                peak = max(abs(s) for s in samples)
                if loudest is None:
                    self.assertLessEqual(peak, 1)
                else:
                    self.assertLessEqual(peak, round(loudest) + 1)
                    self.assertGreaterEqual(peak, loudest * math.cos(math.pi * 440 / RATE) - 1)
                    # Never clipped: nothing reaches the end of the range.
                    self.assertLess(peak, FULL_SCALE)
                # Faded in and out: the first and last samples are near silence.
                self.assertLessEqual(max(abs(s) for s in samples[:3] + samples[-3:]), 2)

    def test_beats_of_close_period_counts(self):
        # 20 and 19 periods: 220 Hz and 209 Hz beat at 11 Hz. The envelope
        # |30 + 8 e^(i psi)| with psi = 2 pi (209 - 220) t + pi / 2 (phase 90) is least where
        # psi = pi, at t = (k + 3/4) / 11, and there 22 / 38 of the loudest.
        samples, _, _ = read_wav(self.written(["--periods1", "20", "--periods2", "19"]))
        beat = 220 / 20
        window = round(RATE / 209) + 1
        points = [p for p in envelope(samples, window, stride=24)
                  if FADE + window < p[0] < len(samples) - FADE - window]
        # The quietest point of each beat period, 0 to 1/11 s, 1/11 to 2/11 s, ...
        minima = []
        for k in range(math.floor(SECONDS * beat)):
            period = [p for p in points if k / beat <= p[0] / RATE < (k + 1) / beat]
            minima.append(min(period, key=lambda p: p[1]))
        for k, (centre, depth) in enumerate(minima):
            self.assertAlmostEqual(centre / RATE, (k + 0.75) / beat, delta=0.002)
            self.assertAlmostEqual(depth, LOUDEST * 22 / 38, delta=LOUDEST * 0.01)
            # Halfway between two minima the two curves add up.
            loudest = max(p[1] for p in points if abs(p[0] / RATE - (k + 0.25) / beat) < 0.002)
            self.assertAlmostEqual(loudest, LOUDEST, delta=LOUDEST * 0.01)
        spacing = (minima[-1][0] - minima[0][0]) / (len(minima) - 1) / RATE
        self.assertAlmostEqual(1 / spacing, beat, delta=0.05)

    def test_the_three_formats_read_back(self):
        args = ["--periods2", "7", "--phase", "none", "--seconds", "1.5", "--rate", "44100"]
        reference, rate, _ = read_wav(self.written(args, "sound.wav"))
        self.assertEqual((rate, len(reference)), (44100, 66150))
        # sox's own reading of each file: its length, rate and channels.
        for name in ["sound.wav", "sound.flac", "sound.ogg"]:
            with self.subTest(name):
                path = self.written(args, name)
                info = subprocess.run(["soxi", "-s", path], capture_output=True, text=True)
                self.assertEqual(info.stdout.strip(), "66150")
                info = subprocess.run(["soxi", "-r", path], capture_output=True, text=True)
                self.assertEqual(info.stdout.strip(), "44100")
                info = subprocess.run(["soxi", "-c", path], capture_output=True, text=True)
                self.assertEqual(info.stdout.strip(), "1")
        with self.subTest("FLAC sample for sample the WAV"):
            self.assertEqual(decoded(self.path("sound.flac"), self.folder)[0], reference)
        with self.subTest("Ogg Vorbis within its loss"):
            vorbis = decoded(self.path("sound.ogg"), self.folder)[0]
            self.assertEqual(len(vorbis), len(reference))
            error = math.sqrt(sum((a - b) ** 2 for a, b in zip(vorbis, reference)) / len(vorbis))
            level = math.sqrt(sum(a * a for a in reference) / len(reference))
            self.assertLess(error, level / 20)  # better than 26 dB

    def test_standard_output_through_a_pipe(self):
        # format, what reads it at the other end of the pipe, whether its bytes are the file's.
        rows = [
            ("png", ["python3", "-c", "import sys; d = sys.stdin.buffer.read(); "
                     "assert d.startswith(b'\\x89PNG') and d.endswith(b'IEND\\xaeB`\\x82')"],
             True),
            ("svg", ["python3", "-c", "import sys, xml.dom.minidom as m; "
                     "m.parseString(sys.stdin.buffer.read())"], True),
            ("wav", ["sox", "-t", "wav", "-", "-n", "stat"], True),
            ("flac", ["sox", "-t", "flac", "-", "-n", "stat"], False),
            ("ogg", ["sox", "-t", "ogg", "-", "-n", "stat"], False),
        ]
        for fmt, reader, same_bytes in rows:
            with self.subTest(fmt):
                producer = subprocess.Popen([RENDER, "-o", "-", "--format", fmt],
                                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                consumer = subprocess.run(reader, stdin=producer.stdout, capture_output=True)
                producer.stdout.close()
                self.assertEqual(producer.wait(timeout=120), 0)
                self.assertEqual(producer.stderr.read(), b"")
                producer.stderr.close()
                self.assertEqual(consumer.returncode, 0, consumer.stderr.decode())
                if fmt in ("wav", "flac", "ogg"):
                    self.assertIn("Samples read:            144000", consumer.stderr.decode())
                    self.assertNotIn("FAIL", consumer.stderr.decode())
                piped = run(["-o", "-", "--format", fmt]).stdout
                with open(self.written([], "file." + fmt), "rb") as file:
                    in_file = file.read()
                if same_bytes:
                    self.assertEqual(piped, in_file)
                else:
                    with open(self.path("piped." + fmt), "wb") as file:
                        file.write(piped)
                    ours = decoded(self.path("piped." + fmt), self.folder)[0]
                    theirs = decoded(self.path("file." + fmt), self.folder)[0]
                    if fmt == "flac":
                        self.assertEqual(ours, theirs)
                    else:
                        self.assertEqual(len(ours), len(theirs))

    def test_a_terminal_takes_no_binary_file(self):
        for fmt, refused in [("png", True), ("wav", True), ("flac", True), ("ogg", True),
                             ("svg", False)]:
            with self.subTest(fmt):
                master, slave = pty.openpty()
                try:
                    result = subprocess.run([RENDER, "-o", "-", "--format", fmt], stdout=slave,
                                            stderr=subprocess.PIPE, timeout=120)
                    os.set_blocking(master, False)
                    try:
                        shown = os.read(master, 1 << 20)
                    except BlockingIOError:
                        shown = b""
                finally:
                    os.close(master)
                    os.close(slave)
                if refused:
                    self.assertEqual(result.returncode, 2)
                    self.assertEqual(shown, b"")
                    message = result.stderr.decode()
                    self.assertTrue(message.startswith("zelks-render: -o -: "), message)
                    self.assertEqual(message.count("\n"), 1, message)
                    self.assertIn("терминал", message)
                else:
                    self.assertEqual(result.returncode, 0, result.stderr.decode())
                    self.assertIn(b"<svg", shown)

    def test_a_full_device_on_standard_output(self):
        for fmt in ["png", "svg", "wav", "flac", "ogg"]:
            with self.subTest(fmt), open("/dev/full", "wb") as full:
                result = subprocess.run([RENDER, "-o", "-", "--format", fmt], stdout=full,
                                        stderr=subprocess.PIPE, timeout=120)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stderr.decode(), "zelks-render: -o -: не удаётся писать "
                                 "в стандартный вывод: устройство: нет места на диске\n")

    def test_a_broken_pipe_ends_quietly(self):
        producer = subprocess.Popen([RENDER, "--seconds", "600", "-o", "-", "--format", "wav"],
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        head = producer.stdout.read(1000)
        producer.stdout.close()
        self.assertEqual(producer.wait(timeout=120), -signal.SIGPIPE)
        self.assertEqual(producer.stderr.read(), b"")
        producer.stderr.close()
        self.assertTrue(head.startswith(b"RIFF"))

    def test_the_sound_library_is_loaded_for_a_sound_only(self):
        # output, whether libsndfile and its codecs are among the objects the loader maps.
        for name, loaded in [("plot.png", False), ("plot.svg", False), ("sound.wav", True),
                             ("sound.ogg", True)]:
            with self.subTest(name):
                result = run(["--seconds", "0.1", "-o", self.path(name)],
                             env=dict(os.environ, LD_DEBUG="files"))
                self.assertEqual(result.returncode, 0, result.stderr.decode())
                mapped = result.stderr.decode()
                for library in ["libsndfile.so", "libvorbis", "libFLAC"]:
                    self.assertEqual(library in mapped, loaded, library)

    def test_a_sound_library_that_cannot_be_loaded(self):
        # The library replaced, in a mount namespace of the run's own, by an empty file.
        if os.geteuid() != 0 or not shutil.which("unshare"):
            self.skipTest("a mount namespace of its own needs root and unshare (util-linux)")
        library = subprocess.run(["python3", "-c", "import ctypes.util, sys; "
                                  "print(ctypes.util.find_library('sndfile'))"],
                                 capture_output=True, text=True).stdout.strip()
        found = [os.path.join(folder, library) for folder in
                 ["/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/usr/lib", "/lib"]
                 if os.path.exists(os.path.join(folder, library))]
        if library != "libsndfile.so.1" or not found:
            self.skipTest("libsndfile.so.1 is not where this test looks for it")
        empty = self.path("empty")
        open(empty, "wb").close()
        for name in ["sound.wav", "sound.flac", "sound.ogg"]:
            with self.subTest(name):
                target = self.path(name)
                with open(target, "wb") as file:
                    file.write(b"old")
                result = subprocess.run(
                    ["unshare", "--mount", "--propagation", "private", "sh", "-c",
                     'mount --bind "$1" "$(realpath "$2")" && shift 2 && exec "$@"', "sh", empty,
                     found[0], RENDER, "-o", target], capture_output=True, timeout=120)
                if result.returncode != 2 and b"mount" in result.stderr:
                    self.skipTest("bind mounts are not allowed here: " + result.stderr.decode())
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stderr.decode(),
                                 "zelks-render: звук не записан: не удаётся загрузить библиотеку "
                                 "звука libsndfile.so.1 (пакет libsndfile1)\n")
                with open(target, "rb") as file:
                    self.assertEqual(file.read(), b"old")
                # Refused before any file was opened: no temporary was made.
                self.assertEqual([n for n in os.listdir(self.folder) if n.startswith(".")], [])

    def test_a_memory_limit_gives_one_line_or_the_sound(self):
        # Address-space limits (ulimit -v) from where the loader cannot even start the tool to
        # where the sound fits, under C.UTF-8 and under ru_RU.KOI8-R: each run that starts writes
        # its sound whole or says in one line, in the locale's charset, that memory ran out; it
        # never crashes inside libsndfile or its codecs and leaves no temporary. A line may stay
        # UTF-8 under KOI8-R only below the limits where the locale's files can be mapped at all.
        if os.environ.get("ZELKS_SANITIZED"):
            self.skipTest("the sanitizers' shadow memory cannot start under an address-space limit")
        generic = "zelks-render: не хватает памяти\n"
        sound_line = "zelks-render: не хватает памяти, звук не записан\n"
        locales = self.path("locales")
        os.mkdir(locales)
        made = subprocess.run(["localedef", "-i", "ru_RU", "-f", "KOI8-R",
                               os.path.join(locales, "ru_RU.KOI8-R")], capture_output=True)
        rows = [("C.UTF-8", "utf-8")]
        if os.path.exists(os.path.join(locales, "ru_RU.KOI8-R", "LC_CTYPE")):
            rows.append(("ru_RU.KOI8-R", "koi8_r"))
        else:
            print("ru_RU.KOI8-R cannot be made here:", made.stderr.decode(), file=sys.stderr)
        for locale, charset in rows:
            environment = dict(os.environ, LC_ALL=locale, LOCPATH=locales)
            for fmt, magic in [("wav", b"RIFF"), ("flac", b"fLaC"), ("ogg", b"OggS")]:
                outcomes = set()
                for kilobytes in range(6000, 14001, 100):
                    with self.subTest(locale=locale, fmt=fmt, kilobytes=kilobytes):
                        def limit(kilobytes=kilobytes):
                            resource.setrlimit(resource.RLIMIT_AS, (kilobytes * 1024,) * 2)
                        target = self.path("limited." + fmt)
                        result = run(["--seconds", "1", "--rate", "192000", "-o", target],
                                     preexec_fn=limit, env=environment)
                        if result.returncode == 0:
                            with open(target, "rb") as file:
                                self.assertEqual(file.read(4), magic)
                            os.unlink(target)
                            outcomes.add("written")
                        elif result.returncode == 127 and not result.stderr.startswith(
                                b"zelks-render"):
                            # The loader's ("error while loading shared libraries", "cannot
                            # allocate TLS data structures"), before the program runs.
                            outcomes.add("not started")
                        elif (charset != "utf-8" and "recoded" not in outcomes
                              and result.stderr.decode("utf-8", "replace") in {generic, sound_line}):
                            outcomes.add("in UTF-8")  # the locale could not be read
                        else:
                            self.assertEqual(result.returncode, 2, result.stderr)
                            self.assertIn(result.stderr.decode(charset, "replace"),
                                          {generic, sound_line})
                            outcomes.add(result.stderr.decode(charset, "replace"))
                            outcomes.add("recoded")
                        self.assertEqual(os.listdir(self.folder), ["locales"])
                with self.subTest(locale=locale, fmt=fmt, range="covers both outcomes"):
                    self.assertIn("written", outcomes)
                    self.assertIn(sound_line, outcomes)

    def test_the_output_files_guarantees_hold_for_a_sound(self):
        with self.subTest("a replaced file keeps its mode and takes the new content whole"):
            target = self.path("kept.flac")
            with open(target, "wb") as file:
                file.write(b"old" * 100000)
            os.chmod(target, 0o640)
            before = os.stat(target)
            self.written([], "kept.flac")
            after = os.stat(target)
            self.assertEqual(after.st_mode & 0o7777, 0o640)
            self.assertNotEqual(after.st_ino, before.st_ino)  # through a temporary, renamed
            self.assertEqual(len(decoded(target, self.folder)[0]), RATE * SECONDS)
            self.assertEqual(sorted(os.listdir(self.folder)),
                             ["kept.flac", "kept.flac.decoded.wav"])  # no temporary left
        with self.subTest("a file of two names is written in place, under both"):
            first, second = self.path("linked.wav"), self.path("second.wav")
            with open(first, "wb") as file:
                file.write(b"old" * 200000)
            os.link(first, second)
            self.written(["--seconds", "1"], "linked.wav")
            self.assertTrue(os.path.samefile(first, second))
            samples, rate, _ = read_wav(second)
            self.assertEqual((len(samples), rate), (RATE, RATE))
            self.assertEqual(os.stat(second).st_size, 44 + 2 * RATE)  # nothing old after it
        with self.subTest("the file-size limit leaves nothing behind"):
            folder = self.path("limited")
            os.mkdir(folder)

            def limit():
                resource.setrlimit(resource.RLIMIT_FSIZE, (100000, 100000))
            result = run(["-o", "long.wav", "--seconds", "60"], cwd=folder, preexec_fn=limit)
            self.assertEqual(result.returncode, 2)
            self.assertEqual(result.stderr.decode().count("\n"), 1)
            self.assertIn("файл больше допустимого размера", result.stderr.decode())
            self.assertEqual(os.listdir(folder), [])
        with self.subTest("SIGTERM while the sound is written leaves nothing behind"):
            folder = self.path("interrupted")
            os.mkdir(folder)
            producer = subprocess.Popen(
                [RENDER, "-o", "long.flac", "--seconds", "600", "--rate", "192000"], cwd=folder,
                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            # Until the temporary has taken some of the sound: the program is then writing it.
            while producer.poll() is None and not any(
                    name.startswith(".zelks-render-")
                    and os.stat(os.path.join(folder, name)).st_size > 100000
                    for name in os.listdir(folder)):
                time.sleep(0.01)
            producer.send_signal(signal.SIGTERM)
            out, err = producer.communicate(timeout=120)
            self.assertEqual(producer.returncode, 2)
            self.assertEqual((out, err.decode()), (b"", "zelks-render: прервано сигналом SIGTERM\n"))
            self.assertEqual(os.listdir(folder), [])


if __name__ == "__main__":
    RENDER = sys.argv.pop(1)
    unittest.main(verbosity=2)
