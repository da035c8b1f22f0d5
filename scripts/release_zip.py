#!/usr/bin/env python3
"""Writes the Windows release zip from a Windows build directory.

    release_zip.py BUILD_DIR OUT_DIR SOURCE_DIR

BUILD_DIR/release.txt (written by CMake) names the version, the architecture
(win32 or win64) and the binaries in BUILD_DIR/bin; the help file is taken
when the build made it.  The zip, tarvik-VERSION-ARCH.zip, holds one folder,
tarvik-VERSION, with the binaries, the help file,
README.txt and LICENSE.txt (both with Windows line ends).  The same inputs
give the same bytes: fixed entry order, fixed time stamps (the last commit's
time, or SOURCE_DATE_EPOCH), fixed attributes and compression.  Prints the
zip's path.
"""
import os
import subprocess
import sys
import tempfile
import time
import zipfile

# What each file is, for the README's list (by lower-case name).
DESCRIPTIONS = {
    "launcher.exe": "the program you start",
    "tarvik32.dll": "the directory comparer, also a File Manager extension",
    "qrt32.dll": "the table engine the comparer keeps its lists in",
    "pelun32.dll": "the directory size scanner (Tools menu)",
    "qrtpas.dll": "number conversions of the table engine",
    "tarvik.exe": "the command-line comparer",
    "tarvik.hlp": "the help file (Help > Index)",
    "tarvik.cnt": "the help file's contents",
    "readme.txt": "this file",
    "license.txt": "the licence (MIT)",
}
HELP_FILES = ["TARVIK.HLP", "TARVIK.CNT"]

# What the README says that differs between the two builds.
ARCHITECTURES = {
    "win32": {
        "@BITS@": "32",
        "@RUNS_ON@": "It runs on 32-bit and 64-bit\nWindows (and under Wine)",
        "@SYSTEM_FOLDER@": "C:\\Windows\\SysWOW64 on 64-bit Windows,\nC:\\Windows\\System32 on 32-bit Windows",
    },
    "win64": {
        "@BITS@": "64",
        "@RUNS_ON@": "It runs on 64-bit Windows\n(and under 64-bit Wine)",
        "@SYSTEM_FOLDER@": "C:\\Windows\\System32, which holds the\n64-bit libraries on 64-bit Windows",
    },
}


def fail(message):
    sys.exit("package: " + message)


def read_release_list(build_dir):
    path = os.path.join(build_dir, "release.txt")
    version, arch, binaries = None, "win32", []
    try:
        with open(path) as listing:
            for line in listing:
                words = line.split()
                if len(words) == 2 and words[0] == "version":
                    version = words[1]
                elif len(words) == 2 and words[0] == "arch":
                    arch = words[1]
                elif len(words) == 2 and words[0] == "binary":
                    binaries.append(words[1])
    except OSError as error:
        fail(f"cannot read {path} ({error.strerror}): configure and build the Windows build first")
    if not version or not binaries:
        fail(f"{path} names no version or no binary")
    if arch not in ARCHITECTURES:
        fail(f"{path} names the architecture {arch}, neither win32 nor win64")
    return version, arch, binaries


def release_time(source_dir):
    """The time stamp of every entry: reproducible for the same sources."""
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if not epoch:
        try:
            epoch = subprocess.run(["git", "-C", source_dir, "log", "-1", "--format=%ct"],
                                   capture_output=True, text=True, check=True).stdout.strip()
        except (OSError, subprocess.CalledProcessError):
            epoch = ""
    seconds = int(epoch) if epoch.isdigit() else 0
    return max(time.gmtime(seconds)[:6], (1980, 1, 1, 0, 0, 0))  # zip times start in 1980


def help_files(bin_dir):
    """The help file and its contents file, whatever the case of their names."""
    wanted = {name.lower() for name in HELP_FILES}
    return sorted(name for name in os.listdir(bin_dir)
                  if name.lower() in wanted and os.path.isfile(os.path.join(bin_dir, name)))


def windows_text(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("ascii")


def read_file(path):
    try:
        with open(path, "rb") as source:
            return source.read()
    except OSError as error:
        fail(f"cannot read {path} ({error.strerror}): build the Windows build first")


def readme(source_dir, version, arch, names):
    with open(os.path.join(source_dir, "packaging", "README.txt")) as template:
        text = template.read()
    for placeholder, words in ARCHITECTURES[arch].items():
        text = text.replace(placeholder, words)
    width = max(len(name) for name in names) + 2
    files = "\n".join(name.ljust(width) + DESCRIPTIONS.get(name.lower(), "") for name in names)
    title = f"Tarvik {version} for {ARCHITECTURES[arch]['@BITS@']}-bit Windows"
    return (text.replace("@VERSION@", version).replace("@ARCH@", arch)
            .replace("@UNDERLINE@", "=" * len(title)).replace("@FILES@", files))


def entry(folder, name, date_time):
    info = zipfile.ZipInfo(f"{folder}/{name}", date_time)
    info.create_system = 0          # MS-DOS attributes
    info.external_attr = 0x20       # archive
    info.compress_type = zipfile.ZIP_DEFLATED
    return info


def write_zip(path, folder, contents, date_time):
    """Writes beside the target, then replaces it: a failure keeps the old zip."""
    handle, temporary = tempfile.mkstemp(dir=os.path.dirname(path), suffix=".part")
    os.close(handle)
    try:
        with zipfile.ZipFile(temporary, "w", compresslevel=9) as archive:
            for name in sorted(contents, key=str.lower):
                archive.writestr(entry(folder, name, date_time), contents[name])
        umask = os.umask(0)
        os.umask(umask)
        os.chmod(temporary, 0o666 & ~umask)  # mkstemp makes it private
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def main():
    if len(sys.argv) != 4:
        fail("usage: release_zip.py BUILD_DIR OUT_DIR SOURCE_DIR")
    build_dir, out_dir, source_dir = sys.argv[1:]
    version, arch, binaries = read_release_list(build_dir)
    bin_dir = os.path.join(build_dir, "bin")

    contents = {name: read_file(os.path.join(bin_dir, name)) for name in binaries}
    for name in help_files(bin_dir):
        contents[name] = read_file(os.path.join(bin_dir, name))
    with open(os.path.join(source_dir, "LICENSE")) as licence:
        contents["LICENSE.txt"] = windows_text(licence.read())
    names = sorted(list(contents) + ["README.txt"], key=str.lower)
    contents["README.txt"] = windows_text(readme(source_dir, version, arch, names))

    os.makedirs(out_dir, exist_ok=True)
    path = os.path.join(out_dir, f"tarvik-{version}-{arch}.zip")
    write_zip(path, f"tarvik-{version}", contents, release_time(source_dir))
    if not any(name.lower() == "tarvik.hlp" for name in contents):
        print("package: note: the build made no TARVIK.HLP; the zip has no help file", file=sys.stderr)
    print(path)


if __name__ == "__main__":
    main()
