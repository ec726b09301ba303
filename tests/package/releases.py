#!/usr/bin/env python3
"""Compares the AppStream <releases> of an XML file with a Debian changelog, read apart from the
build's own reading: the entries, versions and dates by dpkg-parsechangelog, the XML by Python.

    releases.py CHANGELOG XML_FILE

XML_FILE is either the whole metadata or the <releases> element alone. Exits 1, naming the first
difference, when they do not tell the same releases."""

import email.utils
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree


def changelog_releases(path):
    text = subprocess.run(
        ["dpkg-parsechangelog", "-l", path, "--all", "--format", "rfc822"],
        check=True, capture_output=True, text=True).stdout
    releases = []
    for block in text.strip().split("\n\n"):
        fields, changes, in_changes = {}, [], False
        for line in block.split("\n"):
            if in_changes and line.startswith(" "):
                changes.append(line[1:])
                continue
            in_changes = False
            name, _, value = line.partition(":")
            fields[name] = value.strip()
            in_changes = name == "Changes"
        items = []
        for line in changes[1:]:
            if line.startswith("  * "):
                items.append(line[4:].strip())
            elif re.match(r"^    +\S", line) and items:
                items[-1] += " " + line.strip()
        # The date as the trailer line writes it, in its own time zone.
        date = email.utils.parsedate_to_datetime(fields["Date"]).date().isoformat()
        releases.append((fields["Version"], date, items))
    return releases


def xml_releases(path):
    root = ElementTree.parse(path).getroot()
    element = root if root.tag == "releases" else root.find("releases")
    if element is None:
        sys.exit(f"FAIL: {path} has no <releases>")
    releases = []
    for release in element.findall("release"):
        items = [li.text or "" for li in release.findall("description/ul/li")]
        releases.append((release.get("version"), release.get("date"), items))
    return releases


def main():
    changelog, xml_file = sys.argv[1], sys.argv[2]
    expected, found = changelog_releases(changelog), xml_releases(xml_file)
    if not expected:
        sys.exit(f"FAIL: dpkg-parsechangelog finds no entry in {changelog}")
    if expected != found:
        sys.exit(f"FAIL: the releases of {xml_file}\n  {found}\ndiffer from {changelog}\n  {expected}")


main()
