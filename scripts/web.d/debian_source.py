#!/usr/bin/env python3
"""Fetches one Debian source package from the package sources apt uses, and unpacks it.

Every byte is checked before use: the suite's InRelease must carry a good signature from the Debian
archive keyring (gpgv), the Sources index must match the SHA256 the signed InRelease lists, and each
source file must match the SHA256 and size the Sources index lists. Anything else stops the fetch with
the name of the file at fault. Host names are never printed: they are the machine's business.
"""
import argparse
import glob
import hashlib
import lzma
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.request

ARCHIVE_KEYRING = "/usr/share/keyrings/debian-archive-keyring.gpg"
SOURCES_INDEX = "main/source/Sources.xz"


class FetchError(Exception):
    pass


def parse_deb822(text):
    """Stanzas of a deb822 file as dicts; continuation lines are joined with newlines."""
    stanzas, current, key = [], {}, None
    for line in text.splitlines():
        if line.startswith("#"):
            continue
        if not line.strip():
            if current:
                stanzas.append(current)
            current, key = {}, None
        elif line[0] in " \t" and key:
            current[key] += "\n" + line.strip()
        elif ":" in line:
            key, value = line.split(":", 1)
            key = key.strip()
            current[key] = value.strip()
    if current:
        stanzas.append(current)
    return stanzas


def repositories_from_sources(text):
    """(uri, suite) pairs of the enabled deb/deb-src entries of a deb822 .sources file."""
    pairs = []
    for stanza in parse_deb822(text):
        types = stanza.get("Types", "").split()
        if stanza.get("Enabled", "yes").lower() == "no" or not {"deb", "deb-src"} & set(types):
            continue
        if "main" not in stanza.get("Components", "").split():
            continue
        for uri in stanza.get("URIs", "").split():
            for suite in stanza.get("Suites", "").split():
                pairs.append((uri.rstrip("/"), suite))
    return pairs


def repositories_from_list(text):
    """(uri, suite) pairs of the one-line format: deb [options] uri suite component..."""
    pairs = []
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        line = re.sub(r"\[[^\]]*\]", " ", line)
        words = line.split()
        if len(words) >= 4 and words[0] in ("deb", "deb-src") and "main" in words[3:]:
            pairs.append((words[1].rstrip("/"), words[2]))
    return pairs


def configured_repositories(apt_dir="/etc/apt"):
    pairs = []
    for path in sorted(glob.glob(os.path.join(apt_dir, "sources.list.d", "*.sources"))):
        pairs += repositories_from_sources(pathlib.Path(path).read_text())
    for path in [os.path.join(apt_dir, "sources.list")] + sorted(
            glob.glob(os.path.join(apt_dir, "sources.list.d", "*.list"))):
        if os.path.exists(path):
            pairs += repositories_from_list(pathlib.Path(path).read_text())
    unique = []
    for pair in pairs:
        if pair not in unique:
            unique.append(pair)
    return unique


def sha256_entries(text, field):
    """{name: (sha256, size)} from a 'sha size name' multi-line field such as SHA256 or Checksums-Sha256."""
    entries = {}
    for line in text.get(field, "").splitlines():
        words = line.split()
        if len(words) == 3:
            entries[words[2]] = (words[0].lower(), int(words[1]))
    return entries


def check_sha256(name, data, expected_sha, expected_size):
    actual = hashlib.sha256(data).hexdigest()
    if actual != expected_sha or len(data) != expected_size:
        raise FetchError(f"checksum mismatch for {name}: the signed index lists SHA256 {expected_sha} "
                         f"({expected_size} bytes), the file has {actual} ({len(data)} bytes); stopped")


def find_source(sources_text, package, version):
    for stanza in parse_deb822(sources_text):
        if stanza.get("Package") == package and stanza.get("Version") == version:
            return stanza
    return None


def download(url, name):
    try:
        with urllib.request.urlopen(url, timeout=120) as response:
            return response.read()
    except OSError as error:
        raise FetchError(f"could not download {name}: {getattr(error, 'reason', error)}") from None


def verified_release(uri, suite, keyring, workdir):
    """The signed text of the suite's InRelease, or FetchError when the signature is not good."""
    signed = os.path.join(workdir, f"{suite}_InRelease")
    payload = signed + ".verified"
    with open(signed, "wb") as out:
        out.write(download(f"{uri}/dists/{suite}/InRelease", f"{suite}/InRelease"))
    result = subprocess.run(["gpgv", "--quiet", "--keyring", keyring, "--output", payload, signed],
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise FetchError(f"{suite}/InRelease has no good signature from {keyring}; stopped\n"
                         + result.stderr.strip())
    return parse_deb822(pathlib.Path(payload).read_text())[0]


def verified_sources_index(uri, suite, release):
    listed = sha256_entries(release, "SHA256")
    if SOURCES_INDEX not in listed:
        raise FetchError(f"{suite}/InRelease lists no {SOURCES_INDEX}")
    name = f"{suite}/{SOURCES_INDEX}"
    data = download(f"{uri}/dists/{suite}/{SOURCES_INDEX}", name)
    check_sha256(name, data, *listed[SOURCES_INDEX])
    return lzma.decompress(data).decode("utf-8", errors="replace")


def fetch_files(uri, stanza, destination):
    files = sha256_entries(stanza, "Checksums-Sha256")
    if not files:
        raise FetchError(f"the Sources entry of {stanza['Package']} lists no SHA256 checksums")
    for name, (sha, size) in files.items():
        data = download(f"{uri}/{stanza['Directory']}/{name}", name)
        check_sha256(name, data, sha, size)
        with open(os.path.join(destination, name), "wb") as out:
            out.write(data)
    return [name for name in files if name.endswith(".dsc")][0]


def fetch_all(wanted, root, keyring=ARCHIVE_KEYRING, apt_dir="/etc/apt"):
    """For each (package, version): checks its source files into root/PACKAGE_VERSION/files and
    unpacks them into root/PACKAGE_VERSION/tree. Each suite's index is read once, in apt's order."""
    repositories = configured_repositories(apt_dir)
    if not repositories:
        raise FetchError(f"no enabled Debian package source with a main component under {apt_dir}")
    missing = list(wanted)
    with tempfile.TemporaryDirectory() as workdir:
        for uri, suite in repositories:
            if not missing:
                break
            index = verified_sources_index(uri, suite, verified_release(uri, suite, keyring, workdir))
            for package, version in list(missing):
                stanza = find_source(index, package, version)
                if stanza is not None:
                    print(f"  {package} {version}: in {suite}, checked against its signed index")
                    fetch_package(uri, stanza, os.path.join(root, f"{package}_{version}"))
                    missing.remove((package, version))
    if missing:
        names = ", ".join(f"{package} {version}" for package, version in missing)
        suites = ", ".join(suite for _, suite in repositories)
        raise FetchError(f"source package {names} is in none of the suites {suites}")


def fetch_package(uri, stanza, destination):
    # Built beside the destination and moved in at the end, so a stopped run leaves no half tree.
    partial = destination + ".partial"
    shutil.rmtree(partial, ignore_errors=True)
    os.makedirs(os.path.join(partial, "files"))
    dsc = fetch_files(uri, stanza, os.path.join(partial, "files"))
    unpack(os.path.join(partial, "files", dsc), os.path.join(partial, "tree"))
    shutil.rmtree(destination, ignore_errors=True)
    os.rename(partial, destination)


def unpack(dsc, tree):
    # The files are already checked against the signed index; dpkg-source applies Debian's patches.
    result = subprocess.run(["dpkg-source", "--no-check", "-x", dsc, tree], capture_output=True, text=True)
    if result.returncode != 0:
        raise FetchError(f"dpkg-source could not unpack {os.path.basename(dsc)}:\n{result.stderr}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", help="folder that receives one PACKAGE_VERSION folder per package")
    parser.add_argument("packages", nargs="+", metavar="PACKAGE=VERSION",
                        help="source package and exact Debian version, e.g. libsdl2=2.26.5+dfsg-1")
    parser.add_argument("--keyring", default=ARCHIVE_KEYRING)
    arguments = parser.parse_args()
    try:
        wanted = [tuple(item.split("=", 1)) for item in arguments.packages]
        if any(len(pair) != 2 or not all(pair) for pair in wanted):
            raise FetchError("packages are given as PACKAGE=VERSION")
        fetch_all(wanted, arguments.root, arguments.keyring)
    except FetchError as error:
        print(f"scripts/web: {error}", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
