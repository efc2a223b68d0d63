#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Prints what a screen reader finds in the program's reading dialog over AT-SPI, one line per
# widget of named fields separated by tabs: "role=<role>\tname=<name>\tdescription=<text>\t
# labels=<names>", labels being the names of the widgets that label it, joined with commas. Waits up to the given seconds for the program with the given pid to show the dialog.
# The role is AT-SPI's number for it: its display name changes between releases of at-spi2-core
# (2.46 says "push button", 2.56 "button"). `--role NAME` prints the number of Atspi.Role.NAME.
# Usage: accessible_tree.py PID SECONDS
#        accessible_tree.py --role NAME
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def dialog_of(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_process_id() != pid:
            continue
        for j in range(app.get_child_count()):
            window = app.get_child_at_index(j)
            if window is not None and window.get_role() == Atspi.Role.DIALOG \
                    and window.get_name() == "Quillmere":
                return window
    return None


def walk(node, out):
    labels = []
    for relation in node.get_relation_set() or []:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            labels += [relation.get_target(k).get_name() for k in range(relation.get_n_targets())]
    fields = [("role", int(node.get_role())), ("name", node.get_name() or ""),
              ("description", node.get_description() or ""), ("labels", ",".join(labels))]
    # A tab or line break in a name would split the line: written as a blank.
    out.append("\t".join("%s=%s" % (key, " ".join(str(value).split("\t")).replace("\n", " "))
                          for key, value in fields))
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            walk(child, out)


def main():
    if sys.argv[1] == "--role":
        print(int(getattr(Atspi.Role, sys.argv[2])))
        return 0
    pid, patience = int(sys.argv[1]), float(sys.argv[2])
    deadline = time.monotonic() + patience
    while True:
        try:
            dialog = dialog_of(pid)
            if dialog is not None:
                lines = []
                walk(dialog, lines)
                print("\n".join(lines))
                return 0
        except GLib.Error:  # the program may still be registering
            pass
        if time.monotonic() > deadline:
            print("no reading dialog of pid %d on the accessibility bus" % pid, file=sys.stderr)
            return 1
        time.sleep(0.2)


sys.exit(main())
