#!/usr/bin/env python3
"""A screen reader's view of the running program, through the accessibility bus.

It listens for notifications that show, as a screen reader does, and drives the program as
assistive technology and the keyboard would: the portrait's press action draws a battle of one
card a side, the prompts are answered through their fields and buttons, a card is picked from
the opened list by keys, Pursue is pressed twice, the battle log is opened by its menu item's
press action and read a step an item, the log and the odds panel must refuse every edit asked
of them, and Copy must copy the log as written; and Play > Clear throws the battle away. After
each step the expected text must arrive as a notification of the window it belongs to, with the
focus left on a control there and no control's description changed; after Clear no
notification names a result any longer. Every wait is bounded; a failure ends it with status 1
and says which step it was.
"""
import os
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

Atspi.init()
notices = []  # (source, text) of every notification that showed, in order
described = []  # every control whose description changed


def on_event(event):
    try:
        if event.type.startswith("object:property-change:accessible-description"):
            described.append(event.source)
        elif event.detail1 and event.source.get_role() == Atspi.Role.NOTIFICATION:
            notices.append((event.source, event.source.get_name()))
    except GLib.Error as error:
        notices.append((event.source, "<unreadable: %s>" % error.message))


EVENTS = ("object:state-changed:showing", "object:property-change:accessible-description")
listener = Atspi.EventListener.new(on_event)
for kind in EVENTS:
    if not listener.register(kind):
        print("atspi: could not listen for %s" % kind, file=sys.stderr)
        sys.exit(1)


def fail(step, why):
    print("atspi: %s: %s" % (step, why), file=sys.stderr)
    print("atspi: the notifications that showed:", file=sys.stderr)
    for source, text in notices:
        print("  \"%s\"" % text.replace("\n", " | "), file=sys.stderr)
    print("atspi: %d description changes" % len(described), file=sys.stderr)
    print("atspi: what the program shows on the bus:", file=sys.stderr)
    try:
        app = program()
        for node, depth in walk_depths(app):
            print("  %s%s \"%s\"%s%s%s" % (
                "  " * depth, node.get_role_name(), node.get_name(),
                " (showing)" if showing(node) else "", " (focused)" if focused(node) else "",
                " described \"%s\"" % node.get_description() if node.get_description() else ""),
                file=sys.stderr)
    except GLib.Error as error:
        print("  unreadable: %s" % error.message, file=sys.stderr)
    sys.exit(1)


def wait_for(step, check, seconds=10):
    """Pumps events until check() gives something true, or fails the step."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.pending():
            context.iteration(False)
        try:
            found = check()
        except GLib.Error:
            found = None
        if found:
            return found
        if time.monotonic() > end:
            fail(step, "not within %d s" % seconds)
        time.sleep(0.05)


def states(node):
    # Read afresh: the program sends no state events unless a client listens for them.
    node.clear_cache()
    return node.get_state_set()


def showing(node):
    return states(node).contains(Atspi.StateType.SHOWING)


def focused(node):
    return states(node).contains(Atspi.StateType.FOCUSED)


# The roles of the program's windows: the main window, the pursuit and help windows and the
# prompts, the question boxes.
WINDOWS = (Atspi.Role.FRAME, Atspi.Role.DIALOG, Atspi.Role.ALERT)


def walk_depths(node, depth=0):
    if node is None or depth > 12:
        return
    yield node, depth
    for i in range(node.get_child_count()):
        yield from walk_depths(node.get_child_at_index(i), depth + 1)


def walk(node):
    for found, _ in walk_depths(node):
        yield found


def find(root, role, name=None, only_showing=True):
    for node in walk(root):
        try:
            if node.get_role() != role:
                continue
            if name is not None and node.get_name() != name:
                continue
            if only_showing and not showing(node):
                continue
            return node
        except GLib.Error:
            continue
    return None


def program():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "Tarvello":
            app.clear_cache()
            return app
    return None


def window(title):
    app = program()
    if app is None:
        return None
    return find(app, Atspi.Role.FRAME, title) or find(app, Atspi.Role.DIALOG, title)


def text_on(root, text, only_showing=True):
    """A label or static text that reads `text`."""
    return (find(root, Atspi.Role.LABEL, text, only_showing) or
            find(root, Atspi.Role.STATIC, text, only_showing))


def press(node, step):
    with warnings.catch_warnings():
        # The name that replaces it is newer than the program's toolkit answers to.
        warnings.simplefilter("ignore", DeprecationWarning)
        names = [node.get_action_name(i) for i in range(node.get_n_actions())]
    for i, name in enumerate(names):
        if name.lower() in ("press", "click"):
            node.do_action(i)
            return
    fail(step, "%s offers no press action, only %s" % (node.get_name(), names))


def dialog_with(text):
    """The showing dialog that shows `text` in a label."""
    app = program()
    for node in walk(app):
        if node.get_role() in WINDOWS and showing(node):
            if text_on(node, text):
                return node
    return None


def answer_prompt(prompt, entry):
    step = "prompt \"%s\"" % prompt
    dialog = wait_for(step, lambda: dialog_with(prompt))
    field = find(dialog, Atspi.Role.TEXT) or find(dialog, Atspi.Role.ENTRY)
    if field is None:
        fail(step, "no text field")
    field.set_text_contents(entry)
    press(wait_for(step, lambda: find(dialog, Atspi.Role.PUSH_BUTTON, "OK")), step)
    wait_for(step + " closing", lambda: not dialog_with(prompt))


def answer_question(question, button):
    step = "question \"%s\"" % question
    box = wait_for(step, lambda: dialog_with(question))
    press(wait_for(step, lambda: find(box, Atspi.Role.PUSH_BUTTON, button)), step)
    wait_for(step + " closing", lambda: not dialog_with(question))


def window_of(node):
    while node is not None and node.get_role() not in WINDOWS:
        node = node.get_parent()
    return node


def spoken(step, expected, within):
    """Waits until the last notification carries `expected` (a text, or a check of the text)
    and shows in the window `within`, where a control other than it has the focus."""

    def check():
        if not notices:
            return None
        source, text = notices[-1]
        ok = expected(text) if callable(expected) else text == expected
        return source if ok else None

    source = wait_for(step, check)
    node = window_of(source)
    if node is None or node.get_name() != within:
        fail(step, "shown in %s, not in %s" % (node and node.get_name(), within))
    focus = wait_for(step + ", the focus", lambda: next(
        (n for n in walk(node) if n.get_role() != Atspi.Role.NOTIFICATION and focused(n)), None))
    if described:
        fail(step, "a control's description changed")
    print("atspi: %s: \"%s\", the focus on the %s" % (
        step, notices[-1][1].replace("\n", " | "), focus.get_role_name()))
    return source


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True, timeout=10)


# The program on the bus, with its main window and the portrait.
main = wait_for("the program on the bus", lambda: window("Verdalia"), 30)
head = wait_for("the portrait", lambda: find(main, Atspi.Role.PUSH_BUTTON, "Head"))
if head.get_description() != "Click to draw a battle":
    fail("the portrait", "described as \"%s\"" % head.get_description())
# Listen again now that the program is on the bus: its toolkit asks for the listeners once it
# has set up there, and may have missed one registered while it did.
for kind in EVENTS:
    listener.deregister(kind)
    listener.register(kind)
# The registry tells the program of a listener before it answers the registration; a call to
# the program made after that is answered once the program has read the news.
wait_for("the program after the listeners", lambda: program() is not None and
         program().get_child_count() > 0)

# A draw through the portrait's press action and the real prompts.
press(head, "the portrait's press")
for prompt in ("How Many Attacker cards", "Attacker Tactical Rating", "How Many Defender Cards",
               "Defender Tactical Rating"):
    answer_prompt(prompt, "1")
answer_question("Is Tarvello with the Attacker", "No")
answer_question("Is Tarvello with the Defender", "No")
spoken("the draw", "Attacker Hand  1 Defender Hand 1\n"
       "Attacker Tactical  1 Defender Tactical  1\nPlay Attacker Card", "Verdalia")

# The one card, picked by keys in the opened list, ends the battle: the pursuit window comes
# up and takes the focus, and the play-by-play is shown there.
main = window("Verdalia")
cards = wait_for("the attacker's list", lambda: find(main, Atspi.Role.COMBO_BOX, "Attacker's cards"))


def focus_on(root):
    """Where the focus is in `root`: the focused node's role, name and place among its
    siblings."""
    for node in walk(root):
        try:
            if node.get_role() != Atspi.Role.NOTIFICATION and focused(node):
                return node.get_role(), node.get_name(), node.get_index_in_parent()
        except GLib.Error:
            continue
    return None


# A list offers no focus action: Tab leads there, unless the focus is there already.
for _ in range(12):
    if focused(cards):
        break
    before = focus_on(main)
    key("Tab")
    wait_for("Tab towards the attacker's list", lambda: focus_on(main) not in (None, before))
wait_for("the attacker's list focused", lambda: focused(cards))
# F4 opens it, as Alt+Down does; a single key, which a busy toolkit cannot take for the menu
# bar's Alt.
key("F4")
wait_for("the opened list", lambda: states(cards).contains(Atspi.StateType.EXPANDED))
# The keys go one after the other through the X server: Return comes after Down.
before_pick = len(notices)
key("Down")
key("Return")


def play_by_play(text):
    # The pick's own notification: the draw's reads as a text of the main window too.
    return (len(notices) > before_pick and bool(text) and
            text_on(window("Verdalia"), text, False) is not None)


spoken("the pick", play_by_play, "Pursuit")

# Pursue, twice: each time both result lines.
for press_number in (1, 2):
    pursuit = window("Pursuit")
    before = len(notices)
    press(wait_for("Pursue", lambda: find(pursuit, Atspi.Role.PUSH_BUTTON, "Pursue")), "Pursue")

    def results(text, before=before):
        if len(notices) <= before:
            return False
        pursuit = window("Pursuit")
        win = text_on(pursuit, text.split("\n")[0])
        lose = text_on(pursuit, text.split("\n")[-1])
        return (text.startswith("Winner loses ") and text.count("\n") == 1 and
                win is not None and lose is not None and
                text.split("\n")[1].startswith("Loser loses "))

    spoken("Pursue, press %d" % press_number, results, "Pursuit")

# The battle log, opened by its menu item's press action: one list item a step, each named by
# the whole step, and nothing there offers editable text to assistive technology.
log_item = wait_for("the Battle Log item",
                    lambda: find(window("Verdalia"), Atspi.Role.MENU_ITEM, "Battle Log", False))
press(log_item, "Battle Log")
steps = wait_for("the log's steps", lambda: find(window("Battle Log") or program(),
                                                 Atspi.Role.LIST, "Battle log"))
items = wait_for("the log's steps told", lambda: [steps.get_child_at_index(i)
                                                  for i in range(steps.get_child_count())])
names = [item.get_name() for item in items]
pursued = [name for name in names if name.startswith("Pursue, the loser's force 1-4 CUs: ")]
if not names or not names[0].startswith("Drawn: attacker 1 card") or len(pursued) != 2 or \
        names[-2:] != pursued:
    fail("the log's steps", "not one item a step: %s" % names)
for node in [steps] + items:
    if "EditableText" in node.get_interfaces() or \
            states(node).contains(Atspi.StateType.EDITABLE):
        fail("the log's steps", "%s offers editable text" % node.get_name())

print("atspi: the log is read a step an item, and offers nothing to edit")

# A record no one can rewrite: the battle log and the odds panel, opened through their menu
# items, offer no editing, and every edit asked for anyway (as a script would, without asking
# what the object offers) leaves the text as the program wrote it. Copy then copies that text.
FORGED = "The defender surrenders.\n"


def menu_item(name):
    return wait_for("the menu item %s" % name, lambda: (
        find(window("Verdalia"), Atspi.Role.MENU_ITEM, name, False) or
        find(window("Verdalia"), Atspi.Role.CHECK_MENU_ITEM, name, False)))


def text_of(node):
    """What the program wrote in `node`: its text, or, in a list, its items' names a line each."""
    node.clear_cache()
    if node.get_text_iface() is None:
        return "\n".join(node.get_child_at_index(i).get_name()
                         for i in range(node.get_child_count()))
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def count_of(node):
    return len(text_of(node))


EDITS = (
    ("set text", lambda node: Atspi.EditableText.set_text_contents(node, FORGED)),
    ("insert text", lambda node: Atspi.EditableText.insert_text(node, 0, FORGED, len(FORGED))),
    ("insert text at the end", lambda node: Atspi.EditableText.insert_text(
        node, count_of(node), FORGED, len(FORGED))),
    ("delete text", lambda node: Atspi.EditableText.delete_text(node, 0, 5)),
    ("cut text", lambda node: Atspi.EditableText.cut_text(node, 0, 5)),
)


def unwritable(node, step):
    written = text_of(node)
    if not written:
        fail(step, "no text to keep")
    if node.get_editable_text_iface() is not None:
        fail(step, "offers editing")
    for name, edit in EDITS:
        try:
            answer = "answered %s" % edit(node)
        except GLib.Error as error:
            answer = "refused (%s)" % error.message.split(":")[-1].strip()
        if program() is None:
            fail("%s, %s" % (step, name), "the program left the bus")
        now = text_of(node)
        if now != written:
            fail("%s, %s" % (step, name), "the text became \"%s\"" % now.replace("\n", " | "))
        print("atspi: %s, %s: %s, the text unchanged" % (step, name, answer))
    return written


press(menu_item("Battle Log"), "the log's menu item")
log = wait_for("the log window", lambda: window("Battle Log"))
log_text = wait_for("the log's text", lambda: (find(log, Atspi.Role.TEXT, "Battle log") or
                                              find(log, Atspi.Role.LIST, "Battle log")))
written = unwritable(log_text, "the log")

press(menu_item("Show Odds"), "the odds' menu item")
odds = wait_for("the odds panel", lambda: find(window("Verdalia"), Atspi.Role.TEXT, "Odds"))
wait_for("the odds panel's text", lambda: text_of(odds))
unwritable(odds, "the odds panel")

# Copy through the clipboard as another program reads it (no bridge of its own on the bus).
os.environ["NO_AT_BRIDGE"] = "1"
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402

clipboard = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)
clipboard.set_text(FORGED, -1)
clipboard.store()
press(wait_for("Copy", lambda: find(window("Battle Log"), Atspi.Role.PUSH_BUTTON, "Copy")), "Copy")


def copied():
    while Gtk.events_pending():
        Gtk.main_iteration()
    text = clipboard.wait_for_text()
    return text if text and text != FORGED else None


text = wait_for("the copied log", copied)
if text.rstrip("\n") != written.rstrip("\n"):
    fail("the copied log", "copied \"%s\"" % text.replace("\n", " | "))
print("atspi: Copy copied the log as the program wrote it")


# Play > Clear throws the battle away: no notification on the bus names a result of it any
# longer, in the main window or the pursuit window still open.
def named_notices():
    return [node.get_name() for node in walk(program())
            if node.get_role() == Atspi.Role.NOTIFICATION and node.get_name()]


if not named_notices():
    fail("before Clear", "no notification names a result")
clear = wait_for("Play > Clear", lambda: find(program(), Atspi.Role.MENU_ITEM, "Clear", False))
press(clear, "Play > Clear")
wait_for("Clear", lambda: not named_notices())
print("atspi: Clear: no notification names the old battle's results")

print("atspi: every result was shown as a notification, the focus left where it was")
