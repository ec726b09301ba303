#!/usr/bin/env python3
"""The zip's README.txt as a Russian Notepad reads it: UTF-8 with a byte-order mark, Windows' line
ends throughout, Russian first and then English, each half saying what to do, what the program
needs, what to do about SmartScreen's warning, where the licences and the source are, and which
build to use on Linux with the fonts Wine needs; every file and folder it lists is in the zip.

    readme.py ZIP    exit 0 passed, 1 failed
"""
import re
import sys
import zipfile


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


with zipfile.ZipFile(sys.argv[1]) as archive:
    names = archive.namelist()
    readmes = [name for name in names if name.count("/") == 1 and name.endswith("/README.txt")]
    if len(readmes) != 1:
        fail(f"the zip holds no README.txt at its top: {names[:10]}")
    root = readmes[0].split("/")[0]
    data = archive.read(readmes[0])

if not data.startswith(b"\xef\xbb\xbf"):
    fail("README.txt has no UTF-8 byte-order mark")
try:
    text = data[3:].decode("utf-8")
except UnicodeDecodeError as error:
    fail(f"README.txt is not UTF-8: {error}")
if re.search(r"(?<!\r)\n|\r(?!\n)", text):
    fail("README.txt has a line end that is not CR LF")
if "@" in text:
    fail(f"README.txt holds an unreplaced placeholder: {text[text.index('@') - 20:][:60]!r}")
lines = text.split("\r\n")
if not re.search("[А-Яа-яЁё]{3}", lines[0]) or not re.match(r"Зелки [0-9.]+ для Windows", lines[0]):
    fail(f"README.txt does not begin in Russian: {lines[0]!r}")

english_start = text.find("Зелки", len(lines[0]))
if english_start < 0 or "for Windows" not in text[english_start:].split("\r\n")[0]:
    fail("README.txt has no English half after the Russian one")
halves = {"Russian": text[:english_start], "English": text[english_start:]}
cyrillic = re.compile("[А-Яа-яЁё]")
english_words = len(re.findall(r"\b(the|and|of|is|to)\b", halves["English"]))
russian_letters = len(cyrillic.findall(halves["Russian"]))
if english_words < 30 or russian_letters < 1000:
    fail(f"the halves are not one Russian, one English ({russian_letters} Cyrillic letters, {english_words} English words)")
if len(re.findall(r"\b(the|and|of)\b", halves["Russian"])) > 3:
    fail("the Russian half holds English prose")

# What each half must say, as (what, words of the Russian half, words of the English half).
topics = [
    ("what to do", ["Распакуйте", "zelks.exe", "ничего не"], ["Unzip", "zelks.exe", "writes nothing"]),
    ("what it needs", ["64-разрядная", "Windows 10", "1809", "Windows 11"],
     ["64-bit", "Windows 10", "1809", "Windows 11"]),
    ("SmartScreen", ["SmartScreen", "Подробнее", "Выполнить в любом случае", "Разблокировать"],
     ["SmartScreen", "More info", "Run anyway", "Unblock"]),
    ("the licences", ["LICENSE.txt", "licenses\\Qt\\", "GNU LGPL"], ["LICENSE.txt", "licenses\\Qt\\", "GNU LGPL"]),
    ("the source", ["apt-get source qt6-base=", "scripts/dev.sh windows"],
     ["apt-get source qt6-base=", "scripts/dev.sh windows"]),
    ("Linux and Wine's fonts", ["сборку Зелок для Linux", "fonts-wine", "fonts-liberation2",
                                '"Arial"="Liberation Sans"', '"Times New Roman"="Liberation Serif"'],
     ["Linux build", "fonts-wine", "fonts-liberation2", '"Arial"="Liberation Sans"',
      '"Times New Roman"="Liberation Serif"']),
]
for topic, russian, english in topics:
    for half, words in (("Russian", russian), ("English", english)):
        missing = [word for word in words if word not in halves[half]]
        if missing:
            fail(f"the {half} half says nothing of {topic}: no {missing}")

# Every file and folder the listing names is in the zip.
listed = set(re.findall(r"^(zelks\.exe|README\.txt|LICENSE\.txt|licenses\\[^\\ ,]+\\)", text, re.M))
for entry in listed:
    path = f"{root}/" + entry.replace("\\", "/")
    if not any(name == path or name.startswith(path) for name in names):
        fail(f"README.txt lists {entry}, which the zip does not hold")
if len(listed) < 7:
    fail(f"README.txt lists only {sorted(listed)}")
print(f"README.txt: BOM, CR LF, Russian then English, {len(topics)} topics in each, {len(listed)} entries listed")
