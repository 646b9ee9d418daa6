#!/usr/bin/env python3
"""Builds help.chm: the UTF-8 sources turned into Shift-JIS (the help viewer reads a
Japanese help file in code page 932), then compiled with chmcmd.
Usage: build_help.py SOURCE_DIR WORK_DIR TARGET_CHM"""
import os
import shutil
import subprocess
import sys


def main():
    source, work, target = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    for name in sorted(os.listdir(source)):
        if name.endswith((".py",)):
            continue
        text = open(os.path.join(source, name), encoding="utf-8").read()
        text = text.replace("charset=UTF-8", "charset=Shift_JIS")
        try:
            data = text.encode("cp932")
        except UnicodeEncodeError as error:
            sys.exit(f"{name}: a character that Shift-JIS lacks: {error}")
        with open(os.path.join(work, name), "wb") as f:
            f.write(data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n"))
    result = subprocess.run(["chmcmd", "--verbosity", "1", "tapesto.hhp"], cwd=work,
                            capture_output=True, text=True, encoding="latin-1")
    chm = os.path.join(work, "help.chm")
    if result.returncode != 0 or not os.path.isfile(chm):
        sys.exit(f"chmcmd failed:\n{result.stdout}{result.stderr}")
    shutil.copyfile(chm, target)


main()
