#!/usr/bin/env python3
"""Lays out the assets the browser build packs into its data download, holding only what the game
reads: the layouts, the PNG pictures, the sounds and the ad settings.

Usage: pack_assets.py ASSETS_DIR OUT_DIR. OUT_DIR/assets is made afresh. Left out are the
pictures' SVG drawings (src/) and manifest.json, which only the asset tools use, and the tools
themselves. The layouts are written without their indentation: the same JSON values, less than
half the bytes (a layout error in the browser then names line 1; the desktop game reads the
indented files).
"""
import json
import os
import shutil
import sys

PICTURE_TOOL_FILES = {"src", "manifest.json"}


def copy_pictures(source, target):
    for folder, subfolders, files in os.walk(source):
        if folder == source:
            subfolders[:] = [name for name in subfolders if name not in PICTURE_TOOL_FILES]
        for name in files:
            if name.endswith(".png"):
                relative = os.path.relpath(os.path.join(folder, name), source)
                os.makedirs(os.path.dirname(os.path.join(target, relative)), exist_ok=True)
                shutil.copyfile(os.path.join(folder, name), os.path.join(target, relative))


def compact_layouts(source, target):
    os.makedirs(target)
    for name in sorted(os.listdir(source)):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(source, name), encoding="utf-8") as text:
            layout = json.load(text)
        with open(os.path.join(target, name), "w", encoding="utf-8") as out:
            json.dump(layout, out, ensure_ascii=False, separators=(",", ":"))


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__.split("\n\n")[1])
    assets, out = sys.argv[1], os.path.join(sys.argv[2], "assets")
    shutil.rmtree(out, ignore_errors=True)
    compact_layouts(os.path.join(assets, "layouts"), os.path.join(out, "layouts"))
    copy_pictures(os.path.join(assets, "pictures"), os.path.join(out, "pictures"))
    for folder in ("sounds", "ads"):
        shutil.copytree(os.path.join(assets, folder), os.path.join(out, folder))


if __name__ == "__main__":
    main()
