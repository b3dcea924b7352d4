#!/usr/bin/env python3
"""A whole battle by keys under Orca, and what Orca said after each step.

orca_test.sh starts the X server, the buses, the speech server and Orca; this script starts
the program with scripted dice, presses real keys (xdotool), and reads every utterance from
Orca's debug log (its SPEECH OUTPUT lines). After each step it waits, for a bounded time, for
what must be said, then for Orca to fall quiet, and checks the step's whole speech: every result
spoken once as a notification, the focus presented where it is, nothing stale. A failure ends it
with status 1, naming the step and showing what was said.

The battles (the dice give them; the keys play them):
  1. the attacker holds Frontal Assault twice and Probe twice, the defender Frontal Assault
     twice and Probe; the first Frontal Assault is matched, the second is matched and the
     defender counter-plays a Probe, which the attacker answers; his last card cannot be
     played against an empty hand: no more cards, the attacker loses. Pursue twice.
  2. after that loss, from the main window again: two Probes against a Frontal Assault; the
     first Probe cannot be matched and the pursuit window, still open, comes back.
Then the battle log, opened by keys, read step by step, and a step copied.
"""
import os
import re
import subprocess
import sys
import time

LOG = os.environ["ORCA_DEBUG"]
PROGRAM = os.environ["TARVELLO_PROGRAM"]

# --- Orca's speech, read from its debug log -------------------------------------------------

UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*)' ?\{'established': (?:True|False)\}\s*$", re.S)
INDENT = " " * 18  # Orca's continuation lines stand under the text after the time stamp
said = []  # every utterance so far, in order
_read = 0
_partial = ""


def read_speech():
    """Reads what Orca has written since the last call; gives the utterances in order."""
    global _read, _partial
    try:
        with open(LOG, "rb") as f:
            f.seek(_read)
            chunk = f.read()
    except FileNotFoundError:
        return said
    _read += len(chunk)
    lines = (_partial + chunk.decode("utf-8", "replace")).split("\n")
    _partial = lines.pop()  # a line not yet complete
    current = None
    for line in lines:
        if current is not None and line.startswith(INDENT):
            current.append(line[len(INDENT):])
        else:
            if current is not None:
                _finish(current)
                current = None
            if " - SPEECH OUTPUT: '" in line:
                current = [line]
        if current is not None and UTTERANCE.search("\n".join(current)):
            _finish(current)
            current = None
    if current is not None:  # the rest of this utterance comes with the next read
        _partial = "\n".join(current) + "\n" + _partial
    return said


def _finish(lines):
    match = UTTERANCE.search("\n".join(lines))
    if match:
        said.append(match.group(1))


def key_echo(text):
    # Orca echoes each key pressed as its name and a blank; typed text echoes as itself.
    return text.endswith(" ") or re.fullmatch(r"\d", text) is not None


def notifications(utterances):
    return [u for u in utterances if u.startswith("notification ")]


def heard(text):
    """An utterance as Orca says a notification of `text`: its role, the text, a full stop
    unless it ends with one."""
    return "notification " + text + ("" if text.endswith(".") else ".")


# --- the steps ------------------------------------------------------------------------------

def fail(step, why, utterances):
    print("orca: %s: %s" % (step, why), file=sys.stderr)
    print("orca: what Orca said in this step:", file=sys.stderr)
    for u in utterances:
        print("  | " + u.replace("\n", "\n  | "), file=sys.stderr)
    sys.exit(1)


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "40", *keys], check=True, timeout=10)


def step(name, keys, must=(), results=(), within=15, quiet=0.8, check=None):
    """Presses `keys`, then waits until every utterance in `must` has been said in this order
    (a text, or a test of one) and the speech has been quiet for `quiet` s. The step's
    notifications must be exactly `results`, in order, each once. Gives the step's utterances."""
    start = len(read_speech())
    if keys:
        key(*keys)
    end = time.monotonic() + within
    wanted = list(must) + [heard(r) for r in results]

    def found_all(utterances):
        position = 0
        for want in wanted:
            while position < len(utterances):
                u = utterances[position]
                position += 1
                if matches(want, u):
                    break
            else:
                return False
        return True

    last_count, quiet_since = -1, time.monotonic()
    while True:
        utterances = read_speech()[start:]
        if len(utterances) != last_count:
            last_count, quiet_since = len(utterances), time.monotonic()
        if found_all(utterances) and time.monotonic() - quiet_since >= quiet:
            break
        if time.monotonic() > end:
            fail(name, "not said within %d s: %s" % (within, [getattr(w, "what", w) for w in wanted]),
                 utterances)
        time.sleep(0.05)
    spoken = [u for u in utterances if not key_echo(u)]
    if notifications(spoken) != [heard(r) for r in results]:
        fail(name, "the results spoken were not exactly %s" % list(results), utterances)
    if check:
        why = check(spoken)
        if why:
            fail(name, why, utterances)
    print("orca: %s:" % name)
    for u in spoken:
        print("  " + u.replace("\n", " / "))
    return spoken


def matches(want, u):
    return want(u) if callable(want) else u == want


def after(first, then):
    """A check: `then` is said after `first` (the result after the focus it was given at)."""

    def check(spoken):
        at = [i for i, u in enumerate(spoken) if matches(first, u)]
        if not at:
            return "nothing said matches %s" % first
        if then not in spoken[at[0]:]:
            return "\"%s\" did not come after %s" % (then, first)
        return None

    return check


def window_named(name):
    """The window's name, then its role and whatever Orca reads with it."""

    def check(u):
        return u.startswith(name + " ")

    check.what = "the window %s" % name
    return check


pursuit_window = window_named("Pursuit")
main_window = window_named("Verdalia")


def nothing_stale(spoken):
    stale = [u for u in spoken if "loses " in u and "CUs" in u]
    return "earlier losses read again: %s" % stale if stale else None


def draw(name, entries, summary):
    """A draw by keys: Space on the focused head, the four prompts answered by typing, the
    general's two questions with N; then the draw's summary, after the attacker's list."""
    asked = ["How Many Attacker cards text.", "Attacker Tactical Rating text.",
             "How Many Defender Cards text.", "Defender Tactical Rating text.",
             "Is Tarvello with the Attacker.", "Is Tarvello with the Defender."]
    step("%s: Space on the head" % name, ["space"], must=[asked[0]], quiet=0.2)
    for entry, then in zip(entries, asked[1:]):
        step("%s: %s typed" % (name, entry), [*entry, "Return"], must=[then], quiet=0.2)
    step("%s: N, the general is not with the attacker" % name, ["n"], must=[asked[5]],
         quiet=0.2)
    step("%s: N, nor with the defender" % name, ["n"], must=["Attacker combo box."],
         results=[summary], check=after("Attacker combo box.", heard(summary)))


# --- the dice -------------------------------------------------------------------------------

deck = ["Frontal Assault"] * 12 + ["Flank Left"] * 9 + ["Flank Right"] * 9 + ["Probe"] * 8 + \
       ["Envelopment"] * 6 + ["Reserve"] * 4


def shuffle_to(top):
    """The 48 values of the draw's shuffle that deal `top` (cards, in order) from the deck as
    it stands, which the program keeps from draw to draw; changes `deck` as the program does."""
    values = []
    for k in range(48):
        j = k
        if k < len(top):
            j = next(i for i in range(k, 48) if deck[i] == top[k])
        deck[k], deck[j] = deck[j], deck[k]
        values.append((j + 0.5) / 48)
    return values


def face(f):
    return (f - 0.5) / 6


FA, P = "Frontal Assault", "Probe"
dice = []
dice += shuffle_to([FA, FA, P, P] + [FA, FA, P])
dice += [face(6), face(1)]  # pick 1: the defender's initiative ends; the attacker's roll
dice += [face(1), face(1), face(1)]  # pick 2: the defender goes on and counter-plays; again
dice += [face(1)]  # pick 3
dice += [face(3), face(3)] * 2  # two Pursues, with the same losses
dice += shuffle_to([P, P] + [FA])
dice += [face(1)]  # battle 2, its only pick

# --- the battle -----------------------------------------------------------------------------

end = time.monotonic() + 30
while "Screen reader on." not in read_speech():
    if time.monotonic() > end:
        fail("Orca's start", "Orca did not come up", said)
    time.sleep(0.1)

env = dict(os.environ, TARVELLO_DICE=" ".join(repr(d) for d in dice),
           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
log = open(os.environ["TARVELLO_PROGRAM_LOG"], "w")
program = subprocess.Popen([PROGRAM], env=env, stdout=log, stderr=subprocess.STDOUT)

step("the start", [], must=[main_window, "Head push button return."], within=30)
step("F2 with the odds off", ["F2"],
     results=["The odds are off: Play > Show Odds, or Ctrl+O, shows them."])
step("F1 opens the help", ["F1"], must=[window_named("Help"), "Close push button."])
step("Tab to Keys", ["Tab"], must=["Keys push button."])
step("Space turns to the keys page, read out", ["space"],
     must=[lambda u: u.startswith("Keys and features") and "Ctrl+N: Draw" in u])
step("Escape hides the help", ["Escape"], must=[main_window, "Head push button return."])

draw("the draw", ["4", "1", "3", "3"], "Attacker Hand  4 Defender Hand 3\n"
     "Attacker Tactical  1 Defender Tactical  3\nPlay Attacker Card")

step("Alt+Down opens the list", ["alt+Down"], must=["List with 4 items.", "Frontal Assault."])
# A plain match: the defender's card, then the caption, which names only the attacker's.
first = "The defender matches Frontal Assault with his Frontal Assault.\n" \
        "Round   1 Card Frontal Assault matched play again"
step("the first pick", ["Return"], must=["Attacker combo box."], results=[first],
     check=after("Attacker combo box.", heard(first)))

step("F opens the list on its first Frontal Assault", ["f"],
     must=["List with 3 items.", "Frontal Assault."])
# The pick's caption says only the answer: the match, the counter-play and its answer come
# first, without the dice.
counter = "The defender matches Frontal Assault with his Frontal Assault.\n" \
          "The defender plays Probe.\nThe attacker answers Probe with his Probe.\n" \
          "Round   3 Attacker matches Probe Attacker to play"
step("the second pick, answered by a counter-play", ["Return"], must=["Attacker combo box."],
     results=[counter])

step("Space opens the list on its last card", ["space"], must=["List with 1 item.", "Probe."])
ending = "No more cards to play, Attacker loses"
step("the last card: the end, in the pursuit window", ["Return"],
     must=[pursuit_window, "1-4 CUs."], results=[ending],
     check=after("1-4 CUs.", heard(ending)))

step("Tab to Pursue", ["Tab"], must=["Pursue push button."])
losses = "Winner loses  1 CUs with no elephants\nLoser loses  2 CUs with no elephants"
for press in (1, 2):
    step("Pursue, press %d" % press, ["space"], results=[losses])

step("Alt+Tab back to the main window", ["alt+Tab"],
     must=[main_window, "Head push button return."], check=nothing_stale)

draw("the second draw", ["2", "1", "1", "1"], "Attacker Hand  2 Defender Hand 1\n"
     "Attacker Tactical  1 Defender Tactical  1\nPlay Attacker Card")
step("Alt+Down opens the list", ["alt+Down"], must=["List with 2 items.", "Probe."])
won = "Round  1 Cannot match Probe, Attacker wins"


def back_without_stale(spoken):
    return nothing_stale(spoken) or after(pursuit_window, heard(won))(spoken)


step("the end brings the pursuit window back", ["Return"], must=[pursuit_window],
     results=[won], check=back_without_stale)

# The program ends as a user ends it, so that the sanitizer build checks it at exit.
step("Alt+Tab back to the main window once more", ["alt+Tab"], must=[main_window],
     check=nothing_stale)
# The battle log, opened from the Play menu by keys: it opens on its newest step, and the arrow
# keys read it a whole step at a time, however its window wraps the longer ones.
def item(name):
    """A menu item as Orca reads it: its name, and its shortcut if it has one."""

    def check(u):
        return u == name + "." or u.startswith(name + " ")

    check.what = "the item %s" % name
    return check


step("F10 to the menu bar", ["F10"], must=[item("End")])
step("Right to Play", ["Right"], must=[item("Play")])
step("Down opens Play", ["Down"], must=[item("Draw")])
step("Down to Battle Log", ["Down"] * 5, must=[item("Battle Log")])
step("Return opens the log on its newest step", ["Return"],
     must=[window_named("Battle Log"), "The defender cannot match: the attacker wins."])
for words in ["The attacker rolls 1.50 against his rating 1: it decides nothing, as the defender "
              "did not match.", "The defender holds no Probe or Reserve: he cannot match."]:
    step("Up, a step back", ["Up"], must=[words],
         check=lambda spoken, words=words: None if spoken == [words] else
         "not the step alone, whole: %s" % spoken)
# Orca itself may add its own words when it sees the clipboard change after Ctrl+C.
ORCA_COPIED = "Copied selection to clipboard."
step("Ctrl+C copies the step, and says so once", ["ctrl+c"], results=["1 step is copied."],
     check=lambda spoken: None if [u for u in spoken if u != ORCA_COPIED] ==
     [heard("1 step is copied.")] else "more than the notice: %s" % spoken)
step("Return in the log copies nothing", ["Return"], quiet=1.0)
step("Escape closes the log", ["Escape"], must=[main_window])
key("alt+F4")
try:
    status = program.wait(20)
except subprocess.TimeoutExpired:
    fail("Alt+F4 on the main window", "the program did not end", read_speech()[-5:])
if status != 0:
    fail("Alt+F4 on the main window", "the program ended with status %d" % status, [])
print("orca: every result was spoken once, and nothing stale")
