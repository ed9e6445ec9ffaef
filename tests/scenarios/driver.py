#!/usr/bin/env python3
"""Runs the scenarios: the built program under a real X server, driven by real input events.

Each scenario (*.scn beside this file) is a list of a clerk's steps, one a line:

  server                         the scenario runs on a fresh database of its own on the
                                 PostgreSQL server at TIRSA_PG_URL, dropped afterwards (the first
                                 step); without TIRSA_PG_URL the scenario is skipped, not failed
  demo ARGS...                   fills the scenario's database with `tirsa demo ARGS` (before start)
  start [NAME]                   the program on the scenario's fresh database, with a fresh home;
                                 a second program is started under a name of its own (start B),
                                 with a home of its own. The steps below address the program
                                 started last; the first one is A
  switch NAME                    the steps below address program NAME: its windows (told apart
                                 from the other program's by its process id), its focus, its end
  wait "TITLE"                   until a window of the program whose title holds TITLE has the
                                 focus (a list in the main window: its title there, "[Servis]")
  gone "TITLE"                   until no window of the program has a title holding TITLE
  focus "TITLE"                  brings that window to the front, as a click on its title bar does
  key KEY...                     key presses in turn (xdotool names: Tab, Return, alt+t, F10...;
                                 Tab*3 is Tab three times)
  type "TEXT"                    types the text, letter by letter
  click "PICTURE"                clicks the middle of the place the screen shows PICTURE (a .png
                                 under images/), for what no key reaches (a list's header);
                                 "click again" clicks the same place once more
  sql "SELECT ..." = ROW; ROW    until the query (`tirsa sql`) prints these rows; a row's cells
                                 are joined by " | ", "=" with nothing after it means no rows
  psql "SELECT ..." = ROW; ROW   the same through psql, on a server scenario's database
  pause SECONDS                  lets an animation or a timer run out
  shot NAME                      keeps a screenshot for the run's log (NAME.png), checks nothing
  ended                          until the program has ended, with exit code 0
  run PROGRAM ARGS...            another program on the scenario's files, e.g. the sqlite3 shell
                                 as an outside writer; it must end with exit code 0
  exists FILE...                 until each file is there
  absent FILE...                 until none of the files is there
  known "REASON" STEP            a step a known fault keeps from working: skipped, the reason printed

In every step, {database} is the scenario's database file (a server scenario's: its address),
{folder} the scenario's folder and {build} the folder of the program under test (its SQLite
extension is {build}/src/db/libtirsa_sqlite).

With two programs running, keys and typing go only to a window of the program the steps address:
should a window of the other program have taken the focus back (both share one screen here, as
two clerks never do), the window the program's steps were in last is given it again first.

A failed step stops its scenario: its number, line and text are printed with the screenshot of
the screen at that moment. The run's exit code is the number of failed scenarios; skipped ones
(a server scenario without TIRSA_PG_URL) are named, and do not count. Texts are typed
letter by letter through xdotool; the Turkish letters have keys of their own on the scenario's
X server, so they arrive as typed.

Usage: driver.py [--program build/release/tirsa] [--out DIR] [SCENARIO...]
"""

import argparse
import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
STEP_TIMEOUT = 20.0  # a step that waits ends as soon as it sees what it waits for


class StepFailed(Exception):
    pass


class Skipped(Exception):
    """The scenario cannot run here (a server scenario without a server): not a failure."""


def run(cmd, env, check=True, timeout=30):
    r = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=timeout)
    if check and r.returncode != 0:
        raise StepFailed(f"{' '.join(cmd)}: {r.stderr.strip() or r.returncode}")
    return r


class Screen:
    """An X server of its own on a free display, with a small window manager."""

    def __init__(self, workdir):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        env = dict(os.environ, DISPLAY=self.display, HOME=workdir)
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        # The window manager is ready once it owns the screen's selection.
        deadline = time.time() + 10
        while time.time() < deadline:
            r = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True, text=True)
            if "window id" in r.stdout:
                break
            time.sleep(0.1)
        self.add_turkish_letters(env)

    @staticmethod
    def add_turkish_letters(env):
        """Puts the Turkish letters on keycodes of their own before any program starts.

        Without them xdotool maps a spare keycode for each such letter, presses it and maps it
        back at once; a program that reads the key after the mapping went back sees nothing, so
        "Ayşe" sometimes arrives as "Aye"."""
        table = subprocess.run(["xmodmap", "-pke"], env=env, capture_output=True, text=True, check=True).stdout
        free = []
        for line in table.splitlines():
            head, _, syms = line.partition("=")
            if not syms.strip() and head.split()[0] == "keycode":
                free.append(int(head.split()[1]))
        letters = [("scedilla", "Scedilla"), ("gbreve", "Gbreve"), ("idotless", "Iabovedot"),
                   ("odiaeresis", "Odiaeresis"), ("udiaeresis", "Udiaeresis"), ("ccedilla", "Ccedilla")]
        free = [k for k in free if k > 8][-len(letters):]
        if len(free) < len(letters):
            raise RuntimeError("the X server's keymap has no free keycodes for the Turkish letters")
        script = "\n".join(f"keycode {k} = {lower} {upper}" for k, (lower, upper) in zip(free, letters))
        subprocess.run(["xmodmap", "-"], input=script, env=env, text=True, check=True)

    def close(self):
        for p in (self.wm, self.xvfb):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()


def find_picture(screen_ppm, picture_ppm):
    """Where picture_ppm appears in screen_ppm (both raw PPM bytes): its middle, or None."""

    def parse(data):
        parts = data.split(maxsplit=4)
        if parts[0] != b"P6" or parts[3] != b"255":
            raise StepFailed("a picture that is not 8-bit PPM")
        return int(parts[1]), int(parts[2]), parts[4]

    sw, sh, s = parse(screen_ppm)
    pw, ph, p = parse(picture_ppm)
    first = p[: pw * 3]
    for y in range(sh - ph + 1):
        row = s[y * sw * 3:(y + 1) * sw * 3]
        x = row.find(first)
        while x >= 0:
            if x % 3 == 0:
                px = x // 3
                if px + pw <= sw and all(
                        s[((y + j) * sw + px) * 3:((y + j) * sw + px + pw) * 3] == p[j * pw * 3:(j + 1) * pw * 3]
                        for j in range(1, ph)):
                    return px + pw // 2, y + ph // 2
            x = row.find(first, x + 1)
    return None


class Scenario:
    def __init__(self, path, program, out, screen):
        self.path = path
        self.name = os.path.splitext(os.path.basename(path))[0]
        self.program = os.path.abspath(program)
        self.out = out
        self.screen = screen
        self.home = tempfile.mkdtemp(prefix="tirsa-scenario-")
        self.database = os.path.join(self.home, "Personel.db")
        runtime = os.path.join(self.home, "run")
        os.mkdir(runtime, 0o700)
        self.env = dict(os.environ, DISPLAY=screen.display, HOME=self.home, QT_QPA_PLATFORM="xcb",
                        XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        XDG_DATA_HOME=os.path.join(self.home, ".local/share"),
                        XDG_CACHE_HOME=os.path.join(self.home, ".cache"), XDG_RUNTIME_DIR=runtime,
                        LANG="tr_TR.UTF-8" if _has_locale("tr_TR.utf8") else "C.UTF-8")
        self.env.pop("TIRSA_DATABASE", None)
        self.programs = {}  # name -> the running program's process
        self.current = None  # the name of the program the steps address
        self.server_database = None  # the scratch database's name on the server
        self.step_number = 0
        self.focused = {}  # program name -> the window its keys went to last
        self.last_click = None
        self.known = []

    @property
    def process(self):
        return self.programs.get(self.current)

    def expand(self, word):
        for name, value in (("{database}", self.database), ("{folder}", self.home),
                            ("{build}", os.path.dirname(self.program))):
            word = word.replace(name, value)
        return word

    # ------------------------------------------------------------ the steps

    def do_server(self, args):
        admin = os.environ.get("TIRSA_PG_URL", "")
        if not admin:
            raise Skipped("TIRSA_PG_URL is not set (scripts/pg-cluster.sh start DIR prints one)")
        if self.step_number != 1:
            raise StepFailed("server must be the scenario's first step")
        name = "scn_" + "".join(c if c.isascii() and c.isalnum() else "_" for c in self.name.lower())[:40] + "_" + os.urandom(4).hex()
        self.psql(admin, f"CREATE DATABASE {name}")
        self.server_database = name
        scheme, rest = admin.split("://", 1)
        host, _, path = rest.partition("/")
        _, _, query = path.partition("?")
        self.database = f"{scheme}://{host}/{name}" + (f"?{query}" if query else "")

    @staticmethod
    def psql(url, statement):
        # The caller's own environment: a password the server asks for is in the caller's ~/.pgpass.
        r = run(["psql", "-X", "-q", "-A", "-t", "-F", "\t", "-v", "ON_ERROR_STOP=1", "-d", url, "-c", statement],
                dict(os.environ), check=False)
        if r.returncode != 0:
            raise StepFailed(f"psql: {r.stderr.strip()}")
        return r.stdout

    def drop_server_database(self):
        if self.server_database:
            try:
                self.psql(os.environ["TIRSA_PG_URL"], f"DROP DATABASE IF EXISTS {self.server_database} WITH (FORCE)")
            except (StepFailed, subprocess.SubprocessError, OSError) as e:
                print(f"        the scenario's server database was not dropped: {e}", flush=True)
            self.server_database = None

    def do_demo(self, args):
        r = run([self.program, "demo", *args, "--database", self.database], dict(self.env, QT_QPA_PLATFORM="offscreen"),
                check=False, timeout=120)
        if r.returncode != 0:
            raise StepFailed(f"tirsa demo failed: {r.stderr.strip()}")

    def do_start(self, args):
        name = args[0] if args else "A"
        if name in self.programs:
            raise StepFailed(f"program {name} is running already")
        env, log_name = self.env, self.name + "-program.log"
        if name != "A":
            # Another clerk: a home of their own, on the same screen and database.
            home = os.path.join(self.home, "clerk-" + name)
            runtime = os.path.join(home, "run")
            os.makedirs(runtime, 0o700)
            env = dict(self.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                       XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
                       XDG_RUNTIME_DIR=runtime)
            log_name = f"{self.name}-program-{name}.log"
        log = open(os.path.join(self.out, log_name), "w")
        self.programs[name] = subprocess.Popen([self.program, "--database", self.database], env=env, stdout=log,
                                               stderr=subprocess.STDOUT, start_new_session=True)
        self.current = name

    def do_switch(self, args):
        (name,) = args
        if name not in self.programs:
            raise StepFailed(f"program {name} is not running")
        self.current = name

    def windows(self):
        """The visible windows of the program the steps address (by its process id), with titles."""
        how = ["--pid", str(self.process.pid)] if self.process is not None else ["--name", "."]
        r = run(["xdotool", "search", "--onlyvisible", *how], self.env, check=False)
        found = {}
        for wid in r.stdout.split():
            name = run(["xdotool", "getwindowname", wid], self.env, check=False).stdout.rstrip("\n")
            if name:
                found[wid] = name
        return found

    def active(self):
        """The focused window's title and the process id of the program it belongs to (0: none)."""
        r = run(["xdotool", "getactivewindow", "getwindowname", "getwindowpid"], self.env, check=False)
        lines = r.stdout.rstrip("\n").split("\n")
        if r.returncode != 0 or len(lines) < 2 or not lines[-1].isdigit():
            return (lines[0] if r.returncode == 0 and lines else ""), 0
        return lines[0], int(lines[-1])

    def remember_focus(self):
        """Notes the focused window as the one the addressed program's keys go to."""
        if self.process is not None:
            wid = run(["xdotool", "getactivewindow"], self.env, check=False).stdout.strip()
            if wid:
                self.focused[self.current] = wid

    def active_title(self):
        title, pid = self.active()
        if len(self.programs) > 1 and self.process is not None and pid != self.process.pid:
            return ""  # another program's window: not the one the steps address
        return title

    def focus_on_current(self):
        """With two programs running, waits until the focus is in the addressed one."""
        if len(self.programs) < 2 or self.process is None:
            return

        def test():
            title, pid = self.active()
            if pid == self.process.pid:
                return True
            # Two programs share one screen here, as clerks never do: a window of the other one
            # that took the focus back gives it to the window this program's steps were in.
            other = next((n for n, p in self.programs.items() if p.pid == pid), None)
            if other is not None and self.current in self.focused:
                try:
                    run(["xdotool", "windowactivate", "--sync", self.focused[self.current]], self.env, check=False,
                        timeout=2)
                except subprocess.TimeoutExpired:
                    pass
            return f"the focus is in \"{title}\"" + (f" of program {other}" if other else "") + f", not in program {self.current}"

        self.until("keys would go to another program", test, timeout=5)

    def until(self, what, test, timeout=STEP_TIMEOUT):
        deadline = time.time() + timeout
        while True:
            self.check_alive()
            last = test()
            if last is True:
                return
            if time.time() > deadline:
                raise StepFailed(f"{what}: {last}")
            time.sleep(0.15)

    def do_wait(self, args):
        (title,) = args

        def test():
            active = self.active_title()
            if title in active:
                return True
            if len(self.programs) > 1 and not active:
                return f"the focus is not in program {self.current}"
            return f"the focused window is \"{active}\""

        self.until(f"no window \"{title}\" with the focus", test)
        self.remember_focus()

    def do_gone(self, args):
        (title,) = args

        def test():
            names = [n for n in self.windows().values() if title in n]
            return True if not names else f"still open: {names}"

        self.until(f"window \"{title}\" still there", test)

    def do_focus(self, args):
        (title,) = args
        wid = None

        def test():
            nonlocal wid
            for w, n in self.windows().items():
                if title in n:
                    wid = w
                    return True
            return "not open"

        self.until(f"no window \"{title}\"", test)

        # A window that has just been shown (the other program's dialog) may take the focus back
        # a moment after the request: asked again until the window keeps it for two looks.
        held = 0

        def activated():
            nonlocal held
            active = run(["xdotool", "getactivewindow"], self.env, check=False).stdout.strip()
            if active == wid:
                held += 1
                return True if held >= 2 else "not yet held"
            held = 0
            try:
                run(["xdotool", "windowactivate", "--sync", wid], self.env, check=False, timeout=5)
            except subprocess.TimeoutExpired:
                pass
            return f"the focused window is \"{self.active()[0]}\""

        self.until(f"window \"{title}\" does not take the focus", activated)
        self.do_wait([title])

    def do_key(self, args):
        self.focus_on_current()
        for k in args:
            name, _, times = k.partition("*")
            for _ in range(int(times or 1)):
                run(["xdotool", "key", "--clearmodifiers", name], self.env)
                time.sleep(0.12)

    def do_type(self, args):
        (text,) = args
        self.focus_on_current()
        run(["xdotool", "type", "--delay", "40", text], self.env)
        time.sleep(0.1)

    def screenshot(self, path):
        run(["import", "-window", "root", path], self.env, check=False)

    def do_click(self, args):
        (picture,) = args
        if picture == "again":
            if not self.last_click:
                raise StepFailed("nothing was clicked before")
            run(["xdotool", "mousemove", "--sync", *map(str, self.last_click), "click", "1"], self.env)
            time.sleep(0.3)
            return
        image = os.path.join(HERE, "images", picture)
        want = subprocess.run(["convert", image, "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
        where = None

        def test():
            nonlocal where
            screen = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                                    capture_output=True, check=True).stdout
            where = find_picture(screen, want)
            return True if where else f"{picture} is not on the screen"

        self.until("nothing to click", test)
        run(["xdotool", "mousemove", "--sync", str(where[0]), str(where[1]), "click", "1"], self.env)
        self.last_click = where
        time.sleep(0.3)

    def sql_rows(self, query):
        r = run([self.program, "sql", query, "--database", self.database], dict(self.env, QT_QPA_PLATFORM="offscreen"),
                check=False)
        if r.returncode != 0:
            return None, r.stderr.strip()
        lines = r.stdout.rstrip("\n").split("\n")[1:]
        return [" | ".join(line.split("\t")) for line in lines if line != ""], ""

    def psql_rows(self, query):
        try:
            out = self.psql(self.database, query)
        except StepFailed as e:
            return None, str(e)
        return [" | ".join(line.split("\t")) for line in out.rstrip("\n").split("\n") if line != ""], ""

    def expect_rows(self, args, reader, what):
        if "=" not in args:
            raise StepFailed(f"{what} needs \"=\" and the rows it expects")
        query = args[0]
        rest = " ".join(args[args.index("=") + 1:])
        expected = [r.strip() for r in rest.split(";")] if rest.strip() else []

        def test():
            rows, error = reader(query)
            if rows is None:
                return f"{what} failed: {error}"
            return True if rows == expected else f"rows {rows}, expected {expected}"

        self.until(query, test)

    def do_sql(self, args):
        self.expect_rows(args, self.sql_rows, "tirsa sql")

    def do_psql(self, args):
        if not self.server_database:
            raise StepFailed("psql reads a server scenario's database (server step)")
        self.expect_rows(args, self.psql_rows, "psql")

    def do_shot(self, args):
        self.screenshot(os.path.join(self.out, f"{self.name}-{args[0]}.png"))

    def do_pause(self, args):
        time.sleep(float(args[0]))

    def do_ended(self, args):
        if self.process is None:
            raise StepFailed("the program is not running")
        try:
            code = self.process.wait(STEP_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise StepFailed("the program did not end")
        del self.programs[self.current]
        if code != 0:
            raise StepFailed(f"the program ended with exit code {code}")

    def do_run(self, args):
        if not args:
            raise StepFailed("run needs a program")
        # Its own words, no shell: a path with spaces stays one argument.
        r = run(args, dict(self.env, QT_QPA_PLATFORM="offscreen"), check=False, timeout=60)
        with open(os.path.join(self.out, self.name + "-run.log"), "a") as log:
            log.write(f"$ {shlex.join(args)}\n{r.stdout}{r.stderr}(exit code {r.returncode})\n")
        if r.returncode != 0:
            raise StepFailed(f"{args[0]} ended with exit code {r.returncode}: {r.stderr.strip()}")

    def do_exists(self, args):
        def test():
            missing = [f for f in args if not os.path.exists(f)]
            return True if not missing else f"not there: {missing}"

        self.until("a file is missing", test)

    def do_absent(self, args):
        def test():
            there = [f for f in args if os.path.exists(f)]
            return True if not there else f"still there: {there}"

        self.until("a file is still there", test)

    def check_alive(self):
        for name, p in list(self.programs.items()):
            if p.poll() is not None:
                del self.programs[name]
                which = f"program {name}" if name != "A" or self.programs else "the program"
                raise StepFailed(f"{which} ended (exit code {p.returncode})")

    # ------------------------------------------------------------ running

    def steps(self):
        with open(self.path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                text = line.strip()
                if text and not text.startswith("#"):
                    yield number, text

    def run(self):
        """Runs the steps: "passed", "failed" or "skipped"."""
        print(f"== {self.name}", flush=True)
        began = time.monotonic()
        failed = False
        n = 0
        try:
            for number, text in self.steps():
                n += 1
                self.step_number = n
                words = [self.expand(w) for w in shlex.split(text)]
                if words[0] == "known":
                    print(f"   {n:3} SKIPPED, known fault: {words[1]} -- {' '.join(words[2:])}", flush=True)
                    self.known.append(f"{self.name}, step {n}: {words[1]}")
                    continue
                print(f"   {n:3} {text}", flush=True)
                action = getattr(self, "do_" + words[0], None)
                try:
                    if action is None:
                        raise StepFailed(f"unknown step \"{words[0]}\"")
                    action(words[1:])
                except Skipped as e:
                    print(f"   skipped: {self.name} ({e})", flush=True)
                    return "skipped"
                except (StepFailed, subprocess.SubprocessError, OSError, ValueError) as e:
                    shot = os.path.join(self.out, f"{self.name}-step{n}.png")
                    self.screenshot(shot)
                    print(f"FAILED: {self.name}, step {n} (line {number}): {text}\n"
                          f"        {e}\n        screenshot: {shot}", flush=True)
                    failed = True
                    break
        finally:
            for p in self.programs.values():
                if p.poll() is None:
                    os.killpg(p.pid, signal.SIGTERM)
            for p in self.programs.values():
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    os.killpg(p.pid, signal.SIGKILL)
            self.programs.clear()
            self.drop_server_database()
            shutil.rmtree(self.home, ignore_errors=True)
        if failed:
            return "failed"
        print(f"   passed: {self.name} ({time.monotonic() - began:.0f} s)", flush=True)
        return "passed"


def _has_locale(name):
    r = subprocess.run(["locale", "-a"], capture_output=True, text=True)
    return name in r.stdout.split()


def main():
    # Stopped from outside (a timeout): the X server and the program go too, through the finally.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(124))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", default="build/release/tirsa")
    parser.add_argument("--out", default=None, help="where screenshots and the program's output go")
    parser.add_argument("scenarios", nargs="*")
    a = parser.parse_args()
    paths = a.scenarios or sorted(os.path.join(HERE, f) for f in os.listdir(HERE) if f.endswith(".scn"))
    out = os.path.abspath(a.out or tempfile.mkdtemp(prefix="tirsa-scenarios-"))
    os.makedirs(out, exist_ok=True)
    print(f"screenshots and program output: {out}", flush=True)
    workdir = tempfile.mkdtemp(prefix="tirsa-x-")
    screen = Screen(workdir)
    failures = []
    skipped = []
    known = []
    try:
        for p in paths:
            scenario = Scenario(p, a.program, out, screen)
            result = scenario.run()
            if result == "failed":
                failures.append(os.path.basename(p))
            elif result == "skipped":
                skipped.append(os.path.basename(p))
            known += scenario.known
    finally:
        screen.close()
        shutil.rmtree(workdir, ignore_errors=True)
    for k in known:
        print(f"known fault, step skipped: {k}")
    if skipped:
        print(f"scenarios skipped (no server: TIRSA_PG_URL is not set): {', '.join(skipped)}")
    if failures:
        print(f"scenarios failed: {', '.join(failures)}")
    else:
        ran = len(paths) - len(skipped)
        print(f"all {ran} scenarios passed" if ran else "no scenario ran")
    return len(failures)


if __name__ == "__main__":
    sys.exit(main())
