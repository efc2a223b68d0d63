#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Records the desktop notifications that pass on the session bus: every Notify and
# CloseNotification call, every signal of the notification service and of the StatusNotifierItem
# watcher and every error reply on the bus, one line each, as the server receives them.
#
#     bus_recorder.py OUTPUT
#
# A line is fields separated by tabs, each NAME=VALUE; a tab, a line break or a backslash in a
# value is written \t, \n or \\. The first line is "ready" once the recorder sees the traffic.
#   member=Notify sender= app= replaces_id= icon= summary= body= actions= urgency=
#       desktop_entry= image= expire=
#   member=CloseNotification sender= id=
#   member=ActionInvoked sender= id= action=
#   member=NotificationClosed sender= id= reason=
#   member=<another signal> sender= args=
#   error=<error name> sender= destination= message=
# actions is the list joined with commas ("default,Read"); urgency is "<type> <value>", so that
# "byte 1" tells the byte the notification protocol asks for from any other integer; image is the
# image-data hint's "<width>x<height>"; a hint that is not there is empty.
import os
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

INTERFACE = "org.freedesktop.Notifications"
WATCHER = "org.kde.StatusNotifierWatcher"
TYPE_NAMES = {"y": "byte", "n": "int16", "q": "uint16", "i": "int32", "u": "uint32",
              "x": "int64", "t": "uint64", "b": "boolean", "s": "string", "d": "double"}


def escaped(value):
    return str(value).replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def typed(variant):
    """A hint's value as "<type> <value>", a string without quotes."""
    if variant is None:
        return ""
    kind = variant.get_type_string()
    value = variant.unpack()
    return f"{TYPE_NAMES.get(kind, kind)} {value}"


def notify_fields(args):
    app, replaces_id, icon, summary, body, actions, hints, expire = args.unpack()
    # Unpacking turns the hints into plain values; their types are read from the variant.
    hint_variants = args.get_child_value(6)
    hint = {}
    for i in range(hint_variants.n_children()):
        entry = hint_variants.get_child_value(i)
        hint[entry.get_child_value(0).get_string()] = entry.get_child_value(1).get_variant()
    image = hint.get("image-data") or hint.get("image_data")
    urgency = hint.get("urgency")
    entry = hint.get("desktop-entry")
    return [("app", app), ("replaces_id", replaces_id), ("icon", icon), ("summary", summary),
            ("body", body), ("actions", ",".join(actions)),
            ("urgency", typed(urgency)),
            ("desktop_entry", entry.unpack() if entry is not None else ""),
            ("image", "%dx%d" % image.unpack()[:2] if image is not None else ""),
            ("expire", expire)]


def signal_fields(member, args):
    values = args.unpack() if args is not None else ()
    if member == "ActionInvoked":
        return [("id", values[0]), ("action", values[1])]
    if member == "NotificationClosed":
        return [("id", values[0]), ("reason", values[1])]
    return [("args", args.print_(False) if args is not None else "")]


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: bus_recorder.py OUTPUT")
    output = os.open(sys.argv[1], os.O_WRONLY | os.O_CREAT | os.O_TRUNC | os.O_APPEND, 0o644)

    def write(fields):
        line = "\t".join(f"{name}={escaped(value)}" for name, value in fields) + "\n"
        # One write a line, so that a reader never sees half of one.
        os.write(output, line.encode())

    monitoring = []

    def seen(_connection, message, incoming):
        kind = message.get_message_type()
        if not incoming:
            return message
        if kind in (Gio.DBusMessageType.METHOD_RETURN, Gio.DBusMessageType.ERROR) \
                and not monitoring:
            # The bus's answer to BecomeMonitor, which GDBus must have.
            return message
        if kind == Gio.DBusMessageType.METHOD_RETURN:
            return None
        if kind == Gio.DBusMessageType.ERROR:
            body = message.get_body()
            text = body.unpack()[0] if body is not None and body.n_children() else ""
            write([("error", message.get_error_name()), ("sender", message.get_sender()),
                   ("destination", message.get_destination()), ("message", text)])
            return None
        if message.get_interface() not in (INTERFACE, WATCHER):
            return None
        member = message.get_member()
        fields = [("member", member), ("sender", message.get_sender())]
        if message.get_interface() == WATCHER:
            if kind != Gio.DBusMessageType.SIGNAL:
                return None
            fields += signal_fields(member, message.get_body())
        elif kind == Gio.DBusMessageType.METHOD_CALL and member == "Notify":
            fields += notify_fields(message.get_body())
        elif kind == Gio.DBusMessageType.METHOD_CALL and member == "CloseNotification":
            fields += [("id", message.get_body().unpack()[0])]
        elif kind == Gio.DBusMessageType.SIGNAL:
            fields += signal_fields(member, message.get_body())
        else:
            return None
        write(fields)
        # A monitor only listens: what it sees is no call to it, so nothing is answered.
        return None

    address = os.environ.get("DBUS_SESSION_BUS_ADDRESS")
    if not address:
        sys.exit("bus_recorder.py: DBUS_SESSION_BUS_ADDRESS is not set")
    connection = Gio.DBusConnection.new_for_address_sync(
        address,
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)
    connection.add_filter(seen)
    rules = [f"type='method_call',interface='{INTERFACE}',member='Notify'",
             f"type='method_call',interface='{INTERFACE}',member='CloseNotification'",
             f"type='signal',interface='{INTERFACE}'", f"type='signal',interface='{WATCHER}'",
             "type='error'"]
    connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                         "org.freedesktop.DBus.Monitoring", "BecomeMonitor",
                         GLib.Variant("(asu)", (rules, 0)), None,
                         Gio.DBusCallFlags.NONE, -1, None)
    monitoring.append(True)
    os.write(output, b"ready\n")
    # The bus closes a monitor's connection when it goes; so does the recorder.
    loop = GLib.MainLoop()
    connection.connect("closed", lambda *_: loop.quit())
    loop.run()


if __name__ == "__main__":
    main()
