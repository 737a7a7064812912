#!/usr/bin/python3
"""The two programs on every common terminal type.

Each run starts a program on a pseudo-terminal of 80 x 25 with one TERM, types a key
script, renders every byte the program writes with pyte (an emulator of its own, not
the program's painter), and compares the rendered screen cell for cell with the video
memory the program drew (VAULTIX_VIDEO_DUMP): characters through a CP437 table kept
here, attributes as the terminal can show them, and the cursor. At the end the
terminal must be left clean: only the last screen's text on the normal screen and
in its scrollback, attributes reset, cursor visible, mouse reporting off.

The locale column runs the same scripts with LC_ALL set to C or ISO-8859-1 and the
emulator reading bytes as one byte per character, as such a terminal does. A cell is
right there when it shows its glyph (where the character set has it), a frame piece
of the same shape in the alternate character set, a block as a block or ASCII, a
letter as its ASCII base letter (é as e), anything else as printable ASCII; in C no
byte above 127 is ever sent, in ISO-8859-1 no C1 control.

pyte lacks some of what these terminal types send, handled here:
- the alternate screen (private modes 1049, 1047, 47 of xterm, screen, tmux and rxvt):
  pyte ignores them, so the byte stream is split at those sequences between two
  pyte screens, the normal one and the alternate one;
- blink (SGR 5): pyte keeps no blink attribute, so the screens below track it;
- bright colours: pyte reads SGR 90-97 as the base colour with bold, which a later
  plain colour keeps, so they are handed to it as palette entries 8-15; a bright
  foreground and "bright as bold" (8-colour terminals) then compare alike;
- 256-colour forms (rxvt's 38;5;N) come back as RGB names and are mapped to 0-15.
Sequences pyte does not know and ignores without harm: xterm's window-title stack
(CSI 22;0;0 t), screen's and tmux's cursor-shape mode 34, the linux console's cursor
size (CSI ? N c), mouse modes 1000/1002/1006 (kept in its mode set, checked at exit).

Usage: terminal_matrix.py BUILD_DIR PROGRAM TERM [no-color] [locale=NAME]
       terminal_matrix.py BUILD_DIR refusals
       terminal_matrix.py BUILD_DIR habits
"""

import curses
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import struct
import random
import subprocess
import sys
import termios
import time
import unicodedata

import pyte
from pyte import graphics


def short_temp_directory(prefix):
    """A new directory under /tmp whose name is a valid DOS 8.3 name."""
    for _ in range(1000):
        path = "/tmp/%s%06d" % (prefix, random.randrange(1000000))
        try:
            os.mkdir(path)
            return path
        except FileExistsError:
            continue
    raise RuntimeError("no free temporary directory name")


ROWS, COLUMNS = 25, 80

# CP437 bytes 00h-1Fh and 7Fh as glyphs; Python's cp437 codec gives the rest.
LOW_GLYPHS = (" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼")


def glyph(byte):
    if byte < 0x20:
        return LOW_GLYPHS[byte]
    if byte == 0x7F:
        return "⌂"
    return bytes([byte]).decode("cp437")


# How each terminal type renders the PC's colours: 16 colours, 8 with bright as
# bold, or monochrome as an MDA.
RENDERING = {
    "xterm": "colour8",
    "xterm-256color": "colour16",
    "screen": "colour8",
    "screen-256color": "colour16",
    "tmux-256color": "colour16",
    "linux": "colour8",
    "vt100": "mono",
    "vt102": "mono",
    "vt220": "mono",
    "rxvt-unicode-256color": "colour16",
    "ansi": "colour8",
}
DUMP_RENDERING = {0: "colour16", 1: "colour8", 2: "mono"}
ANSI_OF_PC = [0, 4, 2, 6, 1, 5, 3, 7]
ANSI_NAMES = ["black", "red", "green", "brown", "blue", "magenta", "cyan", "white"]
MOUSE_MODES = {1000 << 5, 1002 << 5, 1006 << 5}
ALTERNATE_SCREEN = re.compile(rb"\x1b\[\?(1049|1047|47)([hl])")


class Fail(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Fail(message)


# --- the terminal ------------------------------------------------------------------

class BlinkTracking:
    """A pyte screen that also remembers which cells were drawn blinking."""

    # A terminal with automatic margins but without the delayed wrap (TERM=ansi) moves
    # to the next line as soon as the last column is written, scrolling at the bottom.
    eager_wrap = False

    def init_blink(self):
        self.blinking = False
        self.blink = {}

    def select_graphic_rendition(self, *attrs):
        mapped, at = [], 0
        while at < len(attrs):
            attr = attrs[at]
            if attr in (38, 48) and attrs[at + 1:at + 2] == (5,):
                mapped += attrs[at:at + 3]
                at += 3
                continue
            if attr in (0, 25):
                self.blinking = False
            elif attr == 5:
                self.blinking = True
            # pyte turns a bright colour into bold that a later plain colour keeps;
            # as a palette entry it is a colour like any other.
            if 90 <= attr <= 97 or 100 <= attr <= 107:
                mapped += [38 if attr < 100 else 48, 5, attr % 10 + 8]
            else:
                mapped.append(attr)
            at += 1
        if not attrs:
            self.blinking = False
        super().select_graphic_rendition(*mapped)

    def draw(self, data):
        for character in data:
            super().draw(character)
            self.blink[(self.cursor.y, self.cursor.x - 1)] = self.blinking
            if self.eager_wrap and self.cursor.x >= self.columns:
                self.carriage_return()
                self.linefeed()

    def erase_in_display(self, how=0, *args, **kwargs):
        here = (self.cursor.y, self.cursor.x)
        if how == 0:
            self.blink = {k: v for k, v in self.blink.items() if k < here}
        elif how == 1:
            self.blink = {k: v for k, v in self.blink.items() if k > here}
        else:
            self.blink = {}
        super().erase_in_display(how, *args, **kwargs)


class NormalScreen(BlinkTracking, pyte.HistoryScreen):
    """The normal screen with its scrollback. A clear of the whole screen first copies
    its rows down to the last one used into the scrollback, as tmux does, so a frame
    cleared away at the end shows up there as the stray rows it would be."""

    def __init__(self):
        super().__init__(COLUMNS, ROWS, history=500)
        self.init_blink()

    def erase_in_display(self, how=0, *args, **kwargs):
        if how in (2, 3) or (how == 0 and (self.cursor.y, self.cursor.x) == (0, 0)):
            used = [y for y in range(ROWS) if any(self.buffer[y][x].data != " " for x in range(COLUMNS))]
            for y in range(used[-1] + 1 if used else 0):
                self.history.top.append(dict(self.buffer[y]))
        super().erase_in_display(how, *args, **kwargs)


class AlternateScreen(BlinkTracking, pyte.Screen):
    def __init__(self):
        super().__init__(COLUMNS, ROWS)
        self.init_blink()


class Terminal:
    """The normal and the alternate screen, fed the program's bytes."""

    def __init__(self, utf8=True, eager_wrap=False):
        self.utf8 = utf8
        self.eager_wrap = eager_wrap
        self.normal = NormalScreen()
        self.normal.eager_wrap = eager_wrap
        self.normal_stream = self.byte_stream(self.normal)
        self.alternate = None
        self.alternate_stream = None
        self.held = b""
        self.bytes = b""

    @property
    def active(self):
        return self.alternate if self.alternate is not None else self.normal

    def feed(self, data):
        self.bytes += data
        data = self.held + data
        # An escape sequence cut at the end of a read waits for the rest.
        cut = data.rfind(b"\x1b")
        if cut >= 0 and len(data) - cut < 12 and not re.match(rb"\x1b\[[0-9;?]*[@-~]|\x1b[^\[]", data[cut:]):
            data, self.held = data[:cut], data[cut:]
        else:
            self.held = b""
        at = 0
        for switch in ALTERNATE_SCREEN.finditer(data):
            self.stream().feed(data[at:switch.start()])
            at = switch.end()
            if switch.group(2) == b"h" and self.alternate is None:
                self.alternate = AlternateScreen()
                self.alternate.eager_wrap = self.eager_wrap
                self.alternate_stream = self.byte_stream(self.alternate)
            elif switch.group(2) == b"l":
                self.alternate = self.alternate_stream = None
        self.stream().feed(data[at:])

    def stream(self):
        return self.alternate_stream if self.alternate is not None else self.normal_stream

    def byte_stream(self, screen):
        stream = pyte.ByteStream(screen)
        stream.use_utf8 = self.utf8  # else one byte a character, the alternate set honoured
        return stream


# --- what a cell may show in a locale that is not UTF-8 ------------------------------

BLOCKS = set("█▀▄▌▐░▒▓■")


def shape(char):
    """A frame piece's shape whatever the weight of its lines: ╔ and ┌ alike."""
    name = unicodedata.name(char, "")
    if not name.startswith("BOX DRAWINGS "):
        return None
    return " ".join(w for w in name.split()[2:] if w not in ("LIGHT", "HEAVY", "DOUBLE", "SINGLE"))


def in_charset(char, charset):
    return ord(char) < (128 if charset == "ascii" else 256)


def shows(want, got, charset):
    """Whether a cell that should show the glyph want is right showing got."""
    if charset == "utf-8" or want == got:
        return want == got and (charset == "utf-8" or in_charset(want, charset) or
                                shape(want) is not None or want in BLOCKS)
    if shape(want) is not None:
        return shape(got) == shape(want) or got in "+-|="
    if want in BLOCKS:
        return got in BLOCKS or "!" <= got <= "~"
    if want.isspace() or want == "\u00a0":
        return got == " "
    base = unicodedata.normalize("NFD", want)[0]
    if base.isascii() and base.isalpha():
        return got == base
    return "!" <= got <= "~"


def charset_of(locale):
    if "UTF-8" in locale.upper() or "UTF8" in locale.upper():
        return "utf-8"
    return "latin-1" if "8859-1" in locale else "ascii"


# --- what video memory says ----------------------------------------------------------

class Frame:
    """A frame from the dump file: cells, cursor, rendering, and whether it is the last."""

    def __init__(self, data):
        check(len(data) == 4005, "dump of %d bytes" % len(data))
        self.cells = [(data[2 * i], data[2 * i + 1]) for i in range(ROWS * COLUMNS)]
        self.cursor_row, self.cursor_column, self.cursor_shape = data[4000], data[4001], data[4002]
        self.rendering = DUMP_RENDERING[data[4003]]
        self.finished = data[4004] == 1

    def cell(self, row, column):
        return self.cells[row * COLUMNS + column]

    def text(self):
        return "\n".join("".join(glyph(self.cell(r, c)[0]) for c in range(COLUMNS)) for r in range(ROWS))

    def text_lines(self):
        """The last screen as plain text: rows down to the lowest with text or the cursor."""
        def length(row):
            n = COLUMNS
            while n > 0 and self.cell(row, n - 1)[0] in (0x20, 0x00, 0xFF):
                n -= 1
            return n
        last = self.cursor_row
        for row in range(ROWS, last, -1):
            if length(row - 1) > 0:
                last = row
                break
        return ["".join(glyph(self.cell(r, c)[0]) for c in range(length(r))) for r in range(last)]


def expected_look(attribute, rendering, capabilities):
    """(character shown?, style) of an attribute byte: style is (foreground, background,
    bright, underline, reverse, blink), colours 0-7 ANSI or None for the default."""
    blink = bool(attribute & 0x80) and capabilities["blink"]
    bright = bool(attribute & 0x08)
    if rendering != "mono":
        return True, (ANSI_OF_PC[attribute & 7], ANSI_OF_PC[(attribute >> 4) & 7], bright, False, False, blink)
    foreground, background = attribute & 7, (attribute >> 4) & 7
    if foreground == 0 and background == 0:
        return False, (None, None, False, False, False, False)
    reverse = foreground == 0 and background == 7
    underline = foreground == 1 and capabilities["smul"]
    return True, (None, None, bright and capabilities["bold"], underline, reverse and capabilities["rev"], blink)


def shown_style(char, blink):
    def colour(name):
        if name == "default":
            return None, False
        if name in ANSI_NAMES:
            return ANSI_NAMES.index(name), False
        index = graphics.FG_BG_256.index(name)
        check(index < 16, "colour %s outside the 16" % name)
        return index % 8, index >= 8
    foreground, bright_foreground = colour(char.fg)
    background, _ = colour(char.bg)
    return (foreground, background, char.bold or bright_foreground, char.underscore, char.reverse, blink)


def compare_frame(stage, screen, frame, capabilities, charset="utf-8"):
    faults = []
    for row in range(ROWS):
        for column in range(COLUMNS):
            character, attribute = frame.cell(row, column)
            drawn, style = expected_look(attribute, frame.rendering, capabilities)
            want = glyph(character) if drawn else " "
            got = screen.buffer[row][column]
            got_style = shown_style(got, screen.blink.get((row, column), False))
            if not shows(want, got.data, charset) or got_style != style:
                faults.append("row %d column %d: want %r %s, terminal shows %r %s" %
                              (row + 1, column + 1, want, style, got.data, got_style))
    hidden = frame.cursor_shape == 2
    if hidden and capabilities["civis"]:
        if not screen.cursor.hidden:
            faults.append("cursor should be hidden")
    elif not hidden:
        if screen.cursor.hidden:
            faults.append("cursor should be visible")
        at = (screen.cursor.y + 1, screen.cursor.x + 1)
        if at != (frame.cursor_row, frame.cursor_column):
            faults.append("cursor at %s, video memory has %s" % (at, (frame.cursor_row, frame.cursor_column)))
    check(not faults, "%s: %d faults, first: %s\nvideo memory:\n%s\nterminal:\n%s" %
          (stage, len(faults), "; ".join(faults[:5]), frame.text(), "\n".join(screen.display)))


def compare_end(terminal, frame, capabilities, charset="utf-8"):
    check(frame.finished, "the last dump is not the program's end")
    check(terminal.alternate is None, "the alternate screen was not left")
    screen = terminal.normal
    history = [[line.get(x, screen.default_char) for x in range(COLUMNS)] for line in screen.history.top]
    rows = history + [[screen.buffer[y][x] for x in range(COLUMNS)] for y in range(ROWS)]
    lines = ["".join(char.data for char in row).rstrip(" ") for row in rows]
    while lines and lines[-1] == "":
        lines.pop()
    want = frame.text_lines()
    check((screen.cursor.y + len(history), screen.cursor.x) == (len(want), 0),
          "the cursor is not on the line below the last screen's text")
    while want and want[-1] == "":
        want.pop()
    check(len(lines) == len(want) and
          all(len(a) == len(b) and all(shows(w, g, charset) for w, g in zip(b, a)) for a, b in zip(lines, want)),
          "the terminal's normal screen and scrollback hold:\n%s\n--- instead of the last screen:\n%s" %
          ("\n".join(lines), "\n".join(want)))
    plain = screen.default_char
    for number, row in enumerate(rows):
        for char in row:
            check(char._replace(data=" ") == plain._replace(data=" "),
                  "line %d of the normal screen keeps attributes: %s" % (number + 1, char))
    check(not any(screen.blink.values()), "text left blinking")
    check(screen.cursor.attrs._replace(data=" ") == plain._replace(data=" "), "attributes not reset")
    check(not screen.cursor.hidden, "cursor left hidden")
    check(not (MOUSE_MODES & screen.mode), "mouse reporting left on")


# --- a program on a pseudo-terminal --------------------------------------------------

def run_as_job(argv, env):
    """Runs the program as a job-control shell does: in a process group of its own in
    the terminal's foreground, its parent in the same session, so that a stop signal
    stops it. Ends as the program ends."""
    child = os.fork()
    if child == 0:
        os.setpgid(0, 0)
        signal.signal(signal.SIGTTOU, signal.SIG_IGN)
        os.tcsetpgrp(0, os.getpid())
        signal.signal(signal.SIGTTOU, signal.SIG_DFL)
        os.execve(argv[0], argv, env)
    while True:
        _, status = os.waitpid(child, os.WUNTRACED)
        if not os.WIFSTOPPED(status):
            os._exit(os.waitstatus_to_exitcode(status) & 0xFF)


class Run:
    def __init__(self, argv, env, cwd, utf8=True, as_job=False):
        self.dump = env["VAULTIX_VIDEO_DUMP"]
        self.terminal = Terminal(utf8, env["TERM"] == "ansi")
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
                os.chdir(cwd)
                if as_job:
                    run_as_job(argv, env)
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        self.status = None

    def pump(self, seconds):
        """Reads what arrives within seconds; True when something did."""
        ready, _, _ = select.select([self.fd], [], [], seconds)
        if not ready:
            return False
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            self.reap(block=True)
            return False
        self.terminal.feed(data)
        return True

    def reap(self, block=False):
        if self.status is None:
            pid, status = os.waitpid(self.pid, 0 if block else os.WNOHANG)
            if pid:
                self.status = os.waitstatus_to_exitcode(status)
        return self.status

    def frame(self):
        try:
            with open(self.dump, "rb") as file:
                return Frame(file.read())
        except FileNotFoundError:
            return None

    def settle(self, wanted, seconds=15):
        """Waits until the last frame drawn shows wanted and the terminal has been
        quiet for a moment; returns that frame."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.pump(0.15):
                continue
            frame = self.frame()
            if frame is not None and wanted(frame) and not self.pump(0.1):
                return frame
            if self.status is not None:
                break
        frame = self.frame()
        raise Fail("waited in vain (exit status %s); last frame drawn:\n%s\nterminal:\n%s\nlast bytes: %r" %
                   (self.status, frame.text() if frame else "(none)", "\n".join(self.terminal.active.display),
                    self.terminal.bytes[-300:]))

    def type(self, data):
        os.write(self.fd, data)

    def finish(self, seconds=15):
        deadline = time.monotonic() + seconds
        while self.reap() is None and time.monotonic() < deadline:
            self.pump(0.05)
        while self.pump(0.05):
            pass
        if self.reap() is None:
            os.kill(self.pid, signal.SIGKILL)
            self.reap(block=True)
            raise Fail("the program did not end")
        return self.status


def showing(text):
    return lambda frame: text in frame.text()


def at_end(frame):
    return frame.finished


# --- the key scripts ------------------------------------------------------------------

ESC, ENTER, PAGE_DOWN, F5 = b"\x1b", b"\r", b"\x1b[6~", b"\x1b[15~"

# Each step: keys to type, what the frame must show before it is compared, a name.
CATALOG_STEPS = [
    (b"", showing("Log New Files"), "main menu"),
    (b"4", showing("Browse Menu"), "browse menu"),
    (b"1", showing("DATA\\*.DTA"), "catalog picker"),
    (b"CAT" + ENTER, showing("Line # 0"), "viewer page"),
    (PAGE_DOWN, showing("Line # 17"), "viewer, last page"),
    (ESC, showing("Log New Files"), "main menu again"),
    # The converter cannot write the table where a directory of its name stands: its
    # complaint stays on the PC screen under the error message, which waits for a key.
    (b"4", showing("Browse Menu"), "browse menu again"),
    (b"5", lambda frame: "DBFCONV:" in frame.text() and "DBF file not created" in frame.text(),
     "the converter's output"),
    (ENTER, lambda frame: "Log New Files" in frame.text() and "DBFCONV:" not in frame.text(),
     "main menu after the converter"),
    (b"7", at_end, "end of the program"),
]

INSTALLER_STEPS = [
    (b"", showing("IMPORTANT !!"), "start screen"),
    (F5, lambda frame: frame.cursor_shape != 2, "path field"),
    (b"c:\\my+dir", showing("C:\\MY+DIR"), "path typed"),
    (ENTER, showing("Invalid path"), "refused path"),
    (b" ", lambda frame: "Invalid path" not in frame.text(), "start screen again"),
    (ESC, showing("Installation Aborted by Operator - Press any Key"), "abort notice"),
    (b" ", at_end, "end of the program"),
]

# A whole installation: every file is copied by the command interpreter, a child
# writing on the PC screen, before the question that follows the copies.
INSTALLATION_STEPS = [
    (b"", showing("IMPORTANT !!"), "start screen"),
    (ENTER, showing("Change To Application Directory?"), "after the copies"),
    (ENTER, showing("Installation Complete - Press any key to continue"), "installation complete"),
    (b" ", at_end, "end of the installation"),
]


def catalog_setting(build, directory):
    """Environment and working directory of the catalog program's run."""
    cms = os.path.join(directory, "cms")
    os.makedirs(os.path.join(cms, "DATA", "CAT.DBF"))
    with open(os.path.join(directory, "VAULTIX.CFG"), "wb") as file:
        file.write(cms.encode() + b"\r\n")
    records = b""
    for number in range(40):
        name = ("FILE%02d.DAT" % number).encode()
        description = b"Blink \xdb\xb1 and box \xba\xcd" if number % 3 == 0 else b""
        record = bytearray(52)
        record[0] = len(name)
        record[1:1 + len(name)] = name
        record[13:17] = struct.pack("<i", 1000 + number)
        record[17] = len(description)
        record[18:18 + len(description)] = description
        record[50:52] = struct.pack("<h", number % 2)
        records += bytes(record)
    titles = b""
    for title in (b"Monday full backup", b"Tuesday \x01\x02 odds"):
        volume = bytearray(81)
        volume[0] = len(title)
        volume[1:1 + len(title)] = title
        titles += bytes(volume)
    with open(os.path.join(cms, "DATA", "CAT.DTA"), "wb") as file:
        file.write(records)
    with open(os.path.join(cms, "DATA", "CAT.IND"), "wb") as file:
        file.write(titles)
    return {}, directory


def installer_setting(build, directory):
    """Started from the product's diskette in drive A:, installing onto drive C:."""
    diskette = os.path.join(build, "diskette")
    return {"DOS_DRIVE_A": diskette, "DOS_DRIVE_C": directory}, diskette


# Each program's key scripts with the exit code each ends with, each run from a
# fresh start: the installer left with Esc exits 2.
PROGRAMS = {
    "vaultix": ("vaultix", [(CATALOG_STEPS, 0)], catalog_setting),
    "install": ("install", [(INSTALLER_STEPS, 2), (INSTALLATION_STEPS, 0)], installer_setting),
}


def capabilities_of(term):
    curses.setupterm(term, sys.stdout.fileno() if sys.stdout.isatty() else os.open(os.devnull, os.O_WRONLY))
    names = ("blink", "bold", "smul", "rev", "civis", "smcup")
    return {name: bool(curses.tigetstr(name)) for name in names}


def base_environment(directory, term):
    env = {key: value for key, value in os.environ.items() if key not in ("NO_COLOR", "VAULTIX_DISPLAY")}
    env.update(TERM=term, VAULTIX_SPEED="0", HOME=directory)
    env.pop("DOS_DRIVE_C", None)
    return env


def run_script(build, executable, steps, exit_code, prepare, term, no_colour, locale):
    directory = short_temp_directory("vm")
    try:
        env = base_environment(directory, term)
        setting, cwd = prepare(build, directory)
        env.update(setting)
        env["VAULTIX_VIDEO_DUMP"] = os.path.join(directory, "video.dump")
        if no_colour:
            env["NO_COLOR"] = "1"
        env["LC_ALL"] = locale
        charset = charset_of(locale)
        capabilities = capabilities_of(term)
        run = Run([os.path.join(build, "bin", executable)], env, cwd, charset == "utf-8")
        try:
            for keys, wanted, stage in steps:
                run.type(keys)
                frame = run.settle(wanted)
                if frame.finished:
                    check(run.finish() == exit_code, "exit code %s where %d was due" % (run.status, exit_code))
                    compare_end(run.terminal, frame, capabilities, charset)
                    continue
                check(frame.rendering == ("mono" if no_colour else RENDERING[term]),
                      "%s rendering where %s was due" % (frame.rendering, RENDERING[term]))
                compare_frame(stage, run.terminal.active, frame, capabilities, charset)
            check(b"$<" not in run.terminal.bytes, "terminfo padding sent raw")
            if charset != "utf-8":
                sent = set(run.terminal.bytes)
                check(not any(0x80 <= b <= 0x9F for b in sent), "a C1 control (or UTF-8) sent")
                check(charset != "ascii" or max(sent) < 0x80, "a byte above 127 sent in an ASCII locale")
        finally:
            if run.reap() is None:
                os.kill(run.pid, signal.SIGKILL)
                run.reap(block=True)
        if steps is INSTALLATION_STEPS:
            check(os.path.isfile(os.path.join(directory, "TAPE", "VAULTIX.EXE")), "the copies did not run")
    finally:
        shutil.rmtree(directory, ignore_errors=True)


def run_matrix(build, program, term, no_colour, locale):
    installed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower().split()
    check(locale.lower().replace("-", "") in installed, "locale %s is not installed: run scripts/install-deps" % locale)
    executable, scripts, prepare = PROGRAMS[program]
    for steps, exit_code in scripts:
        run_script(build, executable, steps, exit_code, prepare, term, no_colour, locale)


# --- a Linux user's habits ---------------------------------------------------------------

def process_state(pid):
    with open("/proc/%d/stat" % pid) as stat:
        return stat.read().rsplit(")", 1)[1].split()[0]


def wait_until(condition, run, what, seconds=5):
    deadline = time.monotonic() + seconds
    while not condition():
        check(time.monotonic() < deadline, "waited in vain for " + what)
        run.pump(0.05)


def cooked(fd):
    local_modes = termios.tcgetattr(fd)[3]
    return bool(local_modes & termios.ICANON) and bool(local_modes & termios.ECHO)


def row_attribute(frame, text):
    """The attribute of the first cell of text on the frame."""
    for row, line in enumerate(frame.text().split("\n")):
        if text in line:
            return frame.cell(row, line.index(text))[1]
    raise Fail("%s is not on the screen" % text)


def highlighted(text):
    return lambda frame: (showing(text)(frame) and
                          row_attribute(frame, text) != row_attribute(frame, "Log New Files" if text != "Log New Files" else "Exit"))


def resize(run, rows, columns):
    fcntl.ioctl(run.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))


def stop_and_continue(run, capabilities):
    """A stop from outside leaves the terminal as at exit; a continue takes it back in
    raw mode and draws the whole screen again."""
    job = os.tcgetpgrp(run.fd)
    os.killpg(job, signal.SIGTSTP)
    wait_until(lambda: process_state(job) == "T", run, "the stop")
    while run.pump(0.1):
        pass
    check(run.terminal.alternate is None, "the alternate screen is still on while stopped")
    check(not run.terminal.normal.cursor.hidden, "the cursor is hidden while stopped")
    check(not (MOUSE_MODES & run.terminal.normal.mode), "mouse reporting is on while stopped")
    check(cooked(run.fd), "the terminal is not in cooked mode while stopped")
    os.killpg(job, signal.SIGCONT)
    frame = run.settle(lambda frame: run.terminal.alternate is not None)
    compare_frame("after the continue", run.terminal.active, frame, capabilities)
    check(not cooked(run.fd), "the terminal is still in cooked mode after the continue")


def describe_by_paste(run, cms):
    """A three-line paste into "New Description:" is one description of one record."""
    before = open(os.path.join(cms, "DATA", "CAT.DTA"), "rb").read()
    run.type(b"3")
    run.settle(showing("DATA\\*.DTA"))
    run.type(b"CAT" + ENTER)
    run.settle(showing("File #1"))
    run.type(b"\x1b[200~first\r\nx\r\nDELETE\x1b[201~")
    run.settle(showing("New Description: firstxDELETE"))
    run.type(ENTER)
    run.settle(showing("File #2"))
    run.type(b"X" + ENTER)
    run.settle(showing("Log New Files"))
    after = open(os.path.join(cms, "DATA", "CAT.DTA"), "rb").read()
    check(len(after) == len(before), "the catalog changed its length")
    described = bytearray(before[:52])
    described[17] = len(b"firstxDELETE")
    described[18:18 + 32] = b"firstxDELETE".ljust(32, b"\0")[:32]
    check(after[:17] == before[:17] and after[17:30] == bytes(described[17:30]) and
          after[50:52] == before[50:52] and after[52:] == before[52:],
          "the paste did not change the first record's description alone: %r" % after[:104])


def with_program(build, executable, prepare, body, as_job=False):
    """Runs body(run, directory) on the program started afresh on xterm-256color in
    UTF-8, and kills the program should body leave it running."""
    directory = short_temp_directory("vh")
    try:
        env = base_environment(directory, "xterm-256color")
        setting, cwd = prepare(build, directory)
        env.update(setting)
        env.update(VAULTIX_VIDEO_DUMP=os.path.join(directory, "video.dump"), LC_ALL="C.UTF-8")
        run = Run([os.path.join(build, "bin", executable)], env, cwd, as_job=as_job)
        try:
            body(run, directory)
        finally:
            if run.reap() is None:
                os.kill(run.pid, signal.SIGKILL)
                run.reap(block=True)
    finally:
        shutil.rmtree(directory, ignore_errors=True)


def cursor_shapes(run, directory):
    """The installer's field has the PC's underline cursor (DECSCUSR 3); the terminal's
    own shape (Se) is back before the normal screen."""
    for keys, wanted, stage in INSTALLER_STEPS:
        run.type(keys)
        run.settle(wanted)
        if stage == "path field":
            check(b"\x1b[3 q" in run.terminal.bytes, "no underline cursor at the path field")
    run.finish()
    end = run.terminal.bytes[run.terminal.bytes.rfind(b"\x1b[3 q"):]
    check(b"\x1b[2 q" in end and end.find(b"\x1b[2 q") < end.find(b"\x1b[?1049l"),
          "the terminal's own cursor shape is not back before the normal screen")


def catalog_habits(run, directory):
    capabilities = capabilities_of("xterm-256color")
    run.settle(highlighted("Log New Files"))
    stop_and_continue(run, capabilities)
    # Output of another process, then Ctrl-L.
    run.terminal.feed(b"\x1b[5;5Hnoise from elsewhere\x1b[12;40Hmore")
    run.type(b"\x0c")
    frame = run.settle(showing("Log New Files"))
    time.sleep(0.3)
    while run.pump(0.1):
        pass
    compare_frame("after Ctrl-L", run.terminal.active, frame, capabilities)
    # A Down arrow whose bytes come 80 ms apart is still Down, not Esc.
    run.type(ESC)
    time.sleep(0.08)
    run.type(b"[B")
    run.settle(highlighted("Sort Directory"))
    # Keys typed while the window is too small are dropped.
    resize(run, 20, 70)
    wait_until(lambda: "make the window" in run.terminal.active.display[0], run, "the small notice")
    run.type(b"7" + ESC)
    time.sleep(0.3)
    resize(run, ROWS, COLUMNS)
    frame = run.settle(highlighted("Sort Directory"))
    check(run.reap() is None and not frame.finished, "a key typed at the notice was acted on")
    compare_frame("after the notice", run.terminal.active, frame, capabilities)
    describe_by_paste(run, os.path.join(directory, "cms"))
    run.type(b"7")
    frame = run.settle(at_end)
    check(run.finish() == 0, "exit code %s" % run.status)
    compare_end(run.terminal, frame, capabilities)


def run_habits(build):
    with_program(build, "install", installer_setting, cursor_shapes)
    with_program(build, "vaultix", catalog_setting, catalog_habits, as_job=True)


# --- terminals the programs refuse -----------------------------------------------------

REFUSALS = [
    # (name, TERM or None for unset, standard input on the terminal, output on it)
    ("dumb", "dumb", True, True),
    ("unknown type", "no-such-terminal", True, True),
    ("TERM unset", None, True, True),
    ("input not a terminal", "xterm", False, True),
    ("output not a terminal", "xterm", True, False),
]


def run_refusal(build, executable, term, input_on_terminal, output_on_terminal):
    directory = short_temp_directory("vr")
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
    try:
        env = base_environment(directory, term or "")
        if term is None:
            del env["TERM"]
        stdout = slave if output_on_terminal else subprocess.PIPE
        stdin = slave if input_on_terminal else subprocess.DEVNULL
        process = subprocess.run([os.path.join(build, "bin", executable)], stdin=stdin, stdout=stdout,
                                 stderr=subprocess.PIPE, env=env, cwd=directory, timeout=10)
        written = b""
        while select.select([master], [], [], 0.05)[0]:
            written += os.read(master, 4096)
        if process.stdout:
            written += process.stdout
        error = process.stderr.decode()
        check(process.returncode == 1, "exit code %d" % process.returncode)
        check(written == b"", "drew %r" % written)
        check(error.count("\n") == 1 and error.endswith("\n") and len(error) > 20, "standard error %r" % error)
        check(error.startswith(executable + ": "), "standard error %r" % error)
    finally:
        os.close(master)
        os.close(slave)
        shutil.rmtree(directory, ignore_errors=True)


def run_refusals(build):
    faults = []
    for executable in ("vaultix", "install"):
        for name, term, input_on, output_on in REFUSALS:
            try:
                run_refusal(build, executable, term, input_on, output_on)
            except Fail as fault:
                faults.append("%s, %s: %s" % (executable, name, fault))
    check(not faults, "\n".join(faults))


def main():
    build = os.path.abspath(sys.argv[1])
    try:
        if sys.argv[2] == "refusals":
            run_refusals(build)
        elif sys.argv[2] == "habits":
            run_habits(build)
        else:
            options = sys.argv[4:]
            locales = [option[len("locale="):] for option in options if option.startswith("locale=")]
            run_matrix(build, sys.argv[2], sys.argv[3], "no-color" in options, (locales or ["C.UTF-8"])[0])
    except Fail as fault:
        print("FAIL:", fault)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
