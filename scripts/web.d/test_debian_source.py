#!/usr/bin/env python3
"""Tests of the source fetcher against a small archive served on 127.0.0.1 and signed by a key made for
the test: what apt's configuration names is found, and every tampered or unsigned file stops the fetch.
Run: python3 scripts/web.d/test_debian_source.py"""
import functools
import hashlib
import http.server
import lzma
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import debian_source  # noqa: E402

PACKAGE, VERSION = "wfsample", "1.0"


def run(*command, **kwargs):
    subprocess.run(command, check=True, capture_output=True, **kwargs)


def sha_line(path, name):
    data = pathlib.Path(path).read_bytes()
    return f" {hashlib.sha256(data).hexdigest()} {len(data)} {name}"


class Archive:
    """A one-suite archive with one native source package, its InRelease signed by `signer`'s key."""

    def __init__(self, root, gnupg_home):
        self.root, self.gnupg_home = root, gnupg_home
        self.pool = os.path.join(root, "pool", "main", "w", PACKAGE)
        self.suite = os.path.join(root, "dists", "testing")

    def build_package(self):
        os.makedirs(self.pool)
        os.makedirs(os.path.join(self.suite, "main", "source"))
        tree = os.path.join(self.root, "work", f"{PACKAGE}-{VERSION}")
        os.makedirs(os.path.join(tree, "debian", "source"))
        files = {
            "hello.txt": "hello from the sample\n",
            "debian/source/format": "3.0 (native)\n",
            "debian/control": f"Source: {PACKAGE}\nMaintainer: Test <test@localhost>\n\n"
                              f"Package: {PACKAGE}\nArchitecture: all\nDescription: sample\n",
            "debian/changelog": f"{PACKAGE} ({VERSION}) unstable; urgency=low\n\n  * Sample.\n\n"
                                " -- Test <test@localhost>  Mon, 01 Jan 2024 00:00:00 +0000\n",
        }
        for name, text in files.items():
            with open(os.path.join(tree, name), "w") as out:
                out.write(text)
        run("dpkg-source", "-b", os.path.basename(tree), cwd=os.path.dirname(tree))
        for name in os.listdir(os.path.dirname(tree)):
            if name.startswith(f"{PACKAGE}_"):
                shutil.move(os.path.join(os.path.dirname(tree), name), self.pool)

    def publish(self, signing_key):
        """Writes Sources.xz for what the pool holds now and an InRelease over it, signed with signing_key."""
        checksums = "\n".join(sha_line(os.path.join(self.pool, name), name) for name in sorted(os.listdir(self.pool)))
        stanza = (f"Package: {PACKAGE}\nVersion: {VERSION}\nDirectory: pool/main/w/{PACKAGE}\n"
                  f"Checksums-Sha256:\n{checksums}\n\n")
        sources = os.path.join(self.suite, "main", "source", "Sources.xz")
        with open(sources, "wb") as out:
            out.write(lzma.compress(("Package: other\nVersion: 2\n\n" + stanza).encode()))
        release = os.path.join(self.suite, "Release")
        with open(release, "w") as out:
            out.write(f"Suite: testing\nSHA256:\n{sha_line(sources, 'main/source/Sources.xz')}\n")
        inrelease = os.path.join(self.suite, "InRelease")
        if os.path.exists(inrelease):
            os.remove(inrelease)
        run("gpg", "--homedir", self.gnupg_home, "--batch", "--local-user", signing_key, "--clearsign",
            "--output", inrelease, release)

    def tamper(self, path_in_archive):
        with open(os.path.join(self.root, path_in_archive), "ab") as out:
            out.write(b"tampered")


class FetchTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.base = tempfile.mkdtemp()
        cls.gnupg = os.path.join(cls.base, "gnupg")
        os.makedirs(cls.gnupg, mode=0o700)
        for name in ("archive@localhost", "stranger@localhost"):
            run("gpg", "--homedir", cls.gnupg, "--batch", "--passphrase", "", "--quick-gen-key", name,
                "ed25519", "sign", "never")
        cls.keyring = os.path.join(cls.base, "archive.gpg")
        run("gpg", "--homedir", cls.gnupg, "--batch", "--output", cls.keyring, "--export", "archive@localhost")
        cls.pristine = os.path.join(cls.base, "pristine")
        Archive(cls.pristine, cls.gnupg).build_package()

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["gpgconf", "--homedir", cls.gnupg, "--kill", "gpg-agent"], capture_output=True)
        shutil.rmtree(cls.base)

    def setUp(self):
        self.work = tempfile.mkdtemp(dir=self.base)
        self.archive_root = os.path.join(self.work, "archive")
        shutil.copytree(self.pristine, self.archive_root)
        self.archive = Archive(self.archive_root, self.gnupg)
        self.archive.publish("archive@localhost")
        handler = functools.partial(QuietHandler, directory=self.archive_root)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.apt = os.path.join(self.work, "apt")
        os.makedirs(os.path.join(self.apt, "sources.list.d"))
        with open(os.path.join(self.apt, "sources.list.d", "test.sources"), "w") as out:
            out.write(f"Types: deb\nURIs: http://127.0.0.1:{self.server.server_address[1]}\n"
                      "Suites: testing\nComponents: main\n")
        self.destination = os.path.join(self.work, "sources")

    def tearDown(self):
        self.server.shutdown()
        self.server.server_close()

    def fetch(self):
        debian_source.fetch_all([(PACKAGE, VERSION)], self.destination, self.keyring, self.apt)

    def assertStopsNaming(self, name):
        with self.assertRaises(debian_source.FetchError) as stopped:
            self.fetch()
        self.assertIn(name, str(stopped.exception))
        self.assertFalse(os.path.exists(os.path.join(self.destination, f"{PACKAGE}_{VERSION}")),
                         "nothing is left where a checked tree would be")

    def test_a_well_signed_package_is_unpacked(self):
        self.fetch()
        tree = os.path.join(self.destination, f"{PACKAGE}_{VERSION}", "tree")
        self.assertEqual(pathlib.Path(tree, "hello.txt").read_text(), "hello from the sample\n")

    def test_a_tampered_source_file_stops_naming_it(self):
        self.archive.tamper(f"pool/main/w/{PACKAGE}/{PACKAGE}_{VERSION}.tar.xz")
        self.assertStopsNaming(f"{PACKAGE}_{VERSION}.tar.xz")

    def test_a_tampered_sources_index_stops_naming_it(self):
        self.archive.tamper("dists/testing/main/source/Sources.xz")
        self.assertStopsNaming("testing/main/source/Sources.xz")

    def test_an_inrelease_signed_by_a_key_outside_the_keyring_stops(self):
        self.archive.publish("stranger@localhost")
        self.assertStopsNaming("testing/InRelease has no good signature")

    def test_an_inrelease_edited_after_signing_stops(self):
        inrelease = os.path.join(self.archive.suite, "InRelease")
        path = pathlib.Path(inrelease)
        path.write_text(path.read_text().replace("Suite: testing", "Suite: testinG"))
        self.assertStopsNaming("testing/InRelease has no good signature")

    def test_checksums_added_outside_the_signed_text_are_not_believed(self):
        self.archive.tamper("dists/testing/main/source/Sources.xz")
        forged = sha_line(os.path.join(self.archive.suite, "main", "source", "Sources.xz"), "main/source/Sources.xz")
        with open(os.path.join(self.archive.suite, "InRelease"), "a") as out:
            out.write(f"SHA256:\n{forged}\n")
        with self.assertRaises(debian_source.FetchError):
            self.fetch()

    def test_a_version_no_suite_has_stops_naming_it(self):
        with self.assertRaises(debian_source.FetchError) as stopped:
            debian_source.fetch_all([(PACKAGE, "9.9")], self.destination, self.keyring, self.apt)
        self.assertIn(f"{PACKAGE} 9.9", str(stopped.exception))


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class RepositoriesTest(unittest.TestCase):
    def test_deb822_entries(self):
        cases = [
            ("one URI, two suites",
             "Types: deb\nURIs: http://a/debian\nSuites: s1 s2\nComponents: main contrib\n",
             [("http://a/debian", "s1"), ("http://a/debian", "s2")]),
            ("comments and a second stanza; trailing slash dropped",
             "# note\nTypes: deb deb-src\nURIs: http://a/d/\nSuites: s\nComponents: main\n\n"
             "Types: deb\nURIs: http://b/d\nSuites: t\nComponents: main\n",
             [("http://a/d", "s"), ("http://b/d", "t")]),
            ("disabled stanza, no main, binary-less type are skipped",
             "Enabled: no\nTypes: deb\nURIs: http://a/d\nSuites: s\nComponents: main\n\n"
             "Types: deb\nURIs: http://b/d\nSuites: s\nComponents: contrib\n\n"
             "Types: rpm\nURIs: http://c/d\nSuites: s\nComponents: main\n",
             []),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                self.assertEqual(debian_source.repositories_from_sources(text), expected)

    def test_one_line_entries(self):
        cases = [
            ("plain", "deb http://a/debian bookworm main\n", [("http://a/debian", "bookworm")]),
            ("options and a comment", "deb [arch=amd64 signed-by=/k.gpg] http://a/d s main # x\n",
             [("http://a/d", "s")]),
            ("commented out, no main", "# deb http://a/d s main\ndeb http://a/d s contrib\n", []),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                self.assertEqual(debian_source.repositories_from_list(text), expected)


if __name__ == "__main__":
    unittest.main()
