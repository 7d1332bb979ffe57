#!/usr/bin/python3
"""A small screen reader for the real-window tests: reads an application's focused text
over AT-SPI, as a screen reader does, and tells the text events of that object.

Usage: screen_reader.py APPLICATION_NAME

It answers commands, one a line on its standard input, with one JSON object a line on its
standard output:
  read    -> {"kind": "read", "found": false} while the application shows no focused
             editable text, else {"kind": "read", "found": true, ...what the text tells}
  listen  -> {"kind": "listening", "caret": ...} once the registry knows its listeners
             and the application has answered since, so that it hears every event of a
             later action
  press NAME -> {"kind": "pressed", "found": ...} once it has pressed the application's
             first menu item whose name begins with NAME, as its user would
Events of the object last read follow as {"kind": "event", "type": ..., "detail1": ...,
"detail2": ..., "data": ...}, each with what the text tells right after it. It ends when
its standard input closes.
"""

import json
import sys

import pyatspi
from gi.repository import GLib

LISTENED_EVENTS = ("object:text-changed:insert", "object:text-caret-moved")


def report(**fields):
    print(json.dumps(fields), flush=True)


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    return next((app for app in desktop if app is not None and app.name == name), None)


def focused_editable_text(accessible):
    """The object under accessible, depth first, that holds the keyboard and is an
    editable text."""
    states = accessible.getState()
    if (
        accessible.getRole() == pyatspi.ROLE_TEXT
        and states.contains(pyatspi.STATE_EDITABLE)
        and states.contains(pyatspi.STATE_FOCUSED)
    ):
        return accessible
    for child in accessible:
        if child is not None:
            found = focused_editable_text(child)
            if found is not None:
                return found
    return None


def menu_item(accessible, name):
    """The first menu item under accessible, depth first, whose name begins with name."""
    if accessible.getRole() == pyatspi.ROLE_MENU_ITEM and accessible.name.startswith(name):
        return accessible
    for child in accessible:
        if child is not None:
            found = menu_item(child, name)
            if found is not None:
                return found
    return None


def what_it_tells(accessible):
    text = accessible.queryText()
    caret = text.caretOffset
    line, line_start, line_end = text.getTextAtOffset(caret, pyatspi.TEXT_BOUNDARY_LINE_START)
    states = accessible.getState()
    return {
        "role": accessible.getRoleName(),
        "editable": states.contains(pyatspi.STATE_EDITABLE),
        "multiLine": states.contains(pyatspi.STATE_MULTI_LINE),
        "text": text.getText(0, -1),
        "characterCount": text.characterCount,
        "caret": caret,
        "lineAtCaret": [line, line_start, line_end],
    }


class Reader:
    def __init__(self, application_name):
        self.application_name = application_name
        self.target = None

    def read(self):
        app = application(self.application_name)
        self.target = focused_editable_text(app) if app is not None else None
        if self.target is None:
            report(kind="read", found=False)
        else:
            report(kind="read", found=True, **what_it_tells(self.target))

    def listen(self):
        # Registering waits for the registry, which tells the applications of the new
        # listener before it answers; a call to the application after that reaches it
        # behind that news, so once it is answered the application sends these events.
        for event_type in LISTENED_EVENTS:
            pyatspi.Registry.registerEventListener(self.on_event, event_type)
        caret = self.target.queryText().caretOffset if self.target is not None else None
        report(kind="listening", caret=caret)

    def press(self, name):
        app = application(self.application_name)
        item = menu_item(app, name) if app is not None else None
        if item is not None:
            try:
                item.queryAction().doAction(0)
            except GLib.Error:
                pass  # a command that ends the application answers no more
        report(kind="pressed", found=item is not None)

    def on_event(self, event):
        if self.target is None or event.source != self.target:
            return
        data = event.any_data if isinstance(event.any_data, (str, int)) else None
        report(
            kind="event",
            type=event.type,
            detail1=event.detail1,
            detail2=event.detail2,
            data=data,
            **what_it_tells(self.target),
        )

    def on_command(self, channel, condition):
        line = channel.readline() if condition & GLib.IO_IN else ""
        if not line:
            pyatspi.Registry.stop()
            return False
        command = line.strip()
        if command == "read":
            self.read()
        elif command == "listen":
            self.listen()
        elif command.startswith("press "):
            self.press(command[len("press ") :])
        else:
            report(kind="error", message="unknown command: " + command)
        return True


def main():
    reader = Reader(sys.argv[1])
    commands = GLib.IOChannel.unix_new(sys.stdin.fileno())
    GLib.io_add_watch(commands, GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, reader.on_command)
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
