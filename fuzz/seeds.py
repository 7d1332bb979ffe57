#!/usr/bin/env python3
"""Writes the seed corpus of each fuzzer into fuzz/corpus/FUZZER/: real files in every
encoding, settings files with reads and writes over them, and edit scripts, each spelled
in the bytes its fuzzer reads (see the fuzzer's source). fuzz/run.sh starts every run from
these seeds. A seed is rewritten when the script changes it; any other file of a corpus,
such as a fuzzer's crash input kept as a regression case once fixed, stays as it is.

Usage: fuzz/seeds.py
"""

import pathlib

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"
# fuzz/run.sh runs the fuzzers with -max_len=1024.
MOST_BYTES = 1024


def write(fuzzer, name, data):
    assert len(data) <= MOST_BYTES, (fuzzer, name, len(data))
    folder = CORPUS / fuzzer
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


# fuzz_Codec: the first byte chooses the encoding (its value modulo 6, in the order of
# enum Encoding) and how many pieces the text is cut into (1 + its value / 6 modulo 8);
# the rest is the file.

ENCODINGS = ["ShiftJis", "Utf8", "Utf16LE", "Utf16BE", "EucJp", "Iso2022Jp"]
PYTHON_CODECS = {
    "ShiftJis": "cp932",
    "Utf8": "utf-8",
    "Utf16LE": "utf-16-le",
    "Utf16BE": "utf-16-be",
    "EucJp": "euc_jp",
    "Iso2022Jp": "iso2022_jp",
}

MEMO = (
    "会議メモ（二〇二四年四月）\n"
    "出席: 山田、佐藤、鈴木\n"
    "議題: 新しい編集器の文字コードと改行について\n"
    "- Shift_JIS のファイルはそのまま保存する。\n"
    "- 「全角」と半角 ABC 123 を混ぜても崩れないこと。\n"
    "以上。\n"
)
SETTINGS = ";Kelvora initFile (beta)\n[General]\nWindowLeft=1200\nWindowTop=1200\n"
SOURCE = '#include <stdio.h>\n\nint main(void)\n{\n\tputs("こんにちは");\n\treturn 0;\n}\n'


def codec_seed(encoding, pieces, data):
    selector = ENCODINGS.index(encoding) + 6 * (pieces - 1)
    return bytes([selector]) + data


def encoded(encoding, text, breaks="\r\n"):
    return text.replace("\n", breaks).encode(PYTHON_CODECS[encoding])


def codec_seeds():
    sjis = lambda text, breaks="\r\n": encoded("ShiftJis", text, breaks)
    seeds = [
        (f"memo-{encoding}-crlf", encoding, 3, encoded(encoding, MEMO)) for encoding in ENCODINGS
    ]
    seeds += [
        (f"memo-{encoding}-lf", encoding, 4, encoded(encoding, MEMO, "\n"))
        for encoding in ["ShiftJis", "Utf8", "EucJp"]
    ]
    seeds += [
        ("memo-ShiftJis-cr", "ShiftJis", 2, sjis(MEMO, "\r")),
        ("mixed-breaks-ShiftJis", "ShiftJis", 3,
         sjis("一行目\n") + sjis("二行目\n", "\n") + sjis("三行目\n", "\r") + sjis("四行目")),
        ("mixed-breaks-Utf16LE", "Utf16LE", 2, "あ\r\nい\nう\rえ\n\n".encode("utf-16-le")),
        # Byte order marks, as files begin with them.
        ("bom-Utf8", "Utf8", 1, b"\xef\xbb\xbf" + encoded("Utf8", MEMO)),
        ("bom-Utf16LE", "Utf16LE", 2, b"\xff\xfe" + encoded("Utf16LE", MEMO)),
        ("bom-Utf16BE", "Utf16BE", 2, b"\xfe\xff" + encoded("Utf16BE", MEMO)),
        # Code page 932's extensions: NEC's and IBM's rows and the codes several decode
        # to, half-width katakana, the single bytes Windows adds.
        ("extensions-ShiftJis", "ShiftJis", 1, sjis("①②③ⅰⅱⅲ㈱№纊褜鍈銈 ｶﾀｶﾅ ￢∵\n")),
        ("duplicate-codes-ShiftJis", "ShiftJis", 2,
         b"\xfa\x40\xfa\x41\xee\xef\xed\x40\x87\x90\x81\xca\xfa\x54\r\n"),
        ("single-bytes-ShiftJis", "ShiftJis", 1, b"\x80\xa0\xfd\xfe\xff\x1a\x1c\x7f\r\n"),
        ("half-width-EucJp", "EucJp", 1, b"\x8e\xb6\x8e\xc0\x8e\xb6\x8e\xc5\r\n"),
        ("jis-x-0212-EucJp", "EucJp", 1, b"\x8f\xb0\xa1\x8f\xed\xe3\xa4\xa2\r\n"),
        ("escapes-Iso2022Jp", "Iso2022Jp", 1,
         b"\x1b$B$3$s$K$A$O\x1b(B abc\r\n\x1b(I6@6E\x1b(J\\~\x1b(B\r\n"),
        ("astral-Utf8", "Utf8", 2, "𠮷野家 😀\r\n".encode("utf-8")),
        # Files with bytes that do not decode.
        ("lone-lead-byte-ShiftJis", "ShiftJis", 2, sjis("終わり\n") + b"\x81\r\nabc\x85"),
        ("truncated-Utf8", "Utf8", 2, b"caf\xc3\r\n\xe6\x97\r\n\xf0\x9f\x98\r\nend"),
        ("overlong-Utf8", "Utf8", 1, b"\xc0\xaf\xe0\x80\xaf\xed\xa0\x80\xf4\x90\x80\x80\r\n"),
        ("lone-surrogates-Utf16LE", "Utf16LE", 2, b"a\x00\x00\xd8\r\x00\n\x00\x00\xdcb\x00\n"),
        ("odd-length-Utf16BE", "Utf16BE", 1, b"\x00a\x00\r\x00\n\x30"),
        ("bad-escape-Iso2022Jp", "Iso2022Jp", 1, b"\x1b$Bxx\x1b$\r\n\x1b(Zab\x0e\x0f\x1b"),
        ("bad-pairs-EucJp", "EucJp", 1, b"\xa4\r\n\xa4\xa2\xff\xfe\x8e\x20\x8f\xa1\r\n"),
        # Other files users open: settings, source code, nothing at all.
        ("settings-ShiftJis", "ShiftJis", 1, sjis(SETTINGS)),
        ("source-Utf8-lf", "Utf8", 3, encoded("Utf8", SOURCE, "\n")),
        ("empty-ShiftJis", "ShiftJis", 1, b""),
        ("line-feeds-only-Utf16LE", "Utf16LE", 8, "\n".encode("utf-16-le") * 40),
    ]
    for name, encoding, pieces, data in seeds:
        write("fuzz_Codec", name, codec_seed(encoding, pieces, data))


# fuzz_Profile: the file's bytes come first, up to a backslash and the byte after it (two
# backslashes stand for one). Then each operation takes one byte from the end of the input,
# whose lowest bit chooses a write (1) or a read (0), and from the front its section, key
# and, for a write, value: up to eight bytes each, each byte one character of the
# fuzzer's alphabet by its value modulo 16, ended by a backslash and the byte after it.

PROFILE_ALPHABET = "aAb1-=[]; \t\r\n\u3000\u30be\u00a9"


def profile_string(text):
    assert len(text) <= 8
    data = bytes(PROFILE_ALPHABET.index(character) for character in text)
    return data if len(text) == 8 else data + b"\\;"


def writes(section, key, value):
    return (1, section, key, value)


def reads(section, key):
    return (0, section, key)


def profile_seed(file_bytes, operations):
    front = file_bytes.replace(b"\\", b"\\\\") + b"\\;"
    back = b""
    for kind, *texts in operations:
        front += b"".join(profile_string(text) for text in texts)
        back = bytes([kind]) + back
    return front + back


OWN_SETTINGS = (
    b";Kelvora initFile (beta)\r\n[General]\r\nWindowLeft=1200\r\nWindowTop=1200\r\n"
    b"WindowWidth=9600\r\nWindowHeight=7200\r\nBuffHeight=1500\r\n"
)


def profile_seeds():
    seeds = {
        "own-settings-read": (OWN_SETTINGS, [reads("a", "b")]),
        "own-settings-new-section": (OWN_SETTINGS, [writes("a", "b", "1"), reads("a", "b")]),
        "own-settings-lf": (OWN_SETTINGS.replace(b"\r\n", b"\n"), [writes("A", "a", "-1")]),
        "own-settings-no-last-break": (OWN_SETTINGS.rstrip(b"\r\n"), [writes("a", "a", "11")]),
        "empty-file": (b"", [writes("a", "b", "1"), writes("a", "A", "b")]),
        "rewrite-in-place": (b"[a]\r\nb=1\r\nA=b\r\n", [writes("A", "b", "11")]),
        "same-value-again": (b"[a]\r\nb=1\r\n", [writes("a", "b", "1")]),
        "case-of-names": (
            b"[A]\r\nB=1\r\n[a]\r\nb=-1\r\n",
            [writes("a", "b", "1"), reads("A", "b")],
        ),
        "first-section-wins": (
            b"[a]\r\nb=1\r\n[a]\r\nb=11\r\n",
            [writes("a", "b", "-"), reads("a", "b")],
        ),
        "first-key-wins": (b"[a]\r\nb=1\r\nb=11\r\n", [writes("a", "b", "b")]),
        "blanks-around": (
            b" [ a ] \r\n  b  =  1  \r\n",
            [writes(" a", "b ", " 1 "), reads("a", "b")],
        ),
        "comments": (b"; [a]\r\n[a]\r\n;b=1\r\nb=11\r\n", [writes("a", "b", "1")]),
        "key-before-any-section": (b"b=1\r\n[a]\r\n", [writes("a", "b", "1")]),
        "section-without-close": (b"[a\r\nb=1\r\n[a]\r\n", [writes("a", "b", "a")]),
        "equals-in-value": (b"[a]\r\nb=1=1\r\n", [writes("a", "b", "=1")]),
        "line-break-refused": (
            b"[a]\r\nb=1\r\n",
            [writes("a", "b", "1\r\nA=1"), writes("a\n", "b", "1")],
        ),
        "brackets-in-names": (
            b"[a]]\r\n[[a]\r\n",
            [writes("[a", "b", "1"), writes("a]", "b", "1")],
        ),
        # A double-byte character whose second byte is "]" (0x83 0x5D), the ideographic
        # space, and a character the code page lacks.
        "double-byte-names": (
            "[\u30be]\r\n\u30be=1\r\n".encode("cp932"),
            [writes("\u30be", "\u30be", "1"), writes("a", "b", "\u00a9")],
        ),
        "ideographic-space": (
            "[a]\r\n\u3000b=1\r\n".encode("cp932"),
            [writes("a", "\u3000b", "1"), reads("a", "b")],
        ),
        "cr-only-breaks": (b"[a]\rb=1\r[A]\r", [writes("a", "b", "11")]),
        "many-operations": (
            OWN_SETTINGS,
            [writes("a", "a", "1"), writes("a", "b", "1"), reads("a", "a"),
             writes("A", "A", "-"), writes("b", "a", ""), reads("b", "a")],
        ),
    }
    for name, (file_bytes, operations) in seeds.items():
        write("fuzz_Profile", name, profile_seed(file_bytes, operations))


# fuzz_TextBuffer: a byte for the block size (4 plus its value modulo 16), the starting
# text, then edits: a byte whose value modulo 8 is an undo (0), a redo (1) or a
# replacement, which takes a byte for its start (modulo the text's length plus one), one
# for its length (modulo what follows the start, plus one) and the text put in. A text is
# a byte for its length (modulo 12) and a byte a character of "ab\r\n" (modulo 4).

EDIT_ALPHABET = "ab\r\n"


class EditScript:
    """Spells edits as the fuzzer reads them, following the text they make."""

    def __init__(self, block, text):
        self.data = bytes([block - 4]) + self.text_bytes(text)
        self.texts = [text]
        self.done = 0

    @staticmethod
    def text_bytes(text):
        assert len(text) < 12
        return bytes([len(text)]) + bytes(EDIT_ALPHABET.index(character) for character in text)

    @property
    def text(self):
        return self.texts[self.done]

    def replace(self, start, end, inserted=""):
        text = self.text
        assert 0 <= start <= end <= len(text)
        self.data += bytes([2, start, end - start]) + self.text_bytes(inserted)
        del self.texts[self.done + 1 :]
        self.texts.append(text[:start] + inserted + text[end:])
        self.done += 1
        return self

    def type(self, characters):
        for character in characters:
            self.replace(len(self.text), len(self.text), character)
        return self

    def backspace(self, times=1):
        for _ in range(times):
            self.replace(len(self.text) - 1, len(self.text))
        return self

    def undo(self, times=1):
        self.data += bytes([0]) * times
        self.done = max(0, self.done - times)
        return self

    def redo(self, times=1):
        self.data += bytes([1]) * times
        self.done = min(len(self.texts) - 1, self.done + times)
        return self


def text_buffer_seeds():
    scripts = {
        "type-lines": EditScript(16, "").type("ab\r\nba\r\nab"),
        "type-lines-in-small-blocks": EditScript(4, "").type("aaaa\r\nbbbb\r\naa"),
        "type-then-undo-all-redo-all": EditScript(4, "").type("ab\r\nab").undo(6).redo(6),
        "backspace-over-a-break": EditScript(4, "ab\r\nab").backspace(4),
        "cr-then-lf-typed-apart": EditScript(5, "aa").type("\r").type("\n").type("b"),
        "lf-before-cr-makes-a-pair": EditScript(4, "a\nb").replace(1, 1, "\r"),
        "cr-after-lf-breaks-none": EditScript(4, "a\r\nb").replace(3, 3, "\r"),
        "split-a-pair": EditScript(4, "a\r\nb").replace(2, 2, "b"),
        "join-a-pair-by-deleting": EditScript(4, "a\rb\nb").replace(2, 3),
        "delete-across-blocks": EditScript(4, "aaaaaaaaaaa").replace(1, 10),
        "replace-across-blocks": EditScript(4, "ab\r\nab\r\nab").replace(2, 9, "\r\n\r\n"),
        "paste-lines-at-start": EditScript(4, "ab").replace(0, 0, "a\r\nb\r\na\r\nb"),
        "paste-over-everything": EditScript(6, "ab\r\nba").replace(0, 6, "b\r\n"),
        "delete-everything-and-undo": EditScript(4, "a\r\nb\r\na").replace(0, 7).undo().redo(),
        "undo-then-new-edit-drops-redo": EditScript(4, "ab").type("ab").undo(2).type("\r\n").redo(),
        "undo-past-the-start": EditScript(4, "a").type("b").undo(3).redo(3),
        "lone-breaks": EditScript(4, "\r\r\n\n").replace(1, 3, "\n\r").replace(0, 1),
        "grow-and-shrink-a-block": EditScript(4, "ab").type("aaaaaaaaaaa").backspace(9),
        "edits-in-the-middle": EditScript(8, "aaaa\r\nbbbb")
        .replace(2, 2, "b\r\n")
        .replace(5, 7, "")
        .replace(3, 4, "\r\n\r\n")
        .undo(2)
        .redo(1),
    }
    for name, script in scripts.items():
        write("fuzz_TextBuffer", name, script.data)


# fuzz_strRepAll: each byte is a character of "ab\r\n" by its value modulo 5, or at 4 the
# end of the text, then of the find string; the rest is the replacement.


def replace_seed(text, find, replacement):
    symbols = "ab\r\n"
    spell = lambda part: bytes(symbols.index(character) for character in part)
    return spell(text) + b"\x04" + spell(find) + b"\x04" + spell(replacement)


def replace_all_seeds():
    seeds = {
        "line-breaks-to-letters": ("a\r\nb\r\na\r\n", "\r\n", "b"),
        "letters-to-line-breaks": ("abab", "b", "\r\n"),
        "find-overlaps-itself": ("aaaaa", "aa", "b"),
        "find-inside-replacement": ("abab", "a", "ab"),
        "find-is-the-replacement": ("aba", "a", "a"),
        "replacement-makes-new-finds": ("aab", "ab", "a"),
        "remove-every-find": ("a\r\na\r\n", "a", ""),
        "cr-and-lf-meet": ("a\rb\n", "b", ""),
        "pairs-run-together": ("\r\r\n\n", "\r\n", "\r\n\r\n"),
        "find-longer-than-text": ("ab", "abab", "a"),
        "empty-find": ("ab\r\n", "", "b"),
        "empty-text": ("", "a", "b"),
        "whole-text": ("ab\r\nab", "ab\r\nab", "b"),
        "guarded-skip": ("aab\naab", "a", "aa"),
        "long-lines": ("ab" * 60 + "\r\n" + "ba" * 60, "ba", "\r\n"),
    }
    for name, (text, find, replacement) in seeds.items():
        write("fuzz_strRepAll", name, replace_seed(text, find, replacement))


if __name__ == "__main__":
    codec_seeds()
    profile_seeds()
    text_buffer_seeds()
    replace_all_seeds()
