#!/usr/bin/env python3
"""Draws battle after battle in the running program as a user at the keyboard does.

The program runs on an X server with a window manager (desktop_soak.sh). Every key goes
through the server (xdotool): the Play menu's Draw, the entries typed into the real prompts,
the answers to the real questions; now and then an entry out of range, which brings its prompt
back, or Escape, which gives up the draw. With --battles each battle drawn is fought: its one
attacker card picked in the opened list, Pursue pressed, the pursuit window closed by Escape
and Yes. A step waits for the window it needs as the server reports it (Xlib), never for a
fixed time.

It prints the program's resident memory after a warm-up, after the first half of the draws
and after the second, with the growth a draw in each half, and ends the program by End and
Yes (or by a signal).
  desktop_soak.py [--draws N] [--battles] [--log-and-odds] [--every N] [--end-by-signal]
                  [--seed S]
"""
import argparse
import ctypes
import ctypes.util
import os
import random
import signal
import subprocess
import sys
import time

parser = argparse.ArgumentParser()
parser.add_argument("--draws", type=int, default=220, help="draws a half")
parser.add_argument("--log-and-odds", action="store_true",
                    help="with the log open, the odds on and the defender's hand shown")
parser.add_argument("--battles", action="store_true",
                    help="fight each battle drawn, of one attacker card, to the pursuit")
parser.add_argument("--end-by-signal", action="store_true",
                    help="end the program by SIGTERM, so that a heap profiler counts what it "
                    "still holds as leaked")
parser.add_argument("--seed", type=int, default=20261222)
parser.add_argument("--every", type=int, default=0, help="also print the memory every N draws")
args = parser.parse_args()
chance = random.Random(args.seed)


def fail(why):
    print("desktop_soak: %s" % why, file=sys.stderr)
    sys.exit(1)


def xdotool(*words, check=True):
    return subprocess.run(["xdotool", *words], check=check, capture_output=True, text=True,
                          timeout=30).stdout.strip()


def key(*keys):
    xdotool("key", *keys)


def wait_for(step, check, seconds=30):
    end = time.monotonic() + seconds
    while True:
        found = check()
        if found:
            return found
        if time.monotonic() > end:
            fail("%s: not within %d s" % (step, seconds))
        time.sleep(0.005)


def active():
    return xdotool("getactivewindow", check=False) or None


class Server:
    """The X server's reports of windows being shown and hidden, read through Xlib."""

    STRUCTURE, SUBSTRUCTURE = 1 << 17, 1 << 19  # StructureNotifyMask, SubstructureNotifyMask
    UNMAP, MAP = 18, 19  # the event types

    def __init__(self):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XPending.argtypes = [ctypes.c_void_p]
        self.x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            fail("cannot open the display")
        self.counts = {}  # window: [shown, hidden] since it was watched
        self.popups = 0  # shown windows that the window manager does not frame: the lists
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XSelectInput(self.display, self.x.XDefaultRootWindow(self.display),
                            self.SUBSTRUCTURE)

    def watch(self, window):
        self.counts[int(window)] = [0, 0]
        self.x.XSelectInput(self.display, int(window), self.STRUCTURE)
        self.x.XSync(self.display, 0)  # selected before anything else happens to it

    def read(self):
        event = (ctypes.c_long * 24)()
        while self.x.XPending(self.display):
            self.x.XNextEvent(self.display, event)
            kind, window = event[0] & 0xFFFFFFFF, event[5]  # type, and the window shown or hidden
            if kind == self.MAP and event[6] & 0xFFFFFFFF:  # override_redirect
                self.popups += 1
            if window in self.counts and kind in (self.MAP, self.UNMAP):
                self.counts[window][kind == self.UNMAP] += 1

    def popupsShown(self):
        self.read()
        return self.popups

    def hidden(self, window):
        self.read()
        return self.counts[int(window)][1]


server = Server()


seen = set()  # every window of the program that has had the keyboard


def new_window(step):
    """Waits until a window that has not had the keyboard before has it, and watches it."""
    window = wait_for(step, lambda: (lambda w: w if w and w not in seen else None)(active()))
    seen.add(window)
    server.watch(window)
    return window


def answer(keys):
    """Waits for the next prompt or question, in a window of its own (the toolkit makes the
    dialog's window afresh at every showing), types `keys` there and waits until it is gone."""
    window = new_window("the next dialog")
    for k in keys:
        if len(k) > 1 and not k.isdigit():
            key(k)
        else:
            xdotool("type", k)
    wait_for("the dialog gone", lambda: server.hidden(window))


PROMPTS = ((1, 20), (1, 6), (1, 20), (0, 6))  # the draw's four entries and their ranges


def draw():
    """One draw by the menu, its prompts and questions, and with --battles the battle. The
    main window has the keyboard."""
    key("F10", "Right", "Down", "Return")  # Play, Draw
    for i, (low, high) in enumerate(PROMPTS):
        while True:
            if chance.randrange(40) == 0:
                answer(["Escape"])
                return
            entry = 21 if chance.randrange(15) == 0 else chance.randint(low, high)
            if args.battles and i == 0 and entry <= high:
                entry = 1
            answer([str(entry), "Return"])
            if entry <= high:
                break
    # Yes is where the focus starts, and Escape answers No.
    if chance.randrange(3) == 0:
        answer(["Return"])
    else:
        answer(["Escape"])
        answer(["Return" if chance.randrange(3) == 0 else "Escape"])
    if args.battles:
        fight()


def fight():
    """The attacker's one card, picked in the opened list (the focus is on it after the draw),
    ends the battle: the pursuit window comes up, Pursue is pressed once or twice, and Escape
    and Yes close it."""
    wait_for("the main window active after the draw", lambda: active() == main)
    popups = server.popupsShown()
    key("alt+Down")
    wait_for("the attacker's list opened", lambda: server.popupsShown() > popups)
    key("Down", "Return")
    pursuit = new_window("the pursuit window")
    key("Tab")  # from the force size to Pursue
    for _ in range(chance.randint(1, 2)):
        key("space")
    key("Escape")
    answer(["Return"])  # "Are you Sure?"
    wait_for("the pursuit window gone", lambda: server.hidden(pursuit))


def resident(pid):
    with open("/proc/%s/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    fail("no resident set for process %s" % pid)


main = wait_for("the main window",
                lambda: xdotool("search", "--name", "^Verdalia$", check=False) or None).split()[0]
pid = xdotool("getwindowpid", main)
wait_for("the main window active", lambda: active() == main)
seen.add(main)
log = None
if args.log_and_odds:
    key("F10", "Right", "Down", *["Down"] * 5, "Return")  # Play, Battle Log
    log = new_window("the log")
    xdotool("windowactivate", "--sync", main)
    wait_for("the main window active again", lambda: active() == main)
    key("F10", "Right", "Down", *["Down"] * 6, "Return")  # Play, Show Odds
    key("F10", "Right", "Down", *["Down"] * 2, "Return")  # Play, View Defender: odds worked out


def back_to_main():
    """The main window has the keyboard; where a closed window left it to the log, it is
    given back as a click on the main window would."""
    now = active()
    if now == main:
        return True
    if now == log:
        xdotool("windowactivate", main)
    return False


def draws(count):
    for i in range(count):
        draw()
        wait_for("the main window active after the draw", back_to_main)
        if args.every and (i + 1) % args.every == 0:
            print("desktop_soak: %d %s, %d KiB" % (done[0] + i + 1, unit, resident(pid)), flush=True)
    done[0] += count


done = [0]
unit = "battles" if args.battles else "draws"
warmup = max(1, args.draws // 4)
draws(warmup)
warm = resident(pid)
draws(args.draws)
half = resident(pid)
draws(args.draws)
full = resident(pid)
print("desktop_soak: resident %d KiB after %d %s of warm-up, %d KiB after %d more, %d KiB "
      "after %d more: %.1f and %.1f KiB a %s" % (
          warm, warmup, unit, half, args.draws, full, args.draws,
          (half - warm) / args.draws, (full - half) / args.draws, unit[:-1]), flush=True)

if args.end_by_signal:
    os.kill(int(pid), signal.SIGTERM)
    sys.exit(0)
# End, and Yes.
key("F10", "Return")
answer(["Return"])
