"""End-to-end harness: runs the real game binary in a scratch run tree on a private X server.

Every test gets a fresh temporary tree (work/ as the working directory, copies of assets/ and
config/ beside it, logs/ left for the game to create), its own Xvfb at 1920x1080x24 on a free
display number, and the game started there with OpenAL Soft's null output (or its wave-file
output when the test listens to the music). The harness drives the game with xdotool, reads
its log, stderr and window state, takes screenshots with ImageMagick, and stops only the
processes it started, also when a test fails. The user's display and files are never touched.

Python standard library only; the X client calls that no command-line tool offers (the close
button's WM_DELETE_WINDOW message, watching for mapped windows) go through libX11 with ctypes.

Usage from a test file:

    import harness

    class Startup(harness.GameTestCase):
        def test_escape_quits(self):
            game = self.start_game()
            game.hold_key("Escape", until=game.has_exited, description="the game to exit")
            self.assertEqual(game.wait_exit(), 0)

    if __name__ == "__main__":
        harness.main()
"""

import argparse
import array
import collections
import ctypes
import ctypes.util
import hashlib
import os
import re
import resource
import select
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time
import unittest

SCREEN_WIDTH = 1920
SCREEN_HEIGHT = 1080
SCREEN_DEPTH = 24
WINDOW_TITLE = "Torvane"

# Deadlines are generous: many tests run in parallel under a software renderer, and a
# sanitizer build starts several times slower.
START_TIMEOUT = 60.0
EXIT_TIMEOUT = 30.0
XSERVER_TIMEOUT = 20.0
POLL_INTERVAL = 0.05

# The game polls the keyboard once per frame; a tap is held for several frames at 60 fps so
# that the poll sees it even when a frame runs long.
KEY_HOLD_SECONDS = 0.15

REQUIRED_TOOLS = ("Xvfb", "xdotool", "xwininfo", "import", "convert")

# Path of the game binary and of the repository, filled in by main() from the command line.
GAME = None
SOURCE = None

# Keeps the scratch trees for a look after the run (their paths are printed).
KEEP_TREES = bool(os.environ.get("TORVANE_E2E_KEEP"))


class HarnessError(AssertionError):
    """A deadline passed or the game did something the harness cannot go on from.

    An AssertionError, so unittest reports it as a test failure with its message."""


def wait_until(condition, timeout, description, abort=None):
    """Polls `condition` until it returns something true and returns that value.

    `abort`, if given, is polled too and may return a text that ends the wait early (for
    example "the game exited"). Raises HarnessError naming `description` at the deadline."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if abort is not None:
            reason = abort()
            if reason:
                raise HarnessError("gave up waiting for %s: %s" % (description, reason))
        if time.monotonic() >= deadline:
            raise HarnessError("timed out after %.0f s waiting for %s" % (timeout, description))
        time.sleep(POLL_INTERVAL)


def run_tool(arguments, display=None, timeout=20.0, check=True):
    """Runs a command-line tool against `display` and returns its standard output as text."""
    environment = dict(os.environ)
    if display is not None:
        environment["DISPLAY"] = display
    try:
        result = subprocess.run(arguments, env=environment, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                timeout=timeout)
    except subprocess.TimeoutExpired:
        raise HarnessError("%s did not finish within %.0f s" % (" ".join(arguments), timeout))
    if check and result.returncode != 0:
        raise HarnessError("%s failed with exit code %d: %s"
                           % (" ".join(arguments), result.returncode, result.stderr.decode(errors="replace").strip()))
    return result.stdout.decode(errors="replace")


def _die_with_parent():
    """Run in a child before exec: the kernel kills it when this Python process dies, so a
    test run killed by its timeout leaves no X server or game behind."""
    libc = ctypes.CDLL(None, use_errno=True)
    PR_SET_PDEATHSIG = 1
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def _stop_process(process, grace=5.0):
    """Terminates a process this harness started, then kills it if it does not end in time."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout=grace)


# ---------------------------------------------------------------------------------------
# The log

LogLine = collections.namedtuple("LogLine", "time level source message")

_LOG_LINE = re.compile(r"^\[(\d\d:\d\d:\d\d)\](?:\[(INFO|WARNING|ERROR)\])?\[([^\]]*)\](.*)$")


def parse_log_line(line):
    """Splits "[09:05:03][INFO][Game]Shutdown" into its parts; None for any other text.

    `level` is "INFO", "WARNING", "ERROR" or "" for a line without a level tag."""
    match = _LOG_LINE.match(line)
    if not match:
        return None
    return LogLine(match.group(1), match.group(2) or "", match.group(3), match.group(4))


# ---------------------------------------------------------------------------------------
# The scratch run tree

SHIPPED_SETTINGS = object()  # start_game's default: config/settings.txt from the shipped default


class RunTree:
    """A temporary copy of everything the game reads, laid out as it expects:

        <root>/work/     the working directory (empty)
        <root>/assets/   copy of the repository's assets/ (when it has one)
        <root>/config/   copy of the repository's config/, with settings.txt as asked
        <root>/logs/     created by the game, unless `block_logs` puts a plain file there

    `settings` is SHIPPED_SETTINGS (a copy of config/settings.default.txt), None (no settings
    file at all) or the text (str or bytes) of the settings file. What the harness itself
    writes (captured output, screenshots, audio) goes to `output`, outside the tree."""

    def __init__(self, source, settings=SHIPPED_SETTINGS, block_logs=False):
        self.base = tempfile.mkdtemp(prefix="torvane-e2e-")
        self.root = os.path.join(self.base, "tree")
        self.output = os.path.join(self.base, "output")
        self.work = os.path.join(self.root, "work")
        self.assets = os.path.join(self.root, "assets")
        self.config = os.path.join(self.root, "config")
        self.logs = os.path.join(self.root, "logs")
        self.settings_path = os.path.join(self.config, "settings.txt")
        self.log_path = os.path.join(self.logs, "Release.log")
        os.makedirs(self.work)
        os.makedirs(self.output)

        source_assets = os.path.join(source, "assets")
        if os.path.isdir(source_assets):
            shutil.copytree(source_assets, self.assets, symlinks=True)
        # Only the tracked files: a settings.txt the developer plays with must not leak in.
        os.makedirs(self.config)
        source_config = os.path.join(source, "config")
        if os.path.isdir(source_config):
            for name in os.listdir(source_config):
                path = os.path.join(source_config, name)
                if name != "settings.txt" and os.path.isfile(path):
                    shutil.copy2(path, self.config)

        if settings is SHIPPED_SETTINGS:
            default = os.path.join(self.config, "settings.default.txt")
            if not os.path.isfile(default):
                raise HarnessError("the repository has no config/settings.default.txt to start from")
            shutil.copyfile(default, self.settings_path)
        elif settings is not None:
            self.write_settings(settings)

        if block_logs:
            with open(self.logs, "wb") as blocker:
                blocker.write(b"a plain file where the log folder belongs\n")

    def write_settings(self, content):
        data = content.encode() if isinstance(content, str) else content
        with open(self.settings_path, "wb") as settings:
            settings.write(data)

    def read_settings(self):
        """The settings file's text, or None when there is none."""
        return _read_text(self.settings_path)

    def shipped_settings(self):
        return _read_text(os.path.join(self.config, "settings.default.txt"))

    def log_text(self):
        """The log file's text as far as the game has written it, or None when there is none.

        The game flushes only its WARNING and ERROR lines: before it exits, the INFO lines after
        the last of those are here only when they filled the buffer."""
        return _read_text(self.log_path)

    def log_lines(self):
        text = self.log_text()
        return [] if text is None else text.splitlines()

    def log_entries(self):
        """The log as LogLine records; lines that do not parse are left out."""
        return [entry for entry in map(parse_log_line, self.log_lines()) if entry is not None]

    def snapshot(self):
        """Every file and folder of the tree with a digest of its content, to prove that a run
        wrote nothing: compare a snapshot taken before with one taken after."""
        state = {}
        for folder, folders, files in os.walk(self.root):
            for name in folders:
                state[os.path.relpath(os.path.join(folder, name), self.root) + "/"] = None
            for name in files:
                path = os.path.join(folder, name)
                state[os.path.relpath(path, self.root)] = _digest(path)
        return state

    def remove(self):
        if KEEP_TREES:
            print("kept run tree: %s" % self.base, file=sys.stderr)
            return
        shutil.rmtree(self.base, ignore_errors=True)


def _digest(path):
    """A regular file's content digest; a link, FIFO or device is named for what it is, since
    reading one may block (a FIFO) or never end (a link to /dev/zero)."""
    if os.path.islink(path):
        return "link to " + os.readlink(path)
    mode = os.stat(path).st_mode
    if not stat.S_ISREG(mode):
        return "special file %o" % stat.S_IFMT(mode)
    with open(path, "rb") as handle:
        return hashlib.sha256(handle.read()).hexdigest()


def _read_text(path):
    """A regular file's text; None for anything else, which reading might never finish."""
    try:
        if not stat.S_ISREG(os.stat(path).st_mode):
            return None
        with open(path, "rb") as handle:
            return handle.read().decode(errors="replace")
    except (FileNotFoundError, NotADirectoryError):
        return None


# ---------------------------------------------------------------------------------------
# The private X server and the X client calls no tool offers

_ClientMessage = 33
_CreateNotify = 16
_MapNotify = 19
_SubstructureNotifyMask = 1 << 19


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XMapEvent(ctypes.Structure):
    # Shared head of MapNotify and CreateNotify: the second window field is the new one.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong)]


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", _XClientMessageEvent), ("xmap", _XMapEvent),
                ("pad", ctypes.c_long * 24)]


def _xlib():
    library = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    library.XOpenDisplay.restype = ctypes.c_void_p
    library.XOpenDisplay.argtypes = [ctypes.c_char_p]
    library.XCloseDisplay.argtypes = [ctypes.c_void_p]
    library.XDefaultRootWindow.restype = ctypes.c_ulong
    library.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    library.XInternAtom.restype = ctypes.c_ulong
    library.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    library.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.POINTER(_XEvent)]
    library.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    library.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    library.XFlush.argtypes = [ctypes.c_void_p]
    library.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    library.XPending.argtypes = [ctypes.c_void_p]
    library.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_XEvent)]
    return library


class XConnection:
    """One libX11 connection to the private server."""

    def __init__(self, display):
        self.lib = _xlib()
        self.handle = self.lib.XOpenDisplay(display.encode())
        if not self.handle:
            raise HarnessError("cannot connect to the X server %s" % display)

    def close(self):
        if self.handle:
            self.lib.XCloseDisplay(self.handle)
            self.handle = None

    def send_delete_window(self, window):
        """What a window manager sends when the user clicks the close button: WM_PROTOCOLS
        with WM_DELETE_WINDOW, which SFML turns into its Closed event. (xdotool's windowclose
        destroys the window instead, and this xdotool has no windowquit.)"""
        event = _XEvent()
        event.xclient.type = _ClientMessage
        event.xclient.send_event = 1
        event.xclient.display = self.handle
        event.xclient.window = window
        event.xclient.message_type = self.lib.XInternAtom(self.handle, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = self.lib.XInternAtom(self.handle, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        if not self.lib.XSendEvent(self.handle, window, 0, 0, ctypes.byref(event)):
            raise HarnessError("the X server refused the close message for window %d" % window)
        self.lib.XSync(self.handle, 0)


class MapWatch(XConnection):
    """Records every top-level window mapped (shown) on the server from its creation on, so a
    test can prove that a run never showed a window, however briefly."""

    def __init__(self, display):
        super().__init__(display)
        self.lib.XSelectInput(self.handle, self.lib.XDefaultRootWindow(self.handle), _SubstructureNotifyMask)
        self.lib.XSync(self.handle, 0)
        self.mapped = []

    def mapped_windows(self):
        """Ids of the windows mapped so far."""
        self.lib.XSync(self.handle, 0)
        event = _XEvent()
        while self.lib.XPending(self.handle) > 0:
            self.lib.XNextEvent(self.handle, ctypes.byref(event))
            if event.type == _MapNotify:
                self.mapped.append(event.xmap.window)
        return list(self.mapped)


class XServer:
    """A private Xvfb on a display number nobody else uses.

    The number is picked by skipping those with a lock file and retrying when another server
    wins the race; -displayfd makes Xvfb say when it is ready, so no polling is needed."""

    def __init__(self, width=SCREEN_WIDTH, height=SCREEN_HEIGHT, depth=SCREEN_DEPTH):
        self.geometry = "%dx%dx%d" % (width, height, depth)
        self.process = None
        self.display = None
        self.watch = None

    def start(self):
        # Parallel test files start from different numbers so that they rarely collide.
        first = 200 + os.getpid() % 600
        for number in range(first, first + 200):
            if os.path.exists("/tmp/.X%d-lock" % number) or os.path.exists("/tmp/.X11-unix/X%d" % number):
                continue
            if self._try_start(number):
                self.display = ":%d" % number
                self.watch = MapWatch(self.display)
                return self.display
        raise HarnessError("found no free X display number for Xvfb")

    def _try_start(self, number):
        ready_read, ready_write = os.pipe()
        try:
            self.process = subprocess.Popen(
                ["Xvfb", ":%d" % number, "-screen", "0", self.geometry, "-nolisten", "tcp", "-noreset",
                 "-br", "-displayfd", str(ready_write)],
                pass_fds=(ready_write,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL, preexec_fn=_die_with_parent)
            os.close(ready_write)
            ready_write = None
            announced = b""
            deadline = time.monotonic() + XSERVER_TIMEOUT
            while not announced.endswith(b"\n"):
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    break
                readable, _, _ = select.select([ready_read], [], [], remaining)
                if not readable:
                    break
                chunk = os.read(ready_read, 64)
                if not chunk:  # the server exited: most likely the number was taken meanwhile
                    break
                announced += chunk
            if announced.strip() == str(number).encode():
                return True
            _stop_process(self.process)
            self.process = None
            return False
        finally:
            os.close(ready_read)
            if ready_write is not None:
                os.close(ready_write)

    def stop(self):
        if self.watch is not None:
            self.watch.close()
            self.watch = None
        _stop_process(self.process)
        self.process = None


# ---------------------------------------------------------------------------------------
# Screenshots and sound captures

class Screenshot:
    """A picture of the whole screen, with pixels as (red, green, blue) tuples."""

    def __init__(self, path):
        self.path = path
        data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, check=True).stdout
        self.width, self.height, self.pixels = _parse_ppm(data)

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise HarnessError("pixel (%d, %d) is outside the %dx%d screenshot" % (x, y, self.width, self.height))
        offset = 3 * (y * self.width + x)
        return tuple(self.pixels[offset:offset + 3])

    def _check_rectangle(self, x, y, width, height):
        if width <= 0 or height <= 0:
            raise HarnessError("empty rectangle %dx%d" % (width, height))
        self.pixel(x, y)
        self.pixel(x + width - 1, y + height - 1)

    def region(self, x, y, width, height):
        """The pixels of a rectangle, row by row."""
        self._check_rectangle(x, y, width, height)
        for row in range(y, y + height):
            for column in range(x, x + width):
                yield self.pixel(column, row)

    def mean(self, x, y, width, height):
        """The mean colour of a rectangle, as floats."""
        self._check_rectangle(x, y, width, height)
        totals = [0, 0, 0]
        for row in range(y, y + height):
            start = 3 * (row * self.width + x)
            line = self.pixels[start:start + 3 * width]
            for channel in range(3):
                totals[channel] += sum(line[channel::3])
        return tuple(total / (width * height) for total in totals)

    def fraction(self, x, y, width, height, predicate):
        """The share of a rectangle's pixels for which `predicate(colour)` holds."""
        pixels = list(self.region(x, y, width, height))
        return sum(1 for colour in pixels if predicate(colour)) / len(pixels)

    def changed_fraction(self, other, x, y, width, height):
        """The share of a rectangle's pixels that differ between this screenshot and another."""
        pairs = zip(self.region(x, y, width, height), other.region(x, y, width, height))
        changed = sum(1 for mine, theirs in pairs if mine != theirs)
        return changed / (width * height)


def _parse_ppm(data):
    """(width, height, bytes) of a binary PPM (P6, maximum 255)."""
    tokens = []
    position = 0
    while len(tokens) < 4:
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b"#":
            position = data.index(b"\n", position) + 1
            continue
        start = position
        while not data[position:position + 1].isspace():
            position += 1
        tokens.append(data[start:position])
    if tokens[0] != b"P6" or tokens[3] != b"255":
        raise HarnessError("unexpected picture format %r" % tokens)
    width, height = int(tokens[1]), int(tokens[2])
    pixels = data[position + 1:position + 1 + 3 * width * height]
    if len(pixels) != 3 * width * height:
        raise HarnessError("the picture holds fewer pixels than its size says")
    return width, height, pixels


WaveCapture = collections.namedtuple("WaveCapture", "rate channels samples")


def read_wave(path):
    """Reads what OpenAL Soft's wave output wrote: PCM of 8, 16 or 32 bits or 32-bit float,
    plain or extensible format. `samples` are interleaved floats in [-1, 1].

    A capture cut short (the game killed) has no final chunk sizes; the data then runs to the
    end of the file."""
    with open(path, "rb") as handle:
        data = handle.read()
    if data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise HarnessError("%s is not a wave file" % path)
    position = 12
    layout = None
    while position + 8 <= len(data):
        kind, size = data[position:position + 4], struct.unpack("<I", data[position + 4:position + 8])[0]
        body = position + 8
        if kind == b"fmt ":
            tag, channels, rate = struct.unpack("<HHI", data[body:body + 8])
            bits = struct.unpack("<H", data[body + 14:body + 16])[0]
            if tag == 0xFFFE:  # extensible: the real tag opens the sub-format GUID
                tag = struct.unpack("<H", data[body + 24:body + 26])[0]
            layout = (tag, channels, rate, bits)
        elif kind == b"data":
            if layout is None:
                raise HarnessError("%s has no format before its data" % path)
            end = len(data) if size in (0, 0xFFFFFFFF) or body + size > len(data) else body + size
            return _decode_samples(data[body:end], *layout)
        position = body + size + (size & 1)
    raise HarnessError("%s holds no sound data" % path)


def _decode_samples(raw, tag, channels, rate, bits):
    if tag == 3 and bits == 32:
        samples = array.array("f")
        scale = 1.0
    elif tag == 1 and bits in (16, 32):
        samples = array.array("h" if bits == 16 else "i")
        scale = float(2 ** (bits - 1))
    elif tag == 1 and bits == 8:
        return WaveCapture(rate, channels, [(byte - 128) / 128.0 for byte in raw])
    else:
        raise HarnessError("unsupported wave format (tag %d, %d bits)" % (tag, bits))
    usable = len(raw) - len(raw) % samples.itemsize
    samples.frombytes(raw[:usable])
    if sys.byteorder != "little":
        samples.byteswap()
    return WaveCapture(rate, channels, [value / scale for value in samples])


def peak(capture, start_seconds=0.0, end_seconds=None):
    """The largest absolute sample of a capture, optionally of a span of it only."""
    frame_width = capture.channels
    first = int(start_seconds * capture.rate) * frame_width
    last = len(capture.samples) if end_seconds is None else int(end_seconds * capture.rate) * frame_width
    return max((abs(value) for value in capture.samples[first:last]), default=0.0)


# ---------------------------------------------------------------------------------------
# One run of the game

Geometry = collections.namedtuple("Geometry", "x y width height viewable")


class GameRun:
    """The game started in a run tree on an X server, and what a player can do to it.

    Window coordinates: `start_game` moves the window to the screen origin, so screenshot
    coordinates and window coordinates are the same; otherwise add `geometry()`'s x and y."""

    def __init__(self, tree, server, game=None, audio="null", limits=(), measure_memory=False, arguments=(),
                 environment=None, cwd=None):
        self.tree = tree
        # The command line after the program's name, variables set over this process's own,
        # and the working directory (the tree's work/ unless given).
        self.arguments = list(arguments)
        self.extra_environment = dict(environment or {})
        self.cwd = cwd or tree.work
        self.server = server
        self.display = server.display
        self.game = os.path.abspath(game or GAME)
        self.audio = audio
        self.wave_path = os.path.join(tree.output, "music.wav") if audio == "wave" else None
        self.stdout_path = os.path.join(tree.output, "stdout.txt")
        self.stderr_path = os.path.join(tree.output, "stderr.txt")
        self.process = None
        self.held_keys = []
        self.screenshots = 0
        # (resource, soft limit) pairs set in the child before it starts the game.
        self.limits = list(limits)
        self.started_at = None
        # Of the ended game: its peak resident memory in bytes and its run time in seconds. The
        # kernel's figure for a child counts what it held before it started the game, which for a
        # child of this process is this process's own memory; measure_memory runs the game under
        # GNU time, whose small process stands in between, for the game's figure alone.
        self.measure_memory = measure_memory
        self.peak_path = os.path.join(tree.output, "peak-memory.txt")
        self.peak_memory = None
        self.run_time = None

    # --- the process

    def environment(self):
        environment = dict(os.environ)
        environment["DISPLAY"] = self.display
        environment.pop("XAUTHORITY", None)
        # Without a sound device OpenAL Soft floods stderr; give it an output that needs none.
        if self.audio == "wave":
            conf = os.path.join(self.tree.output, "alsoft.conf")
            with open(conf, "w") as handle:
                handle.write("[general]\ndrivers=wave\n[wave]\nfile=%s\n" % self.wave_path)
            environment["ALSOFT_CONF"] = conf
            environment["ALSOFT_DRIVERS"] = "wave"
        else:
            environment.pop("ALSOFT_CONF", None)
            environment["ALSOFT_DRIVERS"] = "null"
        environment.update(self.extra_environment)
        return environment

    def start(self):
        if not os.access(self.game, os.X_OK):
            raise HarnessError("no game binary at %s (build it first)" % self.game)
        limits = self.limits

        def prepare_child():
            _die_with_parent()
            for limit, soft in limits:
                hard = resource.getrlimit(limit)[1]
                resource.setrlimit(limit, (soft, hard))

        with open(self.stdout_path, "wb") as stdout, open(self.stderr_path, "wb") as stderr:
            self.started_at = time.monotonic()
            command = [self.game] + self.arguments
            if self.measure_memory:
                command = ["/usr/bin/time", "-f", "%M", "-o", self.peak_path] + command
            self.process = subprocess.Popen(command, cwd=self.cwd, env=self.environment(),
                                            stdin=subprocess.DEVNULL, stdout=stdout, stderr=stderr,
                                            preexec_fn=prepare_child)
        return self

    def _reap(self, block):
        """Collects the ended game with wait4, which also tells its peak memory; Popen then
        only learns the exit code from here."""
        if self.process.returncode is not None:
            return True
        try:
            pid, status, usage = os.wait4(self.process.pid, 0 if block else os.WNOHANG)
        except ChildProcessError:
            return self.process.poll() is not None
        if pid == 0:
            return False
        self.run_time = time.monotonic() - self.started_at
        # Both count kilobytes.
        measured = _read_text(self.peak_path) if self.measure_memory else None
        self.peak_memory = int(measured.split()[-1]) * 1024 if measured else usage.ru_maxrss * 1024
        self.process.returncode = os.waitstatus_to_exitcode(status)
        return True

    def has_exited(self):
        return self._reap(block=False)

    def exit_code(self):
        self._reap(block=False)
        return self.process.returncode

    def _exited_reason(self):
        if self.has_exited():
            return "the game exited with code %s\n%s" % (self.process.returncode, self.describe())
        return None

    def wait_exit(self, timeout=EXIT_TIMEOUT):
        """Waits for the game to end by itself and returns its exit code."""
        try:
            wait_until(self.has_exited, timeout, "the game to exit")
        except HarnessError:
            raise HarnessError("the game did not exit within %.0f s\n%s" % (timeout, self.describe())) from None
        return self.process.returncode

    def send_signal(self, number):
        """Sends a signal to the game, as `kill` or a desktop ending the session would."""
        os.kill(self.process.pid, number)

    def stop(self):
        """Ends the game if it still runs (terminate, then kill) and returns its exit code."""
        self.release_keys()
        _stop_process(self.process)
        return self.process.returncode if self.process else None

    def stderr_text(self):
        return _read_text(self.stderr_path) or ""

    def stderr_lines(self):
        return self.stderr_text().splitlines()

    def stdout_text(self):
        return _read_text(self.stdout_path) or ""

    def describe(self):
        """What there is to know after a failure: the end of stderr and of the log."""
        stderr = self.stderr_lines()
        log = self.tree.log_lines()
        return ("--- stderr (last 20 of %d lines) ---\n%s\n--- log (last 30 of %d lines) ---\n%s"
                % (len(stderr), "\n".join(stderr[-20:]), len(log), "\n".join(log[-30:])))

    def wait_for_log(self, predicate, timeout=START_TIMEOUT, description="a log line"):
        """Waits until a log line satisfies `predicate(LogLine)` and returns that line.

        The game writes its log through an unflushed buffer, so a line may only show up once
        the buffer fills or the game exits; prefer waiting on the window where that matters."""
        def found():
            for entry in self.tree.log_entries():
                if predicate(entry):
                    return entry
            return None
        return wait_until(found, timeout, description)

    # --- the window

    def find_window(self):
        """The id of the game's viewable window, or None."""
        output = run_tool(["xdotool", "search", "--name", "^%s$" % WINDOW_TITLE], self.display, check=False)
        for line in output.split():
            window = int(line)
            geometry = self._window_geometry(window)
            if geometry is not None and geometry.viewable:
                return window
        return None

    def wait_for_window(self, timeout=START_TIMEOUT):
        return wait_until(self.find_window, timeout, "the %r window" % WINDOW_TITLE, abort=self._exited_reason)

    def window(self):
        window = self.find_window()
        if window is None:
            raise HarnessError("the game has no window\n%s" % self.describe())
        return window

    def _window_geometry(self, window):
        output = run_tool(["xwininfo", "-id", str(window)], self.display, check=False)
        values = {}
        for line in output.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        try:
            return Geometry(int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                            int(values["Width"]), int(values["Height"]), values["Map State"] == "IsViewable")
        except (KeyError, ValueError):
            return None  # the window went away meanwhile

    def geometry(self):
        """Position and size of the game's window on the screen."""
        geometry = self._window_geometry(self.window())
        if geometry is None:
            raise HarnessError("the game's window went away\n%s" % self.describe())
        return geometry

    def move_to_origin(self):
        """Puts the window at the screen's top-left corner; a bare X server with no window
        manager leaves it wherever SFML asked."""
        window = self.window()
        run_tool(["xdotool", "windowmove", str(window), "0", "0"], self.display)
        wait_until(lambda: self.geometry()[:2] == (0, 0), START_TIMEOUT, "the window to move to (0, 0)",
                   abort=self._exited_reason)

    def focus(self):
        """Gives the window the keyboard focus, so that key events reach it as well as polls."""
        window = self.window()
        run_tool(["xdotool", "windowfocus", str(window)], self.display)
        wait_until(lambda: run_tool(["xdotool", "getwindowfocus"], self.display, check=False).strip() == str(window),
                   START_TIMEOUT, "the window to take the focus", abort=self._exited_reason)

    def destroy_window(self):
        """What another program can do to the window: destroy it, as no window manager would."""
        connection = XConnection(self.display)
        try:
            connection.lib.XDestroyWindow(connection.handle, self.window())
            connection.lib.XSync(connection.handle, 0)
        finally:
            connection.close()

    def close_window(self):
        """Clicks the window's close button, as far as the game can tell."""
        self.server.watch.send_delete_window(self.window())

    def mapped_windows(self):
        """Ids of every window shown on the screen since the X server started."""
        return self.server.watch.mapped_windows()

    # --- keyboard and mouse (key names are X keysyms: "Escape", "w", "Shift_L", "Up", "KP_8")

    def key_down(self, key):
        run_tool(["xdotool", "keydown", key], self.display)
        self.held_keys.append(key)

    def key_up(self, key):
        run_tool(["xdotool", "keyup", key], self.display)
        if key in self.held_keys:
            self.held_keys.remove(key)

    def tap(self, key, hold=KEY_HOLD_SECONDS):
        """Presses a key and releases it `hold` seconds later. One xdotool run does both, so
        that starting a second one cannot stretch a short hold, and without xdotool's own pause
        after each key (12 ms unless told)."""
        run_tool(["xdotool", "keydown", "--delay", "0", key, "sleep", "%g" % hold, "keyup", "--delay", "0", key],
                 self.display)

    def hold_key(self, key, until, timeout=EXIT_TIMEOUT, description="the game to react"):
        """Holds a key down until `until()` is true (or the deadline passes), then releases it.
        Returns what `until` returned."""
        self.key_down(key)
        try:
            return wait_until(until, timeout, "%s while %s is held" % (description, key))
        finally:
            self.key_up(key)

    def release_keys(self):
        for key in list(self.held_keys):
            try:
                self.key_up(key)
            except HarnessError:
                self.held_keys.remove(key)

    def move_mouse(self, x, y):
        """Moves the pointer to window coordinates (x, y)."""
        origin = self.geometry()
        target = (origin.x + x, origin.y + y)
        # Not --sync: that waits for the pointer to move, forever when it is already there.
        run_tool(["xdotool", "mousemove", str(target[0]), str(target[1])], self.display)
        wait_until(lambda: self.pointer() == target, START_TIMEOUT, "the pointer to reach %s" % (target,))

    def pointer(self):
        """The pointer's position on the screen."""
        values = dict(item.split(":") for item in
                      run_tool(["xdotool", "getmouselocation"], self.display).split() if ":" in item)
        return int(values["x"]), int(values["y"])

    def click(self, x, y, button=1):
        """Presses and releases a mouse button at window coordinates (x, y)."""
        self.move_mouse(x, y)
        run_tool(["xdotool", "mousedown", str(button)], self.display)
        time.sleep(KEY_HOLD_SECONDS)
        run_tool(["xdotool", "mouseup", str(button)], self.display)

    def scroll(self, x, y, steps):
        """Turns the mouse wheel at (x, y): positive steps scroll up, negative down."""
        self.move_mouse(x, y)
        button = "4" if steps > 0 else "5"
        for _ in range(abs(steps)):
            run_tool(["xdotool", "click", button], self.display)

    # --- pictures

    def screenshot(self, name=None):
        """Takes a picture of the whole screen, kept as PNG in the output folder."""
        self.screenshots += 1
        path = os.path.join(self.tree.output, "%s.png" % (name or "screen%02d" % self.screenshots))
        run_tool(["import", "-display", self.display, "-window", "root", "png:" + path], self.display)
        return Screenshot(path)

    def wave(self):
        """The music the game played so far (only with audio="wave")."""
        if self.wave_path is None:
            raise HarnessError("the game was started without wave output")
        return read_wave(self.wave_path)


# ---------------------------------------------------------------------------------------
# unittest glue

class GameTestCase(unittest.TestCase):
    """Base of the end-to-end tests: each test gets its own X server and run tree, torn down
    afterwards (the game first, then the server) whatever happened."""

    maxDiff = None

    def make_tree(self, settings=SHIPPED_SETTINGS, block_logs=False):
        tree = RunTree(SOURCE, settings=settings, block_logs=block_logs)
        self.addCleanup(tree.remove)
        return tree

    def make_server(self):
        server = XServer()
        self.addCleanup(server.stop)
        server.start()
        return server

    def start_game(self, settings=SHIPPED_SETTINGS, block_logs=False, tree=None, audio="null",
                   wait_window=True, arguments=(), game=None, environment=None, cwd=None):
        """Starts the game in a fresh tree (or `tree`) on a fresh X server.

        With `wait_window` (the default) it returns once the window is shown, moved to the
        screen origin and focused; otherwise at once, for runs that must not open one.
        `arguments` is the command line, `game` another binary (an installed one), and
        `environment` and `cwd` what it runs with."""
        if tree is None:
            tree = self.make_tree(settings=settings, block_logs=block_logs)
        server = self.make_server()
        run = GameRun(tree, server, game=game, audio=audio, arguments=arguments, environment=environment, cwd=cwd)
        self.addCleanup(run.stop)
        run.start()
        if wait_window:
            run.wait_for_window()
            run.move_to_origin()
            run.focus()
        return run


def main():
    """Entry point of a test file: takes --game and --source, then runs its tests."""
    global GAME, SOURCE
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="End-to-end tests of the game under a private Xvfb.")
    parser.add_argument("--game", help="the game binary (default: <source>/build/torvane)")
    parser.add_argument("--source", default=os.path.dirname(os.path.dirname(here)),
                        help="the repository, whose assets/ and config/ are copied")
    options, rest = parser.parse_known_args()
    SOURCE = os.path.abspath(options.source)
    GAME = os.path.abspath(options.game or os.path.join(SOURCE, "build", "torvane"))

    missing = [tool for tool in REQUIRED_TOOLS if shutil.which(tool) is None]
    if missing:
        print("missing tools: %s (tools/setup.sh --test installs them)" % ", ".join(missing), file=sys.stderr)
        sys.exit(1)

    program = unittest.main(argv=[sys.argv[0]] + rest, verbosity=2, exit=False)
    result = program.result
    print("\n%s: %d run, %d failed, %d errors, %d skipped" % (
        os.path.basename(sys.argv[0]), result.testsRun, len(result.failures), len(result.errors),
        len(result.skipped)))
    for test, reason in result.skipped:
        print("  skipped %s: %s" % (test.id(), reason))
    sys.exit(0 if result.wasSuccessful() else 1)
