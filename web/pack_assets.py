#!/usr/bin/env python3
"""Lays out the assets the browser build packs into its data download, holding only what the game
reads: the layouts, the PNG pictures, the sounds and the ad settings.

Each sound goes in the smaller of its FLAC file and an Ogg Vorbis encoding of it (sox, quality
3: a quarter of the bytes for music; a click of a few hundred samples stays FLAC, whose frame
costs less than Vorbis's headers); the layouts then name the file that was packed.

The download comes in two parts. OUT_DIR/assets is what the opening screen and the menu draw,
which the game waits for: the layouts, the sounds, the ad settings and the pictures that the
layouts name in the opening scene and in the menu's objects (FIRST_SCREENS). OUT_DIR/later/assets
is the rest of the pictures (the editor's controls and panels, the figures' layers, the tiles,
the backgrounds, the gallery's samples), which the page fetches once the first frame is up; the
first part lists them in late-assets.txt, so that the game takes a picture of them that is not
there yet for one on its way (platform/engine/LateAssets.h) and draws it when it comes.

Usage: pack_assets.py ASSETS_DIR OUT_DIR. Both folders are made afresh. Left out are the
pictures' SVG drawings (src/) and manifest.json, which only the asset tools use, and the tools
themselves. The layouts are written without their indentation: the same JSON values, less than
half the bytes (a layout error in the browser then names line 1; the desktop game reads the
indented files).
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

PICTURE_TOOL_FILES = {"src", "manifest.json"}
# What the first screens draw: each layout with the path of the object whose subtree is drawn
# (the empty path: the whole scene). The game starts at the opening scene, which shows the menu.
FIRST_SCREENS = [("Opening.json", ()), ("Main.json", ("Canvas", "MainPanel")), ("Main.json", ("Surround",))]
LATE_LIST = "late-assets.txt"
VORBIS_QUALITY = "3"


def pictures_named(value, found):
    """Adds to `found` every picture file a layout value names."""
    if isinstance(value, str) and value.endswith(".png"):
        found.add(value)
    elif isinstance(value, list):
        for item in value:
            pictures_named(item, found)
    elif isinstance(value, dict):
        for item in value.values():
            pictures_named(item, found)


def subtree(objects, path):
    """The object at `path` (names from a scene root) among `objects`, as a list; [] if none."""
    found = []
    for depth, name in enumerate(path):
        if depth > 0:
            objects = found[0].get("children", [])
        found = [o for o in objects if o.get("name") == name][:1]
        if not found:
            return []
    return found


def first_screen_pictures(layouts):
    """The pictures, as paths under pictures/, that the first screens draw."""
    found = set()
    for name, path in FIRST_SCREENS:
        with open(os.path.join(layouts, name), encoding="utf-8") as text:
            objects = json.load(text)["objects"]
        pictures_named(subtree(objects, path) if path else objects, found)
    return found


def copy_pictures(source, first, later, first_screens):
    """Copies the pictures into the first or the later part; returns the later ones' paths."""
    late = []
    for folder, subfolders, files in os.walk(source):
        if folder == source:
            subfolders[:] = [name for name in subfolders if name not in PICTURE_TOOL_FILES]
        subfolders.sort()
        for name in sorted(files):
            if not name.endswith(".png"):
                continue
            relative = os.path.relpath(os.path.join(folder, name), source)
            goes_later = relative.replace(os.sep, "/") not in first_screens
            target = os.path.join(later if goes_later else first, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(os.path.join(folder, name), target)
            if goes_later:
                late.append("pictures/" + relative.replace(os.sep, "/"))
    return late


def pack_sounds(source, target):
    """Copies each sound in its smaller form; returns {old name: packed name} of those renamed."""
    os.makedirs(target)
    renamed = {}
    with tempfile.TemporaryDirectory() as scratch:
        for name in sorted(os.listdir(source)):
            path = os.path.join(source, name)
            stem, extension = os.path.splitext(name)
            if extension != ".flac":
                shutil.copyfile(path, os.path.join(target, name))
                continue
            vorbis = os.path.join(scratch, stem + ".ogg")
            done = subprocess.run(["sox", path, "-C", VORBIS_QUALITY, vorbis], capture_output=True, text=True)
            if done.returncode != 0:
                raise SystemExit("pack_assets.py: sox cannot write Ogg Vorbis (%s): %s"
                                 % (name, done.stderr.strip()))
            if os.path.getsize(vorbis) < os.path.getsize(path):
                shutil.copyfile(vorbis, os.path.join(target, stem + ".ogg"))
                renamed[name] = stem + ".ogg"
            else:
                shutil.copyfile(path, os.path.join(target, name))
    return renamed


def renamed_values(value, renamed):
    """The layout value with every string that names a renamed file replaced by its new name."""
    if isinstance(value, str):
        return renamed.get(value, value)
    if isinstance(value, list):
        return [renamed_values(item, renamed) for item in value]
    if isinstance(value, dict):
        return {key: renamed_values(item, renamed) for key, item in value.items()}
    return value


def compact_layouts(source, target, renamed):
    os.makedirs(target)
    for name in sorted(os.listdir(source)):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(source, name), encoding="utf-8") as text:
            layout = renamed_values(json.load(text), renamed)
        with open(os.path.join(target, name), "w", encoding="utf-8") as out:
            json.dump(layout, out, ensure_ascii=False, separators=(",", ":"))


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__.split("\n\n")[1])
    assets, out, later = sys.argv[1], os.path.join(sys.argv[2], "assets"), os.path.join(sys.argv[2], "later", "assets")
    shutil.rmtree(out, ignore_errors=True)
    shutil.rmtree(later, ignore_errors=True)
    renamed = pack_sounds(os.path.join(assets, "sounds"), os.path.join(out, "sounds"))
    compact_layouts(os.path.join(assets, "layouts"), os.path.join(out, "layouts"), renamed)
    late = copy_pictures(os.path.join(assets, "pictures"), os.path.join(out, "pictures"),
                         os.path.join(later, "pictures"), first_screen_pictures(os.path.join(assets, "layouts")))
    with open(os.path.join(out, LATE_LIST), "w", encoding="utf-8") as listing:
        listing.write("".join(path + "\n" for path in late))
    shutil.copytree(os.path.join(assets, "ads"), os.path.join(out, "ads"))


if __name__ == "__main__":
    main()
