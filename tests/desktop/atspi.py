#!/usr/bin/python3
# What a screen reader sees of a running Lorvane, read over AT-SPI: the tree of its window, the
# object that holds the focus, whether something of a name shows or can be used, the rows of a named
# list, and names with stray spaces.
# Usage: atspi.py PID (ready | dump [DEPTH] | focused | focus-path | shows NAME | enabled NAME | children LIST |
#        rows LIST | spaces | press NAME [ROLE] | where NAME [ROLE] |
#        shelf TITLE | cards [LIST] | read NAME [WITHIN [ROLE]] | act NAME [WITHIN [ROLE]] |
#        focus-within NAME | tabwalk KEY MORE MOST | focus-at | headed | in-view LIST |
#        holdings WITHIN ARTIST | walking STOPFILE | hear SECONDS | hear-states SECONDS | at X Y |
#        holding WIDTH HEIGHT | labels | seen NAME LIST | first-row LIST | boxes WINDOW ROLE...),
#        or atspi.py serve FOLDER: one reader answering a whole check's questions (reader.sh)
# Ends with 77 where AT-SPI cannot be reached, so a caller can skip.
import subprocess
import sys
import time

try:
    import pyatspi
except ImportError:
    print("atspi: python3-pyatspi is not installed", file=sys.stderr)
    sys.exit(77)


def application(pid):
    try:
        desktop = pyatspi.Registry.getDesktop(0)
    except Exception as error:  # no registry on this bus
        print(f"atspi: no accessibility bus: {error}", file=sys.stderr)
        sys.exit(77)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def states(node):
    shown = []
    state = node.getState()
    for name, value in (("focused", pyatspi.STATE_FOCUSED), ("selected", pyatspi.STATE_SELECTED),
                        ("checked", pyatspi.STATE_CHECKED), ("focusable", pyatspi.STATE_FOCUSABLE)):
        if state.contains(value):
            shown.append(name)
    return shown


def describe(node):
    line = f'{node.getRoleName()} "{node.name}"'
    if node.description:
        line += f' ({node.description})'
    marks = [s for s in states(node) if s != "focusable"]
    if marks:
        line += " {" + ",".join(marks) + "}"
    return line


def walk(node, depth=0, limit=40):
    yield depth, node
    if depth >= limit:
        return
    try:
        count = node.childCount
    except Exception:
        return
    for index in range(count):
        try:
            child = node.getChildAtIndex(index)
        except Exception:
            continue
        if child is not None:
            yield from walk(child, depth + 1, limit)


LISTS = (pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


WINDOWS = (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_DIALOG)


def focused_within(root, app):
    """The innermost showing object under ROOT (ROOT among them) that holds the focus: a list's
    focused row, not the list."""
    found = None
    stack = [root]
    while stack:
        node = stack.pop()
        try:
            state = node.getState()
            if node is not app and not state.contains(pyatspi.STATE_SHOWING):
                continue
            if state.contains(pyatspi.STATE_FOCUSED):
                found = node
            count = node.childCount
        except Exception:
            continue
        for index in reversed(range(count)):
            try:
                child = node.getChildAtIndex(index)
            except Exception:
                continue
            if child is not None:
                stack.append(child)
    return found


def holds_focus(node, app):
    """Whether NODE holds the focus and shows, with every object around it up to the application
    APP: what a walk down from the application would find, read without the walk."""
    try:
        state = node.getState()
        if not (state.contains(pyatspi.STATE_FOCUSED) and state.contains(pyatspi.STATE_SHOWING)):
            return False
        at = node.parent
        while at is not None and at != app:
            if not showing(at):
                return False
            at = at.parent
        return at is not None
    except Exception:
        return False


class ReaderSession:
    """What one reader process keeps between the questions a check asks it: the object it was last
    told took the focus, and the application of each process. Only a hint: the focus is always read
    again from the program before it is answered."""

    def __init__(self):
        from gi.repository import GLib
        self.context = GLib.MainContext.default()
        self.told = None
        self.apps = {}
        pyatspi.Registry.registerEventListener(self.heard, "object:state-changed:focused")

    def heard(self, event):
        if event.detail1 == 1:
            self.told = event.source

    def hear(self):
        """Takes in the news that has come meanwhile."""
        while self.context.pending():
            self.context.iteration(False)

    def application(self, pid):
        app = self.apps.get(pid)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
        app = application(pid)
        if app is not None:
            # A reader that lives as long as the check would otherwise answer from what it cached
            # earlier: the program does not tell of every change (a list cut out of view still
            # reads as shown), where a reader started afresh reads it as it is now. Not even an
            # object's role is kept: the program gives a gone object's path to another (a sidebar
            # row read once as a list item is a button later).
            from gi.repository import Atspi
            app.set_cache_mask(Atspi.Cache.NONE)
            app.clear_cache()
            self.apps[pid] = app
        return app

    def focus(self, app):
        """The focus as told, where it still holds: the object told of last, read again, and the
        innermost focused object inside it. None where the news is older than the program's state
        (the told object no longer holds the focus, or more news came while it was read)."""
        for _ in range(3):
            self.hear()
            told = self.told
            if told is None:
                return None
            held = holds_focus(told, app)
            # The program answered after telling of any focus it gave before: news that came
            # meanwhile is newer than the answer, so it is read again.
            self.hear()
            if self.told is told:
                return focused_within(told, app) if held else None
        return None


def focused_node(app, session=None):
    """The innermost showing object that holds the focus (a list's focused row, not the list). A
    session that listens asks the object it was told of first, and walks the whole application only
    where that no longer holds the focus; what the walk finds is its next hint."""
    if session is not None:
        found = session.focus(app)
        if found is not None:
            return found
    found = focused_within(app, app)
    if session is not None and found is not None:
        session.told = found
    return found


def shown_walk(root, app):
    """Each object under ROOT that shows, with every object around it, in the order of walk: what
    lies inside an object that does not show is passed over, as a reader never meets it."""
    stack = [root]
    while stack:
        node = stack.pop()
        try:
            if node is not app and not showing(node):
                continue
            count = node.childCount
        except Exception:
            continue
        yield node
        for index in reversed(range(count)):
            try:
                child = node.getChildAtIndex(index)
            except Exception:
                continue
            if child is not None:
                stack.append(child)


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def inside(inner, outer):
    return (inner[0] >= outer[0] and inner[1] >= outer[1] and inner[0] + inner[2] <= outer[0] + outer[2]
            and inner[1] + inner[3] <= outer[1] + outer[3])


def fills(inner, outer):
    """Inside, or, where the object is larger than the one around it, shown from its start: as much
    of it as that one holds (a card taller than a short pane's view)."""
    for start, size in ((0, 2), (1, 3)):
        if inner[size] > outer[size]:
            if inner[start] != outer[start]:
                return False
        elif inner[start] < outer[start] or inner[start] + inner[size] > outer[start] + outer[size]:
            return False
    return True


def placed(node):
    """The focused object's extents, its window's, and the first object between them that does not
    hold it whole (a scrolling pane, a page; each clips what it holds), or None."""
    own = extents(node)
    window, clipping = None, None
    at = node.parent
    while at is not None:
        try:
            role = at.getRole()
            box = extents(at)
        except Exception:
            break
        if role in WINDOWS:
            window = box
            break
        # An object with no size of its own (a plain grouping) clips nothing.
        if clipping is None and box[2] > 0 and box[3] > 0 and not fills(own, box):
            clipping = (describe(at), box)
        at = at.parent
    return own, window, clipping


def tabwalk(app, key, more, most, session=None):
    """Presses KEY until the first stop comes round again and MORE stops after it (at most MOST
    keys); says each stop and whether it lies inside its window and its scrolling pane. Every key
    must move the focus: a key after which the same object holds it is said, and three such keys in
    a row end the walk, as the keys then walk nothing. Ends with the number of stops, of stops found
    outside, of keys after which no focus could be read and of keys that moved nothing, and whether
    the first stop came round."""
    def path(node):
        steps = []
        while node is not None and node != app:
            steps.append(node.getIndexInParent())
            node = node.parent
        return tuple(steps)

    def stop():
        node = focused_node(app, session)
        return None if node is None else (describe(node), placed(node), path(node))

    def who(now):
        return None if now is None else (now[0], now[2])
    first, seen, outside, unread, unmoved, still, after = None, 0, 0, 0, 0, 0, None
    previous = stop()
    pressed = 0
    for _ in range(most):
        subprocess.run(["xdotool", "key", key], check=True)
        pressed += 1
        deadline = time.monotonic() + 2.0
        time.sleep(0.08)
        now = stop()
        while who(now) == who(previous) and time.monotonic() < deadline:
            time.sleep(0.1)
            now = stop()
        if now is None:
            previous = now
            print("no focus")
            unread += 1
            continue
        if who(now) == who(previous):
            unmoved += 1
            still += 1
            print(f"did not move: {now[0]} kept the focus after {key}")
            if still >= 3:
                print(f"the walk ends: {still} keys in a row moved nothing")
                break
            continue
        still = 0
        previous = now
        line, (own, window, clipping), where = now
        if first is None:
            first = (line, where)
        elif (line, where) == first and after is None:
            after = 0
        if after is not None:
            if after >= more:
                break
            after += 1
        seen += 1
        marks = []
        if window is not None and not inside(own, window):
            marks.append("OFF THE WINDOW")
        if clipping is not None:
            marks.append("OFF THE PANE")
        if marks:
            outside += 1
        pane = f", outside {clipping[0]} at {clipping[1]}" if clipping is not None else ""
        print(f"{' '.join(marks) or 'in view'}: {line} at {own}, window {window}{pane}")
    if after is None:
        print(f"the walk never came round to its first stop ({first[0] if first else 'none'}) in {pressed} keys")
    round_ = "yes" if after is not None else "no"
    print(f"stops {seen} outside {outside} unread {unread} unmoved {unmoved} round {round_}")
    return 0


def main(argv, session=None):
    if len(argv) < 3:
        print(__doc__ or "usage: atspi.py PID COMMAND", file=sys.stderr)
        return 2
    pid = int(argv[1])
    command = argv[2]
    if command == "ready":
        # The window is on the bus with at least one child. A program still busy starting can let
        # a call time out (the bus waits under a second): that is "not yet", not a failure.
        for _ in range(300):
            try:
                app = application(pid)
                if app is not None and app.childCount > 0:
                    return 0
            except Exception:
                pass
            time.sleep(0.1)
        print(f"atspi: process {pid} never showed on the accessibility bus", file=sys.stderr)
        return 77
    app = session.application(pid) if session is not None else application(pid)
    if app is None:
        print(f"atspi: process {pid} is not on the accessibility bus", file=sys.stderr)
        return 1
    if command == "walking":
        # A screen reader that reads the whole window over and over, as one does while its user
        # moves about, until the file STOPFILE exists; objects gone while it reads are passed over.
        import os
        stop = argv[3]
        walks = 0
        while not os.path.exists(stop):
            for _, node in walk(app):
                try:
                    node.name, node.getRoleName(), node.getState(), node.description
                    node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                except Exception:
                    pass
                if os.path.exists(stop):
                    break
            walks += 1
        print(walks)
        return 0
    if command == "dump":
        limit = int(argv[3]) if len(argv) > 3 else 40
        for depth, node in walk(app, 0, limit):
            # What is off screen (another page's widgets) says nothing here.
            if depth > 1 and not showing(node):
                continue
            print("  " * depth + describe(node))
        return 0
    if command == "focused":
        # Every showing object that holds the focus: a list and its focused row, a search field and
        # its highlighted suggestion.
        for node in shown_walk(app, app):
            if node is not app and node.getState().contains(pyatspi.STATE_FOCUSED):
                print(describe(node))
        return 0
    if command == "focus-path":
        # The innermost object that holds the focus and each object around it that holds it too,
        # outermost first, one a line: a list, then its focused row. Where several hold it apart
        # (a search field and its highlighted suggestion), only the one told last: focused says all.
        node = focused_node(app, session)
        path = []
        while node is not None and node != app:
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                path.append(describe(node))
            node = node.parent
        for line in reversed(path):
            print(line)
        return 0
    if command == "shows":
        wanted = argv[3]
        return 0 if any(node.name == wanted and showing(node) for _, node in walk(app)) else 1
    if command == "enabled":
        wanted = argv[3]
        return 0 if any(node.name == wanted and showing(node) and node.getState().contains(pyatspi.STATE_ENABLED)
                        for _, node in walk(app)) else 1
    if command in ("children", "rows"):
        # A list, not a button or a heading of the same name ("Songs" is all three).
        wanted = argv[3]
        for _, node in walk(app):
            if node.name == wanted and node.getRole() in LISTS and showing(node):
                if command == "children":
                    print(describe(node))
                for index in range(node.childCount):
                    child = node.getChildAtIndex(index)
                    if child is None:
                        continue
                    if command == "rows":
                        print(child.name)
                        continue
                    print("  " + describe(child))
                    for part in range(child.childCount):
                        button = child.getChildAtIndex(part)
                        if button is not None:
                            print("    " + describe(button))
                return 0
        print(f'atspi: no list named "{wanted}" shows', file=sys.stderr)
        return 1
    if command == "press":
        # The first action (press, toggle) of the first showing object of that name, as a reader's
        # user would: a button drawn in a row is pressed without the pointer. ROLE narrows it
        # ("push button", "menu item").
        wanted = argv[3]
        role = argv[4] if len(argv) > 4 else None
        for _, node in walk(app):
            if node.name != wanted or not showing(node) or (role and node.getRoleName() != role):
                continue
            try:
                action = node.queryAction()
            except NotImplementedError:
                continue
            if action.nActions > 0:
                action.doAction(0)
                return 0
        print(f'atspi: nothing named "{wanted}" shows with an action', file=sys.stderr)
        return 1
    if command in ("read", "act"):
        # The first showing object of that name inside the window named WITHIN, or else the list so
        # named (Songs, not its category button), or else the first showing object so named (the
        # now-playing bar): read says it with its actions, act does its first action (toggle, press)
        # as a reader's user would. ROLE narrows it ("check box").
        wanted = argv[3]
        role = argv[5] if len(argv) > 5 else None
        scope = app
        if len(argv) > 4:
            windows = [app.getChildAtIndex(i) for i in range(app.childCount)]
            scope = next((node for node in windows if node is not None and node.name == argv[4]), None)
            scope = scope or next((node for _, node in walk(app) if node.name == argv[4] and showing(node)
                                   and node.getRole() in LISTS), None)
            scope = scope or next((node for _, node in walk(app) if node.name == argv[4] and showing(node)), None)
            if scope is None:
                print(f'atspi: nothing named "{argv[4]}" shows', file=sys.stderr)
                return 1
        for _, node in walk(scope):
            if node.name != wanted or not showing(node) or (role and node.getRoleName() != role):
                continue
            try:
                action = node.queryAction()
                names = [action.getName(i) for i in range(action.nActions)]
            except NotImplementedError:
                action, names = None, []
            if command == "read":
                print(describe(node) + " [" + ",".join(names) + "]")
                return 0
            if action is not None and action.nActions > 0:
                action.doAction(0)
                return 0
        print(f'atspi: nothing named "{wanted}" shows' + (" with an action" if command == "act" else ""),
              file=sys.stderr)
        return 1
    if command == "where":
        # Where each showing object of that name (and role) lies on the screen: x y width height,
        # one a line.
        wanted = argv[3]
        role = argv[4] if len(argv) > 4 else None
        for _, node in walk(app):
            if node.name == wanted and showing(node) and (not role or node.getRoleName() == role):
                box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                print(box.x, box.y, box.width, box.height)
        return 0
    if command == "shelf":
        # The cards of the shelf under the heading TITLE, each as: x y width height name, where it
        # lies on the screen (a card scrolled out of the row lies beyond the row's edges).
        wanted = argv[3]
        for _, node in walk(app):
            if node.name == wanted and node.getRole() == pyatspi.ROLE_LABEL and showing(node):
                section = node.parent.parent if node.parent is not None else None
                if section is None:
                    continue
                for _, card in walk(section):
                    if card.getRole() == pyatspi.ROLE_PUSH_BUTTON and card.name and card.name != "Show all":
                        box = card.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                        print(box.x, box.y, box.width, box.height, card.name)
                return 0
        print(f'atspi: no shelf titled "{wanted}" shows', file=sys.stderr)
        return 1
    if command == "focus-within":
        # The object that holds the focus lies inside the one named NAME (a page, a pane).
        node = focused_node(app, session)
        while node is not None and node.name != argv[3]:
            node = node.parent
        return 0 if node is not None else 1
    if command == "cards":
        # The cards of every card grid that shows (or of the one named LIST), each as: x y width
        # height name, where it lies on the screen; only the cards in view are the grid's children.
        wanted = argv[3] if len(argv) > 3 else None
        for _, node in walk(app):
            if node.getRole() not in LISTS or not showing(node) or (wanted is not None and node.name != wanted):
                continue
            for index in range(node.childCount):
                card = node.getChildAtIndex(index)
                if card is not None and card.getRole() == pyatspi.ROLE_PUSH_BUTTON and showing(card):
                    box = card.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    print(box.x, box.y, box.width, box.height, card.name)
        return 0
    if command == "focus-at":
        # The innermost object that holds the focus, as "x y width height<TAB>role<TAB>name<TAB>text":
        # where it lies on the screen, what a reader names it, and the text an editable field holds.
        node = focused_node(app, session)
        if node is None:
            return 1
        text = ""
        if node.getState().contains(pyatspi.STATE_EDITABLE):
            try:
                reading = node.queryText()
                text = reading.getText(0, reading.characterCount)
            except NotImplementedError:
                pass
        x, y, width, height = extents(node)
        print(f"{x} {y} {width} {height}\t{node.getRoleName()}\t{node.name}\t{text}")
        return 0
    if command == "headed":
        # Each list or grid in view and the heading that stands over it in their section, as
        # "heading<TAB>list", one a line: a grid is named after what its heading shows.
        for _, node in walk(app):
            if node.getRole() not in LISTS or not showing(node) or node.parent is None:
                continue
            section = node.parent
            heading = None
            for index in range(node.getIndexInParent()):
                before = section.getChildAtIndex(index)
                for _, label in walk(before, 0, 2) if before is not None else ():
                    if label.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_HEADING) and showing(label) \
                            and (label.description == "heading" or label.getRole() == pyatspi.ROLE_HEADING):
                        heading = label.name
            if heading is not None:
                print(f"{heading}\t{node.name}")
        return 0
    if command == "in-view":
        # The rows of the list named LIST that lie in its view, as "y name" a line: where the list
        # is scrolled to.
        wanted = argv[3]
        for _, node in walk(app):
            if node.name != wanted or node.getRole() not in LISTS or not showing(node):
                continue
            box = extents(node)
            for index in range(node.childCount):
                row = node.getChildAtIndex(index)
                if row is None or not showing(row):
                    continue
                at = extents(row)
                if at[3] > 0 and at[1] + at[3] > box[1] and at[1] < box[1] + box[3]:
                    print(at[1], row.name)
            return 0
        print(f'atspi: no list named "{wanted}" shows', file=sys.stderr)
        return 1
    if command == "seen":
        # Whether the row named NAME of the list named LIST lies whole in what the list shows: the
        # list's box cut by every box around it up to its window (a sidebar that scrolls, a pane).
        # Prints the row's box, the shown part of the list and the shown part of the first box
        # around the list that cuts it (where the wheel scrolls it), "x y width height" each.
        def cut(a, b):
            left, top = max(a[0], b[0]), max(a[1], b[1])
            right, bottom = min(a[0] + a[2], b[0] + b[2]), min(a[1] + a[3], b[1] + b[3])
            return (left, top, max(0, right - left), max(0, bottom - top))
        for _, node in walk(app):
            if node.name != argv[4] or node.getRole() not in LISTS or not showing(node):
                continue
            own_list = extents(node)
            view, around, clipper = own_list, [], None
            at = node.parent
            while at is not None:
                try:
                    box = extents(at)
                    role = at.getRole()
                except Exception:
                    break
                if box[2] > 0 and box[3] > 0:
                    view = cut(view, box)
                    around.append(box)
                    if clipper is None and not inside(own_list, box):
                        clipper = len(around) - 1
                if role in WINDOWS:
                    break
                at = at.parent
            scroller = around[clipper] if clipper is not None else own_list
            for box in around[(clipper or 0):]:
                scroller = cut(scroller, box)
            for index in range(node.childCount):
                row = node.getChildAtIndex(index)
                if row is None or row.name != argv[3]:
                    continue
                own = extents(row)
                print(*own)
                print(*view)
                print(*scroller)
                return 0 if own[2] > 0 and own[3] > 0 and inside(own, view) else 1
            print(*view)
            print(*scroller)
            names = [node.getChildAtIndex(i).name for i in range(node.childCount) if node.getChildAtIndex(i) is not None]
            print(f'atspi: the list "{argv[4]}" has no row "{argv[3]}": {names}', file=sys.stderr)
            return 1
        print(f'atspi: no list named "{argv[4]}" shows', file=sys.stderr)
        return 1
    if command == "first-row":
        # The first row of the list named LIST, "x y width height<TAB>name", then each object inside
        # it, "x y width height<TAB>role<TAB>name" a line.
        for _, node in walk(app):
            if node.name != argv[3] or node.getRole() not in LISTS or not showing(node):
                continue
            row = node.getChildAtIndex(0) if node.childCount > 0 else None
            if row is None:
                break
            print(" ".join(map(str, extents(row))) + "\t" + (row.name or ""))
            for index in range(row.childCount):
                part = row.getChildAtIndex(index)
                if part is not None and showing(part):
                    print(" ".join(map(str, extents(part))) + f"\t{part.getRoleName()}\t{part.name}")
            return 0
        print(f'atspi: no list named "{argv[3]}" shows with a row', file=sys.stderr)
        return 1
    if command == "boxes":
        # Every showing object of one of the ROLEs ("scroll pane", "label") in the window named
        # WINDOW, the window first: "x y width height<TAB>role<TAB>name" a line.
        window = next((app.getChildAtIndex(i) for i in range(app.childCount)
                       if app.getChildAtIndex(i) is not None and app.getChildAtIndex(i).name == argv[3]), None)
        if window is None:
            print(f'atspi: no window named "{argv[3]}"', file=sys.stderr)
            return 1
        roles = set(argv[4:])
        for depth, node in walk(window):
            if depth == 0 or (showing(node) and node.getRoleName() in roles):
                print(" ".join(map(str, extents(node))) + f"\t{node.getRoleName()}\t{node.name}")
        return 0
    if command == "holdings":
        # What the page inside the object named WITHIN holds of the artist named ARTIST: the song
        # rows and the cards (albums, singles) a reader hears with that artist, "role "name"
        # (description)" one a line.
        scope = next((node for _, node in walk(app) if node.name == argv[3] and showing(node)), None)
        if scope is None:
            print(f'atspi: nothing named "{argv[3]}" shows', file=sys.stderr)
            return 1
        artist = argv[4]
        for _, node in walk(scope):
            if node.getRole() in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_PUSH_BUTTON) and showing(node) \
                    and artist in (node.description or "").split(", "):
                print(describe(node))
        return 0
    if command == "hear":
        # What a reader hears for SECONDS: each focus it is told of, "focus<TAB>role "name"", one a
        # line, as the objects are told.
        from gi.repository import GLib
        seconds = float(argv[3])

        def heard(event):
            try:
                if event.type.startswith("object:state-changed:focused") and event.detail1 != 1:
                    return
                print("focus\t" + describe(event.source), flush=True)
            except Exception:
                pass

        pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused", "focus:")
        GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop())
        pyatspi.Registry.start()
        return 0
    if command == "hear-states":
        # What a reader hears for SECONDS of the states it is told change: "STATE<TAB>0|1<TAB>role
        # "name"", one a line (checked, selected, focused; "selection" for a selection's news),
        # as the objects are told.
        from gi.repository import GLib
        seconds = float(argv[3])

        def changed(event):
            try:
                state = event.type.split(":")[2]
                print(f"{state}\t{event.detail1}\t" + describe(event.source), flush=True)
            except Exception:
                pass

        def chose(event):
            try:
                print("selection\t1\t" + describe(event.source), flush=True)
            except Exception:
                pass

        for state in ("checked", "selected", "focused"):
            pyatspi.Registry.registerEventListener(changed, "object:state-changed:" + state)
        pyatspi.Registry.registerEventListener(chose, "object:selection-changed")
        GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop())
        pyatspi.Registry.start()
        return 0
    if command == "at":
        # The innermost object a reader finds at the screen's pixel X Y, as a reader's mouse review
        # asks each window and then each object under the point for its child there, then the
        # objects it lies in, innermost first: "role "name" < role "name" < ...".
        x, y = int(argv[3]), int(argv[4])
        found = None
        for index in range(app.childCount):
            window = app.getChildAtIndex(index)
            if window is None or not showing(window):
                continue
            box = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            if box.x <= x < box.x + box.width and box.y <= y < box.y + box.height:
                found = window
        node = found
        while node is not None:
            try:
                inner = node.queryComponent().getAccessibleAtPoint(x, y, pyatspi.DESKTOP_COORDS)
            except Exception:
                inner = None
            if inner is None or inner == node:
                break
            node = inner
        if node is None:
            return 1
        chain = []
        while node is not None and len(chain) < 12:
            chain.append(describe(node))
            node = node.parent
        print(" < ".join(chain))
        return 0
    if command == "holding":
        # Whether the object holding the keys is one a keyboard user can see and a reader names:
        # "verdict<TAB>role "name"<TAB>x y width height<TAB>why<TAB>windows shown", verdict ok or FAULT. It must be
        # named, lie whole inside its window, the screen (WIDTH HEIGHT) and every object around it,
        # and above the status line (the label along the window's bottom, where one shows).
        screen = (0, 0, int(argv[3]), int(argv[4]))
        node = focused_node(app, session)
        if node is None:
            print("FAULT\tnothing\t0 0 0 0\tno object holds the keys\t0")
            return 0
        own, window, clipping = placed(node)
        why = []
        if not (node.name or "").strip():
            why.append("nameless")
        if window is not None and not inside(own, window):
            why.append(f"outside its window {window}")
        if not inside(own, screen):
            why.append("off the screen")
        if clipping is not None:
            why.append(f"cut by {clipping[0]} at {clipping[1]}")
        if window is not None:
            top = None
            for label in shown_walk(app, app):
                try:
                    if label.getRole() != pyatspi.ROLE_LABEL or not showing(label) or not label.name:
                        continue
                    box = extents(label)
                except Exception:
                    continue
                # The status line: a label across the window's middle at its very bottom.
                if box[2] > 0 and box[1] + box[3] >= window[1] + window[3] - 4 and inside(box, window) \
                        and box[2] >= window[2] // 4:
                    top = box[1] if top is None else min(top, box[1])
            if top is not None and own[1] + own[3] > top:
                why.append(f"under the status line at {top}")
        verdict = "FAULT" if why else "ok"
        # How many of the program's windows show: more than the main one while a sheet or Settings is up.
        shown = sum(1 for index in range(app.childCount)
                    if app.getChildAtIndex(index) is not None and showing(app.getChildAtIndex(index)))
        print(f"{verdict}\t{node.getRoleName()} \"{node.name}\"\t{own[0]} {own[1]} {own[2]} {own[3]}\t"
              f"{'; '.join(why) or '-'}\t{shown}")
        return 0
    if command == "labels":
        # Each showing label of the main window that a click can land on, "x y width height<TAB>name".
        frame = next((app.getChildAtIndex(i) for i in range(app.childCount)
                      if app.getChildAtIndex(i) is not None and app.getChildAtIndex(i).getRole() == pyatspi.ROLE_FRAME),
                     None)
        for _, label in walk(frame or app):
            try:
                if label.getRole() == pyatspi.ROLE_LABEL and showing(label) and label.name:
                    x, y, width, height = extents(label)
                    if width > 4 and height > 4:
                        print(f"{x} {y} {width} {height}\t{label.name}")
            except Exception:
                continue
        return 0
    if command == "tabwalk":
        return tabwalk(app, argv[3], int(argv[4]), int(argv[5]), session)
    if command == "spaces":
        # Names a reader would speak with a gap or a dangling space.
        found = 0
        for _, node in walk(app):
            name = node.name or ""
            if name != name.strip() or "  " in name:
                print(describe(node))
                found += 1
        return 1 if found else 0
    print(f"atspi: unknown command {command}", file=sys.stderr)
    return 2


def serve(folder):
    """Answers the questions a check asks through FOLDER/requests, one a line ("ID<US>PID<US>COMMAND
    <US>ARGS...", US the unit separator), as one run of this script would, until the check that
    started it ends: each answer goes to the pipe FOLDER/ID the check holds open, as "STATUS
    ERRORS OUTPUTS" and then that many lines of its errors and of its output. One process for a
    whole check spares the start of one (and its search for the program on the bus) per question,
    and keeps the focus it is told of as a hint between them."""
    import contextlib
    import fcntl
    import io
    import os
    import select
    import traceback
    session = ReaderSession()
    check = os.getppid()
    requests = os.open(os.path.join(folder, "requests"), os.O_RDWR)
    pending = b""
    while os.getppid() == check:
        session.hear()
        ready, _, _ = select.select([requests], [], [], 0.1)
        if not ready:
            continue
        pending += os.read(requests, 65536)
        while b"\n" in pending:
            line, pending = pending.split(b"\n", 1)
            fields = line.decode().split("\x1f")
            out, err = io.StringIO(), io.StringIO()
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
                try:
                    status = main(["atspi.py"] + fields[1:], session)
                except SystemExit as end:
                    status = end.code if isinstance(end.code, int) else 1
                except Exception:
                    traceback.print_exc()
                    status = 1
            reply = os.path.join(folder, fields[0])
            errors = err.getvalue().splitlines()
            outputs = out.getvalue().splitlines()
            text = "".join(f"{line}\n" for line in [f"{status or 0} {len(errors)} {len(outputs)}"] + errors + outputs)
            # The check opened its pipe before it asked; one that has gone meanwhile is not waited for.
            try:
                answer = os.open(reply, os.O_WRONLY | os.O_NONBLOCK)
            except OSError:
                continue
            os.unlink(reply)
            fcntl.fcntl(answer, fcntl.F_SETFL, fcntl.fcntl(answer, fcntl.F_GETFL) & ~os.O_NONBLOCK)
            with os.fdopen(answer, "w") as pipe:
                pipe.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(serve(sys.argv[2]) if sys.argv[1:2] == ["serve"] else main(sys.argv))
