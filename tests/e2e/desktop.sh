#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program on a whole desktop, each started headless on a private session bus that can start
# nothing, and driven as a user drives it:
#   main   the icon is registered and the day's verse comes as a notification; a real click on
#          it opens one reading window. Two rounds of the settings window (the icon's Activate,
#          then its close box) leave the icon with its picture and its whole menu, and Quit from
#          that menu ends the program with 0 after writing data.dat.
#          Without a tray (gnome-noext) the reading window still opens, and SIGTERM ends it.
#   late-tray  (sway-late, sway without waybar at first) no tray when the program starts: the
#          verse still comes and one click on it opens one reading window; waybar comes 5 s after
#          the program, the icon appears there and takes Activate, and SIGTERM ends the program
#          with 0 after writing data.dat.
#   watcher-first  (plasma) the program starts after kded's watcher and before plasmashell: its
#          item registers, with no XEmbed icon and no window, and takes a middle click once
#          plasmashell is up.
#   repeat two quick middle clicks, the second refused by Plasma as a repeat: the verse stays
#          on screen, and a middle click after that shows it again and opens one reading window.
#   history  what went before under the server does not change what one click does: the verse
#          sent again twice (two middle clicks), then one click on it opens one reading window,
#          and the taken notification is closed; the close box's notice, then the verse again,
#          then one click on it opens one reading window too.
#   round-click  (gnome) a settings round whose window is closed as soon as it shows, and at
#          once a real middle click on the icon that is then in the top bar: the verse comes.
#   dropped  (gnome) the host forgets the program's item twice while the program still owns its
#          name: each time the icon comes back in the top bar, and a middle click on it shows
#          the verse; a host that drops every registration gets no more than three more.
# Usage: desktop.sh DESKTOP CASE, DESKTOP plasma, lxqt, sway, sway-late, gnome (with the
# AppIndicator extension) or gnome-noext (without it).
set -euo pipefail
# shellcheck source=tests/e2e/sni_session.sh
source "$(dirname "$0")/sni_session.sh"
leaks_left_to_the_desktop

SKIPPED=77 # the test's SKIP_RETURN_CODE

# The windows of the program; the desktop's file replaces them where X11 does not show them.
# window_close ID: the window's close box, as the window manager sends it.
window_close() { wmctrl -i -c "$1"; }
settings_close() { window_close "$(settings_window)"; }
readers_close() {
    local window
    for window in $(readers); do window_close "$window"; done
    wait_until "$E2E_PATIENCE" count_is readers 0 || fail "the reading windows did not close"
}

# What a desktop's file checks of the reading window besides (desktop_sway.sh: its app_id).
reader_checks() { :; }

# The notifications on screen are the desktop's file's `notices`, a line each, shown by
# NOTIFICATION_SERVER; the one on screen takes a left click in its middle.
notices_gone() { count_is notices 0; }
notice_click() {
    wait_until "$E2E_PATIENCE" count_is notices 1 || fail "$NOTIFICATION_SERVER shows no notification"
    click_settled "$(notices)"
}

# The icon's middle click, as the host passes it on.
icon_middle_click() {
    item_ready
    item_call SecondaryActivate 0 0
}

# The same, at once after the icon came back, whatever else is on screen; the desktop's file
# clicks what the user would.
icon_middle_click_at_once() { icon_middle_click; }

# item_ready: waits for the program's item. The program shows its icon anew around the settings
# window, and registers it again where the host has dropped it; a host may list it a moment
# after it was gone. Where the host dropped it, the icon must be back in front of the user.
item_ready() {
    local reason
    if ! wait_until "$E2E_PATIENCE" item_registered; then
        reason=$(host_dropped_item)
        fail "the program's item is not registered${reason:+ (the host dropped it: $reason)}; the watcher lists $(watcher_property RegisteredStatusNotifierItems)"
    fi
    reason=$(host_dropped_item)
    [[ -z $reason ]] || wait_until "$E2E_PATIENCE" item_seen ||
        fail "the host dropped the program's item ($reason), and its icon did not come back"
}
# host_dropped_item: the host's own report of a fault for which it dropped the item, if it made
# one; the desktop's file knows where the host reports.
host_dropped_item() { :; }
# item_seen: the item's icon is where the user looks for it; the desktop's file knows where.
item_seen() { item_registered; }

desktop=${1:?desktop}
case_name=${2:?case}
# A desktop's file sets its parts up (desktop_start TRAY, TRAY "no" leaving the tray out where
# the desktop can), tells how the program is started there (DESKTOP_PROGRAM), lists its
# notifications (notices) and, where the defaults above do not fit, clicks them (notice_click).
tray=yes
case $desktop in
lxqt | plasma | sway)
    # shellcheck source=tests/e2e/desktop_lxqt.sh
    source "$(dirname "$0")/desktop_${desktop}.sh"
    ;;
gnome | gnome-noext)
    # shellcheck source=tests/e2e/desktop_gnome.sh
    source "$(dirname "$0")/desktop_gnome.sh"
    [[ $desktop == gnome ]] || tray=no
    ;;
sway-late)
    # shellcheck source=tests/e2e/desktop_sway.sh
    source "$(dirname "$0")/desktop_sway.sh"
    tray=later
    ;;
*) fail "unknown desktop $desktop" ;;
esac
[[ $case_name != watcher-first ]] || tray=later


# The Qt the program is built with, 5 or 6: a platform theme is a plugin of one Qt major.
program_qt_major() {
    ldd "$QUILLMERE" | sed -n 's/^[[:space:]]*libQt\([56]\)Core\.so.*/\1/p' | head -n 1
}

# desktop_platform_theme KEY: the program is to load the desktop's platform theme KEY (lxqt, kde),
# as the desktop's session sets it (PLATFORM_THEME); the test is skipped, before the desktop
# starts, where no plugin for the program's Qt provides it, since the desktop would then not be
# the one its users see. The release's own Qt (the build's default) must have it: that is the
# build its users get.
desktop_platform_theme() {
    local major folder plugin
    major=$(program_qt_major)
    folder=$(multiarch_file "libqt${major}core${major}" "qt${major}/plugins")
    [[ -d $folder ]] || folder=$(dirname "$(multiarch_file libqt6core6 "qt6/plugins/platforms/libqxcb.so")")/..
    case $1 in
    lxqt) plugin=libqtlxqt.so ;;
    kde) plugin='KDEPlasmaPlatformTheme*.so' ;;
    *) fail "unknown platform theme $1" ;;
    esac
    compgen -G "$folder/platformthemes/$plugin" >/dev/null || {
        [[ $major != "$("$E2E_DIR/../../scripts/default-qt.sh")" ]] \
            || fail "no platform theme '$1' for Qt $major, the release's own, in $folder/platformthemes"
        note "skipped: no platform theme '$1' for Qt $major in $folder/platformthemes"
        exit "$SKIPPED"
    }
    PLATFORM_THEME=$1
}

# click_settled WINDOW: a left click in the middle of a window once it has stopped moving: a
# notification slides or grows into place after it is mapped.
click_settled() {
    local before now i
    before=$(field geom "$(window_line "$1")")
    for ((i = 0; i < 100; i++)); do
        sleep 0.3
        now=$(field geom "$(window_line "$1")") || fail "window $1 is gone"
        if [[ $now == "$before" ]]; then
            click "$1" 1
            # The hand moves on: a notification under the pointer stays on screen (Plasma's do).
            pointer_to 10 400
            return 0
        fi
        before=$now
    done
    fail "window $1 keeps moving"
}

# The item shows a picture: a named icon or pixels of its own.
item_has_picture() {
    [[ $(item_property IconName) != "(<''>,)" || $(item_property IconPixmap) == *"[("[1-9]* ]]
}

drops_are() { [[ $(drops_made) == "$1" ]]; }
drops_above() { (($(drops_made) > $1)); }
# drops_settle: no registration of the program's comes for 2 s.
drops_settle() {
    local before
    before=$(drops_made)
    sleep 2
    drops_are "$before"
}

# one_notice_other_than WINDOW: one notification on screen, and not that one.
one_notice_other_than() { [[ $(notices) != "$1" ]] && count_is notices 1; }

# settings_round: the settings window from the icon, then closed by its close box; the icon
# comes back.
settings_round() {
    item_ready
    item_call Activate 0 0
    wait_until "$E2E_PATIENCE" settings_shown || fail "Activate did not show the settings window"
    settings_close
    wait_until "$E2E_PATIENCE" settings_hidden || fail "the close box did not hide the settings window"
    item_ready
}

# middle_click: the verse again, as a middle click on the icon asks for it.
middle_click() {
    local count
    count=$(notify_count)
    icon_middle_click
    expect_field "$(wait_notify "$count")" summary "Today Bible verse" "the summary after a middle click"
}

session_begin
desktop_start "$tray"
settings_seed 'mainwindow\displyTime=20'
case $case_name in
main)
    app_start "${DESKTOP_PROGRAM[@]}"
    [[ $tray == no ]] || item_ready
    days=$(wait_notify 0)
    expect_field "$days" summary "Today Bible verse" "the notification's summary"
    notice_click
    expect_one_reader
    reader_checks
    readers_close
    if [[ $tray == no ]]; then
        settings_hidden || fail "the settings window shows, though a notification server is there"
        quit_by_signal TERM
        expect_todays_entry
        note "passed: $case_name on $desktop"
        exit 0
    fi
    settings_round
    settings_round
    item_ready
    item_has_picture || fail "the icon has no picture: $(item_property IconName) $(item_property IconPixmap | head -c 200)"
    entries=$(menu_labels)
    [[ $entries == "Today verse...;About...;Settings...;Quit" ]] || fail "the menu lists '$entries'"
    quit_by_menu
    expect_todays_entry
    ;;
late-tray)
    [[ $tray == later ]] || fail "the late-tray case starts the tray itself"
    started=$SECONDS
    app_start "${DESKTOP_PROGRAM[@]}"
    wait_notify 0 >/dev/null
    notice_click
    expect_one_reader
    item_registered && fail "an item is registered with no watcher on the bus"
    sleep_until_after "$started" 5
    tray_start
    item_ready
    settings_round
    quit_by_signal TERM
    expect_todays_entry
    ;;
watcher-first)
    # A Plasma login, where kded's watcher is on the bus before plasmashell (the panel's host and
    # the notification server) and the program starts between them. kded's watcher says a host
    # is there, so the program's item registers with it at once, and no XEmbed icon is made;
    # once plasmashell is up, the item is there and takes a middle click.
    [[ $tray == later ]] || fail "the watcher-first case starts the tray itself"
    app_start "${DESKTOP_PROGRAM[@]}"
    item_ready
    wait_until "$E2E_PATIENCE" bus_error_seen ServiceUnknown || fail "the program sent no day's verse"
    [[ -z $(windows_of) ]] || fail "the program shows windows beside its item: $(windows_of)"
    tray_start
    item_ready
    (($(items_of_program) == 1)) || fail "$(items_of_program) items of the program"
    [[ -z $(windows_of) ]] || fail "the program shows windows beside its item: $(windows_of)"
    middle_click
    quit_by_signal TERM
    expect_todays_entry
    ;;
repeat)
    # Plasma drops a notification sent within about a second of the same one, with
    # ExcessNotificationGeneration. Two quick middle clicks leave the verse on screen and the
    # settings window shut, and a middle click once that second is over shows the verse again.
    [[ $tray == yes ]] || fail "the repeat case needs the icon's middle click"
    app_start "${DESKTOP_PROGRAM[@]}"
    wait_until "$E2E_PATIENCE" item_registered || fail "the program registered no item"
    wait_notify 0 >/dev/null
    count=$(notify_count)
    item_call SecondaryActivate 0 0
    wait_notify "$count" >/dev/null
    item_call SecondaryActivate 0 0
    wait_notify $((count + 1)) >/dev/null
    resent=$SECONDS
    if [[ $desktop == plasma ]]; then
        # A program slowed down (as under a sanitizer) can send the two more than Plasma's
        # second apart; then there is no refusal to handle, and nothing for this case to show.
        wait_until "$E2E_PATIENCE" bus_error_seen ExcessNotificationGeneration || {
            note "skipped: plasmashell took the repeat, so this case shows nothing"
            exit "$SKIPPED"
        }
        # The program sends the refused verse once more when Plasma's second is over: the
        # checks wait for that send and its popup, not for a time.
        wait_notify $((count + 2)) >/dev/null
        resent=$SECONDS
    fi
    wait_until "$E2E_PATIENCE" count_is notices 1 || fail "$(notices | wc -l) notifications on screen after the refused repeat"
    settings_hidden || fail "the refused repeat showed the settings window"
    # Plasma's second, counted from the one it took last.
    sleep_until_after "$resent" 2
    shown=$(notices)
    count=$(notify_count)
    item_call SecondaryActivate 0 0
    wait_notify "$count" >/dev/null
    # The click goes to the new popup, once the one before has gone.
    wait_until "$E2E_PATIENCE" one_notice_other_than "$shown" ||
        fail "the middle click after the refused repeat showed no new notification"
    notice_click
    expect_one_reader
    ;;
history)
    [[ $tray == yes ]] || fail "the history case needs the icon's middle click"
    app_start "${DESKTOP_PROGRAM[@]}"
    item_ready
    wait_notify 0 >/dev/null
    middle_click
    middle_click
    closed=$(closed_by_call | wc -l)
    notice_click
    expect_one_reader
    wait_until "$E2E_PATIENCE" closed_count_above "$closed" || fail "the taken notification was not closed"
    readers_close
    count=$(notify_count)
    settings_round
    expect_field "$(wait_notify "$count")" summary '"Quillmere" in system tray' "the close notice's summary"
    # Once the notice has left the screen, the verse again and a click on it.
    wait_until "$E2E_PATIENCE" notices_gone || fail "the close notice stays on screen"
    middle_click
    notice_click
    expect_one_reader
    ;;
round-click)
    # The settings window closed as soon as it shows, then at once a real middle click on the
    # icon in front of the user shows the verse.
    [[ $tray == yes ]] || fail "the round-click case needs the icon"
    app_start "${DESKTOP_PROGRAM[@]}"
    item_ready
    wait_notify 0 >/dev/null
    settings_round
    count=$(notify_count)
    icon_middle_click_at_once
    again=$(wait_notify "$count")
    expect_field "$again" summary "Today Bible verse" "the summary after a middle click"
    ;;
dropped)
    # The host forgets the program's item while the program still owns its name, as GNOME's
    # AppIndicator extension does when its own set-up of the item fails: the program registers
    # it again, once for each drop, and the icon is back in front of the user and answers a
    # real click. A host that drops every registration gets no more than three, then none until
    # the program shows its icon again of its own accord.
    [[ $tray == yes ]] || fail "the dropped case needs the icon"
    app_start "${DESKTOP_PROGRAM[@]}"
    item_ready
    wait_until "$E2E_PATIENCE" item_seen || fail "the program's icon is not in front of the user"
    wait_notify 0 >/dev/null
    # Each show of the icon has three registrations for drops; the extension drops some by
    # itself besides, so one drop is made for each show.
    for drop in 1 2; do
        host_drops_item
        # What the harness asks of the item right after a drop waits for it to be listed again.
        [[ $(item_property Status) == "(<'Active'>,)" ]] || fail "drop $drop: the item's status is $(item_property Status)"
        wait_until "$E2E_PATIENCE" item_seen || fail "drop $drop: the icon did not come back"
        ((drop == 2)) || middle_click
        settings_round
        wait_until "$E2E_PATIENCE" item_seen || fail "the icon did not come back after the settings window"
    done
    host_drops_every_item
    host_drops_item
    wait_until "$E2E_PATIENCE" drops_above 0 || fail "the program did not register its item again"
    wait_until "$E2E_PATIENCE" drops_settle || fail "the program kept registering its item: $(drops_made) times"
    (($(drops_made) <= 3)) || fail "the program registered its item $(drops_made) times where every registration was dropped"
    host_keeps_items
    quit_by_signal TERM
    expect_todays_entry
    ;;
*) fail "unknown case $case_name" ;;
esac
note "passed: $case_name on $desktop"
