#!/usr/bin/python3
"""The typical road through the real program, seen through AT-SPI.

    atspi_road.py --program PELLUMARA --renderer PELLUMARA_RENDER --road actions|keys

Runs on the X server in DISPLAY and the session bus in
DBUS_SESSION_BUS_ADDRESS, both private to the test. Accessibility is switched
on as a desktop's screen reader does it, through the org.a11y.Status
properties of the session bus, before the program starts.

"actions" does the whole road through accessibility actions and values
alone; "keys" through key presses alone, with no pointer event, and reads
the program through AT-SPI only to wait for what it needs. Both raise the
red TO selector to 3 and the blue FROM selector to 7, generate, pick
combination 217, render and save it, and compare the saved file with the
one pellumara-render writes for the same combination and size.

Every step waits for a state (a window shown, a value, a file written),
never for a fixed time, and fails naming what did not come.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

WAIT_SECONDS = 60
POLL_SECONDS = 0.05


class RoadFailed(Exception):
    pass


def switch_accessibility_on():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    for prop in ("IsEnabled", "ScreenReaderEnabled"):
        bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", prop, GLib.Variant("b", True))),
                      None, Gio.DBusCallFlags.NONE, -1, None)


class FocusWatch:
    """The object that last told it took the focus. Popup menus are not in
    the tree of their program; as for a screen reader, their entries are
    met through their focus events."""

    def __init__(self):
        self.focused = None
        self.listener = Atspi.EventListener.new(self.changed)
        self.listener.register("object:state-changed:focused")

    def changed(self, event):
        if event.detail1:
            self.focused = event.source


class ActivationWatch:
    """The names of the windows that told they were activated, in order: a
    screen reader reads each window it is told of."""

    def __init__(self):
        self.activated = []
        self.listener = Atspi.EventListener.new(self.changed)
        self.listener.register("window:activate")

    def changed(self, event):
        self.activated.append(event.source.get_name())

    def since(self, mark):
        pump_events()
        return self.activated[mark:]


class AnnouncementWatch:
    """The objects that told they took the focus or became active, and the
    windows that told they were activated, in order, as (role, name): what a
    screen reader reads, and where it leaves its point, is the last."""

    def __init__(self):
        self.told = []
        self.listener = Atspi.EventListener.new(self.changed)
        for kind in ("object:state-changed:focused", "object:state-changed:active",
                     "window:activate"):
            self.listener.register(kind)

    def changed(self, event):
        if event.type.startswith("object:state-changed") and not event.detail1:
            return
        try:
            self.told.append((event.source.get_role_name(), event.source.get_name()))
        except GLib.Error as error:
            self.told.append(("gone", error.message))

    def since(self, mark):
        pump_events()
        return self.told[mark:]


class ValueWatch:
    """The name and value of every object that told of a new value, read as
    a screen reader reads them when the event comes, and the failures of
    those reads (an object that does not resolve)."""

    def __init__(self):
        self.read = []
        self.failed = []
        self.listener = Atspi.EventListener.new(self.changed)
        self.listener.register("object:property-change:accessible-value")

    def changed(self, event):
        try:
            self.read.append((event.source.get_name(), event.source.get_current_value()))
        except GLib.Error as error:
            self.failed.append(error.message)

    def check(self, names):
        if self.failed:
            raise RoadFailed(f"{len(self.failed)} value events named objects that did not "
                             f"resolve: {self.failed[0]}")
        seen = {name for name, _ in self.read}
        # A name read as empty is that of an object that had gone.
        if "" in seen:
            raise RoadFailed(f"a value event named an object without a name: read {sorted(seen)}")
        if not set(names) <= seen:
            raise RoadFailed(f"no value read from {sorted(set(names) - seen)}; read {sorted(seen)}")


class NoticeWatch:
    """The notices a screen reader speaks: the notifications that tell they
    are shown, read when the event comes. Each is kept with whether, while a
    file is expected, that file was whole when the notice came."""

    def __init__(self):
        self.told = []
        self.expected_file = None
        self.listener = Atspi.EventListener.new(self.changed)
        self.listener.register("object:state-changed:showing")

    def changed(self, event):
        try:
            if not event.detail1 or role(event.source) != "notification":
                return
            name = event.source.get_name()
        except GLib.Error:
            return
        whole = self.expected_file is not None and bmp_is_whole(self.expected_file)
        self.told.append((name, whole))

    def wait(self, program, notice, whole_file=False):
        """Waits for the notice, and with whole_file fails unless the
        expected file was complete when it came."""
        def probe():
            return next((told for told in self.told if told[0] == notice), None)
        _, whole = wait_for(f'the notice "{notice}"', probe, program.process)
        if whole_file and not whole:
            raise RoadFailed(f'the notice "{notice}" came before {self.expected_file} was whole')


def bmp_is_whole(path):
    """The file is there, as long as its header says (BMP's file size, in
    the 4 bytes at offset 2)."""
    try:
        with open(path, "rb") as bmp:
            data = bmp.read()
    except OSError:
        return False
    return len(data) >= 6 and int.from_bytes(data[2:6], "little") == len(data)


def pump_events():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, probe, process=None, seconds=WAIT_SECONDS):
    """Polls probe() until it gives something true; returns that."""
    deadline = time.monotonic() + seconds
    while True:
        pump_events()
        try:
            found = probe()
        except GLib.Error:
            # An object that went away while it was read: look again.
            found = None
        if found:
            return found
        if process is not None and process.poll() is not None:
            raise RoadFailed(f"the program ended (status {process.returncode}) "
                             f"while waiting for {what}")
        if time.monotonic() > deadline:
            raise RoadFailed(f"{what} did not come within {seconds} s")
        time.sleep(POLL_SECONDS)


def role(acc):
    return acc.get_role_name()


def states(acc):
    return acc.get_state_set()


def showing(acc):
    return states(acc).contains(Atspi.StateType.SHOWING)


def descendants(acc, depth=0):
    if acc is None or depth > 12:
        return
    yield acc
    for i in range(acc.get_child_count()):
        yield from descendants(acc.get_child_at_index(i), depth + 1)


class Program:
    def __init__(self, args, home):
        env = dict(os.environ)
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        env.pop("QT_ACCESSIBILITY", None)
        env["HOME"] = home
        env["QT_QPA_PLATFORM"] = "xcb"
        # The program learns which events are listened to when it starts.
        self.focus = FocusWatch()
        self.values = ValueWatch()
        self.windows = ActivationWatch()
        self.announced = AnnouncementWatch()
        self.notices = NoticeWatch()
        self.process = subprocess.Popen([args.program], env=env)

    def app(self):
        desktop = Atspi.get_desktop(0)
        desktop.clear_cache()
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def find(self, wanted_role, name, within=None, shown=True):
        """The first accessible of this role and name, shown on the screen."""
        root = within or self.app()
        if root is None:
            return None
        root.clear_cache()
        for acc in descendants(root):
            if role(acc) == wanted_role and acc.get_name() == name and (not shown or showing(acc)):
                return acc
        return None

    def wait(self, wanted_role, name, within=None):
        return wait_for(f'{wanted_role} "{name}"',
                        lambda: self.find(wanted_role, name, within), self.process)

    def focused(self):
        watched = self.focus.focused
        if watched is not None:
            watched.clear_cache()
            if states(watched).contains(Atspi.StateType.FOCUSED):
                return watched
        app = self.app()
        if app is None:
            return None
        app.clear_cache()
        for acc in descendants(app):
            if states(acc).contains(Atspi.StateType.FOCUSED) and showing(acc):
                return acc
        return None

    def wait_focus(self, wanted_role, name):
        def probe():
            acc = self.focused()
            return acc if acc is not None and role(acc) == wanted_role \
                and acc.get_name() == name else None
        return wait_for(f'the focus on {wanted_role} "{name}"', probe, self.process)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def check_only_shown_windows(program, *gone):
    """Every window of the program in its tree shows, and the objects of the
    window that went (accessibles kept from when it showed) offer no action
    that opens its menu, and a call of its action by number does nothing."""
    app = program.app()
    app.clear_cache()
    for i in range(app.get_child_count()):
        window = app.get_child_at_index(i)
        if not showing(window):
            raise RoadFailed(f'{role(window)} "{window.get_name()}" is in the tree, not showing')
    for acc in gone:
        acc.clear_cache()
        names = [acc.get_action_name(i) for i in range(acc.get_n_actions())]
        if "ShowMenu" in names:
            raise RoadFailed(f'the hidden {role(acc)} "{acc.get_name()}" still offers {names}')
        if not names:
            try:
                done = acc.do_action(0)
            except GLib.Error:
                done = False
            if done:
                raise RoadFailed(f'the hidden {role(acc)} "{acc.get_name()}" did an action')


BOUNDARIES = [Atspi.TextBoundaryType.CHAR, Atspi.TextBoundaryType.WORD_START,
              Atspi.TextBoundaryType.WORD_END, Atspi.TextBoundaryType.SENTENCE_START,
              Atspi.TextBoundaryType.SENTENCE_END, Atspi.TextBoundaryType.LINE_START,
              Atspi.TextBoundaryType.LINE_END]


def check_text_field(text):
    """Every piece a screen reader may ask of a text field, at every offset
    and just beyond both ends, is answered within the call's time limit and
    lies within the text; the text is one run of attributes, read whole."""
    content = text.get_text(0, -1)
    length = len(content)
    calls = [(f"{call.__name__}({offset}, {boundary.value_nick})",
              lambda call=call, offset=offset, boundary=boundary: call(offset, boundary))
             for call in (text.get_text_at_offset, text.get_text_before_offset,
                          text.get_text_after_offset)
             for boundary in BOUNDARIES for offset in range(-1, length + 2)]
    for described, call in calls:
        try:
            piece = call()
        except GLib.Error as error:
            raise RoadFailed(f'"{text.get_name()}" ({content!r}): {described}: {error.message}')
        if piece.content and content[piece.start_offset:piece.end_offset] != piece.content:
            raise RoadFailed(f'"{text.get_name()}" ({content!r}): {described} gave '
                             f'{piece.content!r} at {piece.start_offset}-{piece.end_offset}')
    for offset in range(length):
        _, start, end = text.get_attribute_run(offset, False)
        if (start, end) != (0, length):
            raise RoadFailed(f'"{text.get_name()}" ({content!r}): the attribute run at {offset} '
                             f'is {start}-{end}, not the whole text')


def check_catalog_left_alone(program, mark, step):
    """The render window took the keyboard after the step without the catalog
    being activated on the way, which a screen reader would read first."""
    activated = program.windows.since(mark)
    if "Pellumara Generator" in activated:
        raise RoadFailed(f"after {step} the catalog was activated on the way back to the render "
                         f"window: {activated}")


def check_one_focused(program, wanted_role, name):
    """The focused control is the one object of the program in the focused
    state, and nothing around it takes the focus: a screen reader would read
    the box around a selector's bar as focused beside the bar."""
    app = program.app()
    app.clear_cache()
    focused = [f'{role(acc)} "{acc.get_name()}"' for acc in descendants(app)
               if states(acc).contains(Atspi.StateType.FOCUSED)]
    if focused != [f'{wanted_role} "{name}"']:
        raise RoadFailed(f'focused: {focused}, not only {wanted_role} "{name}"')
    unnamed = [role(acc) for acc in descendants(app) if not acc.get_name()
               and role(acc) == "filler" and states(acc).contains(Atspi.StateType.FOCUSABLE)]
    if unnamed:
        raise RoadFailed(f"{len(unnamed)} unnamed fillers take the focus")


def check_key_bindings(program, expected, within=None):
    """Each control's first action tells the keys that reach it, as a screen
    reader reads them out: its access key, shortcut or other key."""
    for (wanted_role, name), keys in expected.items():
        acc = program.wait(wanted_role, name, within)
        acc.clear_cache()
        if acc.get_key_binding(0) != keys:
            raise RoadFailed(f'{wanted_role} "{name}" tells the keys "{acc.get_key_binding(0)}", '
                             f'not "{keys}"')


def check_menu_keeps_the_point(program, mark, menu, entry):
    """Nothing but the menu's entries was announced after the menu's first
    entry took the focus, the last being the entry given: the window the
    menu belongs to is not read again, which would leave a screen reader's
    point there."""
    told = program.announced.since(mark)
    entries = [i for i, (kind, _) in enumerate(told) if kind == "menu item"]
    if not entries:
        raise RoadFailed(f"no menu entry was announced: {told}")
    after = told[entries[0]:]
    if any(kind != "menu item" for kind, _ in after) or after[-1] != ("menu item", entry):
        raise RoadFailed(f'after the menu opened: {after}, not the entries up to "{entry}"')
    check_menu_listed(program, menu)


def check_menu_listed(program, menu):
    """The open popup menu is among the application's children, and has the
    application for its parent, so that it is found in the tree."""
    app = program.app()
    app.clear_cache()
    children = [app.get_child_at_index(i) for i in range(app.get_child_count())]
    if not any(role(child) == "popup menu" and child.get_name() == menu.get_name()
               for child in children):
        raise RoadFailed(f'the application lists {[(role(c), c.get_name()) for c in children]}, '
                         f'not the popup menu "{menu.get_name()}"')
    menu.clear_cache()
    parent = menu.get_parent()
    if parent is None or role(parent) != "application":
        raise RoadFailed(f'the popup menu\'s parent is {parent and role(parent)}, '
                         f'not the application')


CATALOG_KEYS = {("push button", "Generate"): "Alt+G",
                ("push button", "Unload Pictures"): "Alt+U",
                ("check box", "Select Picture"): "Alt+S"}
SIZE_DIALOG_KEYS = {("radio button", "Screen width"): "Alt+W",
                    ("radio button", "Other width"): "Alt+O",
                    ("radio button", "Screen height"): "Alt+H",
                    ("radio button", "Other height"): "Alt+T",
                    ("push button", "OK"): "Enter"}
MENU_KEYS = {("menu item", "Save As..."): "Alt+S",
             ("menu item", "Back To Catalog"): "Esc",
             ("menu item", "Copy"): "Alt+C;Ctrl+C",
             ("menu item", "Set as Desktop Background"): "Alt+D"}


def check_headers(table):
    """Every row and column of the thumbnails has a header that names it, so
    that a screen reader tells the row and column the focus reaches."""
    for index, count, header, description, kind in (
            (0, table.get_n_rows(), table.get_row_header, table.get_row_description, "Row"),
            (1, table.get_n_columns(), table.get_column_header, table.get_column_description,
             "Column")):
        for i in range(count):
            got = header(i)
            want = f"{kind} {i + 1}"
            if got is None or got.get_name() != want or description(i) != want:
                raise RoadFailed(f'{kind.lower()} {i} has the header '
                                 f'{got and (role(got), got.get_name())} and the description '
                                 f'"{description(i)}", not "{want}"')
            if role(got) != f"{kind.lower()} header" and role(got) != f"table {kind.lower()} header":
                raise RoadFailed(f'the header "{want}" is a {role(got)}')


def do_action(acc, name):
    for i in range(acc.get_n_actions()):
        if acc.get_action_name(i) == name:
            if not acc.do_action(i):
                raise RoadFailed(f'"{name}" on {role(acc)} "{acc.get_name()}" failed')
            return
    names = [acc.get_action_name(i) for i in range(acc.get_n_actions())]
    raise RoadFailed(f'{role(acc)} "{acc.get_name()}" has no action "{name}", only {names}')


def first_action(acc):
    do_action(acc, acc.get_action_name(0))


def set_value(program, name, value):
    bar = program.wait("scroll bar", name)
    if bar.get_minimum_value() != 1 or bar.get_maximum_value() != 7:
        raise RoadFailed(f"{name} spans {bar.get_minimum_value()} to {bar.get_maximum_value()}")
    bar.set_current_value(value)
    wait_for(f"{name} at {value}", lambda: bar.get_current_value() == value, program.process)


def without_resolution(bmp):
    """The file but the resolution it records, the screen's own (the
    info header's pixels per metre, at offsets 38 to 45)."""
    return bmp[:38] + bmp[46:]


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "30", *keys], check=True)


def menu_entry(program, render, name):
    """The entry of the render window's popup menu, opened by its action."""
    do_action(render, "ShowMenu")
    menu = program.wait_focus("menu item", "Save As...").get_parent()
    if role(menu) != "popup menu" or menu.get_name() != "Actions":
        raise RoadFailed(f'"Save As..." is in {role(menu)} "{menu.get_name()}"')
    check_menu_listed(program, menu)
    for i in range(menu.get_child_count()):
        entry = menu.get_child_at_index(i)
        if entry is not None and entry.get_name() == name:
            return entry
    raise RoadFailed(f'the popup menu has no entry "{name}"')


def choose_size(program, cell, check_fields=False):
    """Picks the thumbnail, chooses 64 x 48 pixels in the size dialog; the
    render window that shows."""
    do_action(cell, "Press")
    dialog = program.wait("dialog", "Select Render Size")
    for option, box, size in (("Other width", "Width in pixels", "64"),
                              ("Other height", "Height in pixels", "48")):
        first_action(program.wait("radio button", option, dialog))
        text = program.wait("text", box, dialog)
        wait_for(f"{box} enabled",
                 lambda text=text: states(text).contains(Atspi.StateType.ENABLED),
                 program.process)
        text.set_text_contents(size)
        wait_for(f"{box} reading {size}",
                 lambda text=text: text.get_text(0, -1) == size, program.process)
        if check_fields:
            check_text_field(text)
    do_action(program.wait("push button", "OK", dialog), "Press")
    return program.wait("frame", "Rendered picture, Combination 217, 64 by 48 pixels")


def road_by_actions(program, saved):
    catalog = program.wait("frame", "Pellumara Generator")
    set_value(program, "Red to", 3)
    set_value(program, "Blue from", 7)
    blue_to = program.wait("scroll bar", "Blue to")
    wait_for("Blue to following to 7", lambda: blue_to.get_current_value() == 7, program.process)

    do_action(program.wait("push button", "Generate"), "Press")
    table = program.wait("table", "Thumbnails")
    wait_for("three thumbnails", lambda: table.get_n_columns() == 3, program.process)
    check_headers(table)

    select = program.wait("check box", "Select Picture")
    first_action(select)
    wait_for("Select Picture pressed",
             lambda: states(select).contains(Atspi.StateType.CHECKED), program.process)

    cell = table.get_accessible_at(0, 1)
    if cell.get_name() != "Thumbnail 2, combination 217":
        raise RoadFailed(f'the second thumbnail is "{cell.get_name()}"')

    render = choose_size(program, cell, check_fields=True)
    # "Back To Catalog", "Yes": the window goes, and nothing of it stays to
    # be called.
    picture = program.find("image", "Combination 217, 64 by 48 pixels", render)
    if picture is None:
        raise RoadFailed("the render window shows no picture")
    do_action(menu_entry(program, render, "Back To Catalog"), "Press")
    do_action(program.wait("push button", "Yes"), "Press")
    wait_for("the render window closed",
             lambda: program.find("frame", render.get_name() or "") is None, program.process)
    check_only_shown_windows(program, render, picture)

    render = choose_size(program, cell)
    do_action(menu_entry(program, render, "Copy"), "Press")
    program.notices.wait(program, "Picture copied")
    save_as = menu_entry(program, render, "Save As...")
    do_action(save_as, "Press")

    save_dialog = program.wait("dialog", "Save rendered picture as...")
    name_box = wait_for("the file name box focused", lambda: (
        lambda acc: acc if acc is not None and role(acc) == "text" else None)(program.focused()),
        program.process)
    name_box.set_text_contents("217.bmp")
    wait_for("the file name box reading 217.bmp",
             lambda: name_box.get_text(0, -1) == "217.bmp", program.process)
    check_text_field(name_box)
    name_box.set_text_contents(saved)
    program.notices.expected_file = saved
    do_action(program.wait("push button", "Save", save_dialog), "Press")
    wait_for("the render window closed",
             lambda: program.find("frame", render.get_name() or "") is None, program.process)
    wait_for("the catalog active again",
             lambda: states(catalog).contains(Atspi.StateType.ACTIVE), program.process)
    program.notices.wait(program, f"Picture saved as {os.path.basename(saved)}", whole_file=True)
    program.values.check(["Generating...", "Drawing..."])
    check_only_shown_windows(program, render)
    return 64, 48


def road_by_keys(program, saved_folder):
    program.wait("frame", "Pellumara Generator")
    program.wait_focus("push button", "Generate")
    # Generate, Unload Pictures, Select Picture, the page bar, red and green
    # FROM: the sixth Tab reaches blue FROM, whose top is style 7.
    key(*["Tab"] * 6)
    program.wait_focus("scroll bar", "Blue from")
    check_one_focused(program, "scroll bar", "Blue from")
    check_key_bindings(program, CATALOG_KEYS)
    key("Home")
    key("Tab")
    program.wait_focus("scroll bar", "Red to")
    key("Up", "Up")
    wait_for("Red to at 3",
             lambda: program.find("scroll bar", "Red to").get_current_value() == 3,
             program.process)
    key("alt+g")
    table = program.wait("table", "Thumbnails")
    wait_for("three thumbnails", lambda: table.get_n_columns() == 3, program.process)
    key("alt+s")
    select = program.wait("check box", "Select Picture")
    wait_for("Select Picture pressed",
             lambda: states(select).contains(Atspi.StateType.CHECKED), program.process)
    # The access key of a toggle button takes the focus there, and the grid
    # follows it in the tab order.
    program.wait_focus("check box", "Select Picture")
    key("Tab")
    program.wait_focus("table cell", "Thumbnail 1, combination 117")
    key("Right")
    program.wait_focus("table cell", "Thumbnail 2, combination 217")
    key("Return")
    program.wait_focus("radio button", "Screen width")
    check_key_bindings(program, SIZE_DIALOG_KEYS, program.wait("dialog", "Select Render Size"))
    mark = len(program.windows.activated)
    key("Return")
    render = wait_for("the render window", lambda: next(
        (acc for acc in descendants(program.app())
         if role(acc) == "frame" and acc.get_name().startswith("Rendered picture, Combination 217")
         and showing(acc)), None), program.process)
    wait_for("the render window active",
             lambda: states(render).contains(Atspi.StateType.ACTIVE), program.process)
    check_catalog_left_alone(program, mark, "the check mark")
    # "No" in Confirm Quit keeps the render window, and the keyboard there.
    key("Escape")
    program.wait_focus("push button", "Yes")
    mark = len(program.windows.activated)
    key("alt+n")
    wait_for("the render window active again",
             lambda: states(render).contains(Atspi.StateType.ACTIVE), program.process)
    check_catalog_left_alone(program, mark, '"No" in Confirm Quit')
    key("ctrl+c")
    program.notices.wait(program, "Picture copied")
    # The screen's size, as the dialog proposed it.
    size = render.get_size()
    mark = len(program.announced.since(0))
    key("Menu")
    save_as = program.wait_focus("menu item", "Save As...")
    menu = save_as.get_parent()
    check_key_bindings(program, MENU_KEYS, menu)
    # Whatever the opening of the menu made the program announce has come
    # before the answer to a later key.
    key("Down")
    program.wait_focus("menu item", "Back To Catalog")
    wait_for("the focus on Back To Catalog announced", lambda: (
        "menu item", "Back To Catalog") in program.announced.since(mark), program.process)
    check_menu_keeps_the_point(program, mark, menu, "Back To Catalog")
    key("Up")
    program.wait_focus("menu item", "Save As...")
    key("Return")
    program.wait("dialog", "Save rendered picture as...")
    wait_for("the file name box focused", lambda: (
        lambda acc: acc is not None and role(acc) == "text")(program.focused()), program.process)
    saved = os.path.join(saved_folder, "217.bmp")
    program.notices.expected_file = saved
    key("Return")
    wait_for("the render window closed", lambda: not any(
        role(acc) == "frame" and acc.get_name().startswith("Rendered picture") and showing(acc)
        for acc in descendants(program.app())), program.process)
    program.values.check(["Generating...", "Drawing..."])
    check_only_shown_windows(program, render)
    # Back on the thumbnail it picked, the user hears that the picture is
    # saved, then unloads the pictures: the focus goes to the button that did
    # it, not to nothing.
    program.wait_focus("table cell", "Thumbnail 2, combination 217")
    program.notices.wait(program, "Picture saved as 217.bmp", whole_file=True)
    key("alt+u")
    program.wait_focus("push button", "Unload Pictures")
    return saved, size.x, size.y


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--renderer", required=True)
    parser.add_argument("--road", choices=("actions", "keys"), required=True)
    args = parser.parse_args()

    switch_accessibility_on()
    # A call that hangs fails the road rather than its time limit.
    Atspi.set_timeout(10000, 30000)
    with tempfile.TemporaryDirectory() as home:
        program = Program(args, home)
        try:
            if args.road == "actions":
                saved = os.path.join(home, "road.bmp")
                width, height = road_by_actions(program, saved)
            else:
                saved, width, height = road_by_keys(program, home)
            wait_for(f"{saved} written", lambda: os.path.exists(saved), program.process)
            reference = os.path.join(home, "reference.bmp")
            subprocess.run([args.renderer, "217", f"{width}x{height}", reference], check=True)
            with open(saved, "rb") as got, open(reference, "rb") as expected:
                if without_resolution(got.read()) != without_resolution(expected.read()):
                    raise RoadFailed(f"{saved} is not the picture of combination 217 "
                                     f"at {width} x {height}")
            print(f"road by {args.road}: saved combination 217 at {width} x {height}")
        except RoadFailed as failure:
            print(f"FAIL: road by {args.road}: {failure}", file=sys.stderr)
            focused = program.focused()
            if focused is not None:
                print(f'The focus was on {role(focused)} "{focused.get_name()}"', file=sys.stderr)
            print("What the program showed:", file=sys.stderr)
            for acc in descendants(program.app()):
                focus = " focused" if states(acc).contains(Atspi.StateType.FOCUSED) else ""
                print(f'  {role(acc)} "{acc.get_name()}" showing={showing(acc)}{focus}',
                      file=sys.stderr)
            # The screen as it was, beside the test's output.
            subprocess.run(["import", "-window", "root", f"atspi-road-{args.road}-failure.png"],
                           check=False)
            return 1
        finally:
            program.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
