#!/usr/bin/env python3
"""Writes tirsa's manual pages from the program's own --help texts.

The Turkish page carries every help text word for word (`tirsa --help`, then each command's
`tirsa COMMAND --help`), so the page and the program never differ. The English page takes each
command's usage lines from the same texts and its explanation from commands.en; a command that
the program knows and commands.en does not (or the other way round) stops the build.

    manpage.py --tirsa BUILT_PROGRAM --version V --date YYYY-MM-DD --english commands.en \
               --tr OUT_TR.1.gz --en OUT_EN.1.gz
"""

import argparse
import gzip
import os
import re
import subprocess
import sys


def run_help(tirsa, args):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8")
    # A sanitizer build's program may keep caches until it exits; that is no failure of --help.
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    done = subprocess.run([tirsa, *args, "--help"], capture_output=True, env=env, timeout=60)
    if done.returncode != 0:
        sys.exit(f"manpage.py: `tirsa {' '.join(args)} --help` ended with {done.returncode}: {done.stderr.decode(errors='replace')}")
    return done.stdout.decode("utf-8").rstrip("\n").split("\n")


def esc(text):
    """Text for a roff text line: backslashes and minus signs escaped, no control character first."""
    text = text.replace("\\", "\\e").replace("-", "\\-").replace("'", "\\(aq")
    return "\\&" + text if text.startswith((".", "'")) else text


def bold(text):
    return "\\fB" + esc(text) + "\\fR"


USAGE = "Kullanım:"
OPTION = re.compile(r"^  (-\S.*?)  +(\S.*)$")
COMMAND_LINE = re.compile(r"^  (tirsa\b.*?)  +(\S.*)$")


def parse(lines):
    """A help text as blocks: ("usage", [lines]), ("option", tag, text), ("text", text).

    The first line (or the lines under a bare "Kullanım:") are the usage; "  --x ARG  text" is an
    option, a deeper-indented line after it continues its text; any other run of lines is one
    paragraph."""
    blocks = []
    i = 0
    if lines and lines[0].startswith(USAGE):
        rest = lines[0][len(USAGE):].strip()
        usage = [rest] if rest else []
        i = 1
        if not rest:
            while i < len(lines) and lines[i].startswith("  tirsa"):
                usage.append(lines[i].strip())
                i += 1
        blocks.append(("usage", usage))
    for line in lines[i:]:
        option = OPTION.match(line)
        if option:
            blocks.append(("option", option.group(1), option.group(2)))
        elif line.startswith("    ") and blocks and blocks[-1][0] == "option":
            kind, tag, text = blocks[-1]
            blocks[-1] = (kind, tag, text + " " + line.strip())
        elif blocks and blocks[-1][0] == "text":
            blocks[-1] = ("text", blocks[-1][1] + " " + line.strip())
        elif line.strip():
            blocks.append(("text", line.strip()))
    return blocks


def commands_of(main_help):
    """The commands the program names in its own usage, in its order."""
    names = []
    for line in main_help:
        m = re.match(r"^  tirsa ([a-z][a-z-]*)(?![a-z-])", line)
        if m and m.group(1) not in names:
            names.append(m.group(1))
    return names


def turkish_section(blocks):
    out = []
    for block in blocks:
        if block[0] == "usage":
            out.append(".PP")
            if len(block[1]) == 1:
                out.append(esc(USAGE) + " " + bold(block[1][0]))
            else:
                out.append(esc(USAGE))
                for line in block[1]:
                    out += [".br", bold(line)]
        elif block[0] == "option":
            out += [".TP", bold(block[1]), esc(block[2])]
        else:
            out += [".PP", esc(block[1])]
    return out


def turkish_page(main_help, helps, version, date):
    out = [
        '.\\" Written at build time by packaging/man/manpage.py from the program\'s --help texts.',
        f'.TH TIRSA 1 "{date}" "Tirsa {version}" "Tirsa"',
        ".nh",
        ".ad l",
        ".SH AD",
        "tirsa \\- personel dosyaları, SGK ve İŞKUR formları, şirket araçları",
        ".SH KULLANIM",
    ]
    # The program's own usage: each command line with what it does.
    for line in main_help:
        m = COMMAND_LINE.match(line)
        if m:
            out += [".TP", bold(m.group(1)), esc(m.group(2))]
        elif line.strip() == USAGE:
            out += [".PP", esc(USAGE)]
        elif line.strip():
            out += [".PP", esc(line.strip())]
    out += [
        ".SH AÇIKLAMA",
        "Tirsa bir işverenin personel dosyalarını tek bir SQLite dosyasında tutar, SGK ve İŞKUR",
        "formlarını doldurup yazdırır ve şirket araçlarını izler. Komutsuz çalıştırıldığında masaüstü",
        "programı açılır; komutlar aynı işleri pencere açmadan yapar.",
        ".SH KOMUTLAR",
    ]
    for name, lines in helps:
        out += [f'.SS "tirsa {name}"'] + turkish_section(parse(lines))
    out += [
        ".SH ORTAM",
        ".TP",
        bold("TIRSA_DATABASE"),
        "\\-\\-database verilmediğinde kullanılan veritabanı dosyası.",
        ".SH DOSYALAR",
        ".TP",
        bold("~/.local/share/tirsa/Personel.db"),
        "Veritabanı; yoksa ilk çalışmada oluşturulur.",
        ".TP",
        bold("~/.config/Solvatrik/Tirsa.conf"),
        "Programın ayarları.",
        ".TP",
        bold("/usr/lib/tirsa/libtirsa_sqlite.so"),
        "Veritabanı dosyasını başka araçlarla açmak için SQLite eklentisi (sqlite3 kabuğunda",
        bold(".load /usr/lib/tirsa/libtirsa_sqlite") + ").",
        ".SH AYRICA BAKINIZ",
        bold("sqlite3") + "(1)",
    ]
    return out


def read_english(path):
    """commands.en: '[command]' lines, each followed by the command's English text (plain text; an
    empty line starts a new paragraph)."""
    texts, current = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("#"):
                continue
            m = re.match(r"^\[([\w-]+)\]$", line)
            if m:
                current = m.group(1)
                texts[current] = []
            elif current is not None:
                texts[current].append(line)
    return {name: paragraphs(lines) for name, lines in texts.items()}


def paragraphs(lines):
    while lines and not lines[-1].strip():
        lines = lines[:-1]
    while lines and not lines[0].strip():
        lines = lines[1:]
    return "\n".join(esc(line) if line.strip() else ".PP" for line in lines)


def english_page(main_help, helps, english, version, date):
    names = [name for name, _ in helps]
    missing = [n for n in names if n not in english]
    unknown = [n for n in english if n not in names and n != "tirsa"]
    if missing or unknown or "tirsa" not in english:
        sys.exit(f"manpage.py: commands.en does not match the program's commands: missing {missing + ([] if 'tirsa' in english else ['tirsa'])}, unknown {unknown}")
    out = [
        '.\\" Written at build time by packaging/man/manpage.py from the program\'s --help texts and',
        '.\\" packaging/man/commands.en.',
        f'.TH TIRSA 1 "{date}" "Tirsa {version}" "Tirsa"',
        ".nh",
        ".ad l",
        ".SH NAME",
        "tirsa \\- personnel files, official forms and company vehicles for a Turkish employer",
        ".SH SYNOPSIS",
    ]
    for line in main_help:
        m = COMMAND_LINE.match(line)
        if m:
            out += [bold(m.group(1)), ".br"]
    out += [
        ".SH DESCRIPTION",
        english["tirsa"],
        ".PP",
        "The program, its messages and its help texts are in Turkish; the Turkish manual page",
        "(" + bold("man -L tr tirsa") + ") carries every help text word for word. In the usage lines",
        "below DOSYA is a file, KLASÖR a folder, AD=DEĞER a name and its value, LİSTE a list,",
        "RAPOR (or TÜR) the kind of printout, ESKİ.mdb an old installation's file and PAROLA a password.",
        ".SH COMMANDS",
    ]
    for name, lines in helps:
        usage = next((b[1] for b in parse(lines) if b[0] == "usage"), [])
        out += [f'.SS "tirsa {name}"', ".PP"]
        for i, line in enumerate(usage):
            out += ([".br"] if i else []) + [bold(line)]
        out += [".PP", english[name]]
    out += [
        ".SH ENVIRONMENT",
        ".TP",
        bold("TIRSA_DATABASE"),
        "The database file used when \\-\\-database is not given.",
        ".SH FILES",
        ".TP",
        bold("~/.local/share/tirsa/Personel.db"),
        "The database, created on the first run.",
        ".TP",
        bold("~/.config/Solvatrik/Tirsa.conf"),
        "The program's settings.",
        ".TP",
        bold("/usr/lib/tirsa/libtirsa_sqlite.so"),
        "The SQLite extension that lets other tools open the database file (in the sqlite3 shell:",
        bold(".load /usr/lib/tirsa/libtirsa_sqlite") + ").",
        ".SH SEE ALSO",
        bold("sqlite3") + "(1)",
    ]
    return out


def write_gz(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = ("\n".join(lines) + "\n").encode("utf-8")
    # No name and no time in the header: the same sources give the same file.
    with open(path, "wb") as raw, gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as f:
        f.write(data)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--tirsa", required=True)
    p.add_argument("--version", required=True)
    p.add_argument("--date", required=True)
    p.add_argument("--english", required=True)
    p.add_argument("--tr", required=True)
    p.add_argument("--en", required=True)
    a = p.parse_args()
    main_help = run_help(a.tirsa, [])
    names = commands_of(main_help)
    if not names:
        sys.exit("manpage.py: `tirsa --help` names no command")
    helps = [(name, run_help(a.tirsa, [name])) for name in names]
    write_gz(a.tr, turkish_page(main_help, helps, a.version, a.date))
    write_gz(a.en, english_page(main_help, helps, read_english(a.english), a.version, a.date))


if __name__ == "__main__":
    main()
