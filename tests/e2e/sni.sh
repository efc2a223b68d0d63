#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program on a StatusNotifierItem desktop (xfce4-panel's systray over a private session bus)
# with a real notification server: the day's verse comes as a notification that offers "Read",
# and taking it, as a user does, opens one reading dialog; another program's notification opens
# nothing; the item's clicks and its menu work; the book stays in the panel meanwhile.
# Usage: sni.sh CASE SERVER, SERVER dunst or xfce4-notifyd.
set -euo pipefail
# shellcheck source=tests/e2e/sni_session.sh
source "$(dirname "$0")/sni_session.sh"

case_name=${1:?case}
server=${2:?server}

# The day's notification is up and the book is still the item's icon.
expect_book_in_panel() {
    [[ $(item_property Status) == "(<'Active'>,)" ]] ||
        fail "the item's status is $(item_property Status) while the notification is up"
    [[ $(item_property AttentionIconName) == "(<''>,)" ]] ||
        fail "the item asks for attention with $(item_property AttentionIconName)"
}

# ---- the server's notifications ------------------------------------------------------------

# server_notice NTH: the window of the server's NTH notification on screen, "" while there is none.
server_notice() {
    local nth=${1:-1}
    case $server in
        dunst) dunst_notice "$nth" ;;
        xfce4-notifyd) windows_of "$SERVER_PID" | awk "$AWK_FIELD"'field("type") == "notification" { print field("id") }' | sed -n "${nth}p" ;;
    esac
}
notice_shown() { [[ -n $(server_notice "${1:-1}") ]]; }
notice_gone() { [[ -z $(server_notice 1) ]]; }
notices_on_screen() {
    case $server in
        dunst) dunstctl count displayed ;;
        xfce4-notifyd) windows_of "$SERVER_PID" | awk "$AWK_FIELD"'field("type") == "notification"' | wc -l ;;
    esac
}

# take_default_action: does on the notification on screen what takes its default action.
take_default_action() {
    wait_until "$E2E_PATIENCE" notice_shown || fail "$server shows no notification"
    local window
    window=$(server_notice)
    case $server in
        dunst) dunst_take_default_action ;;
        xfce4-notifyd)
            # Its action buttons sit along the bottom, right-aligned; "Read" is the only one. The
            # window settles its size once it has laid out the text.
            sleep 0.5
            local line w h x y
            line=$(window_line "$window")
            IFS='x+' read -r w h x y <<<"$(field geom "$line")"
            pointer_to $((x + w - 57)) $((y + h - 32))
            xdotool click 1
            ;;
    esac
}

# ---- the cases -----------------------------------------------------------------------------

# start_program [SECONDS]: the program, its notifications shown for SECONDS (3), its item
# registered and the day's notification sent, which DAYS then is; PACE is as app_start_paced
# sets it, to the item.
start_program() {
    settings_seed "mainwindow\\displyTime=${1:-3}"
    app_start_paced item_registered
    DAYS=$(wait_notify 0)
}

# own_action_taken_last: the program's own notification, sent again by a middle click, and its
# default action taken. The server tells of actions in the order they were taken, and the
# program closes the taken notification before it opens a window for it, so once that close has
# gone out the program has handled every action before.
own_action_taken_last() {
    local count closes
    count=$(notify_count)
    item_call SecondaryActivate 0 0
    wait_notify "$count" >/dev/null
    closes=$(closed_by_call | wc -l)
    take_default_action
    wait_until "$E2E_PATIENCE" closed_count_above "$closes" || fail "the taken notification was not closed"
}

case $case_name in
notify-fields)
    sni_session_start "$server"
    start_program
    expect_field "$DAYS" app Quillmere "the app name"
    expect_field "$DAYS" replaces_id 0 "the first replaces_id"
    expect_field "$DAYS" summary "Today Bible verse" "the summary"
    expect_field "$DAYS" actions default,Read "the actions"
    expect_field "$DAYS" urgency "byte 1" "the urgency"
    expect_field "$DAYS" desktop_entry quillmere "the desktop entry"
    expect_field "$DAYS" image "" "the image"
    expect_field "$DAYS" expire 3000 "the expire time"
    expect_field "$DAYS" icon dialog-information "the icon"
    # The verse, shortened as the balloon shortens it.
    body=$(field body "$DAYS")
    ((${#body} > 0 && ${#body} <= 147)) || fail "the notification's text is ${#body} characters long"
    ((${#body} < 130)) || [[ $body == *... ]] || fail "a long verse was not shortened: $body"
    wait_until "$E2E_PATIENCE" notice_shown || fail "$server shows no notification"
    expect_book_in_panel
    # A middle click while it is up sends it anew and closes the one before, instead of stacking
    # a second one or replacing it (a replace adds a click handler on GNOME Shell).
    item_call SecondaryActivate 0 0
    again=$(wait_notify 1)
    [[ $again == "$DAYS" ]] || fail "the middle click sent another notification: $again"
    # The program closes the one before, unless the server has: dunst stacks a duplicate onto
    # the one it follows and closes that itself, before it answers.
    [[ $server == dunst ]] || wait_until "$E2E_PATIENCE" closed_count_above 0 ||
        fail "the one before was not closed"
    sleep 0.5
    (($(notices_on_screen) == 1)) || fail "$(notices_on_screen) notifications on screen"
    expect_book_in_panel
    count_is readers 0 || fail "a reading dialog opened by itself"
    ;;
default-action)
    sni_session_start "$server"
    start_program
    take_default_action
    expect_one_reader
    # Taken, it is closed, also where the server would keep it.
    wait_until "$E2E_PATIENCE" closed_count_above 0 || fail "the taken notification was not closed"
    ;;
foreign-action)
    sni_session_start "$server"
    start_program
    wait_until "$E2E_PATIENCE" notice_shown || fail "$server shows no notification"
    # Once the program's own is gone, another program's notification with a default action.
    wait_until "$E2E_PATIENCE" notice_gone || fail "the day's notification did not expire"
    other_notice_taken take_default_action
    grep -qx default "$E2E_TMP/other.out" || fail "the other notification's action was not taken: $(cat "$E2E_TMP/other.out")"
    # A window for the other notification would be there beside the one for the program's own.
    own_action_taken_last
    expect_one_reader
    ;;
foreign-close)
    # Another program's notification closes while the day's is up. Servers that tell every client
    # of every close (xfce4-notifyd does) must not make the program forget its own: "Read" on it
    # still opens one reading dialog.
    sni_session_start "$server"
    start_program 60
    wait_until "$E2E_PATIENCE" notice_shown || fail "$server shows no notification"
    count=$(notify_count)
    closes=$(notify_closes)
    notify-send -t 500 "Another program" "Its own notification"
    wait_notify "$count" >/dev/null
    wait_until "$E2E_PATIENCE" notify_closes_above "$closes" || fail "the other notification did not close"
    wait_until "$E2E_PATIENCE" eval '(($(notices_on_screen) == 1))' || fail "$(notices_on_screen) notifications on screen"
    # The server's window shrinks to the one notification left; a click on it before then may
    # miss it.
    sleep 1
    take_default_action
    expect_one_reader
    ;;
server-restart)
    # The server ends while the day's notification is up, and a new one takes the name. Its ids
    # start again and mean nothing of the old one's: its first notification, another program's,
    # takes the id the day's had, and taking its action opens no reading dialog. The program's
    # next notification reaches the new server, and "Read" on it opens one.
    sni_session_start "$server"
    start_program 60
    wait_until "$E2E_PATIENCE" notice_shown || fail "$server shows no notification"
    # SIGKILL: no NotificationClosed for the day's notification.
    kill -KILL "$SERVER_PID"
    wait_until "$E2E_PATIENCE" eval "! bus_has_owner $NOTIFICATIONS" || fail "$server kept its name"
    sni_server_start "$server"
    wait_until "$E2E_PATIENCE" bus_has_owner "$NOTIFICATIONS" || fail "the new $server did not take $NOTIFICATIONS"
    other_notice_taken take_default_action
    # A window for the other notification would be there beside the one for the program's own.
    own_action_taken_last
    expect_one_reader
    ;;
activate)
    sni_session_start "$server"
    start_program
    item_call Activate 0 0
    wait_until "$E2E_PATIENCE" settings_shown || fail "Activate did not show the settings window"
    wait_until "$E2E_PATIENCE" eval '! item_registered' || fail "the item stayed while the window shows"
    count_is readers 0 || fail "Activate opened a reading dialog"
    ;;
secondary-activate)
    sni_session_start "$server"
    start_program
    count=$(notify_count)
    item_call SecondaryActivate 0 0
    again=$(wait_notify "$count")
    expect_field "$again" summary "Today Bible verse" "the summary after a middle click"
    expect_field "$again" body "$(field body "$DAYS")" "the verse after a middle click"
    settings_hidden || fail "the middle click showed the settings window"
    ;;
menu)
    sni_session_start "$server"
    start_program
    entries=$(menu_labels)
    [[ $entries == "Today verse...;About...;Settings...;Quit" ]] || fail "the menu lists '$entries'"
    menu_click "Today verse..."
    expect_one_reader
    quit_by_menu
    expect_todays_entry
    ;;
close-notice)
    sni_session_start "$server"
    start_program
    item_call Activate 0 0
    wait_until "$E2E_PATIENCE" settings_shown || fail "Activate did not show the settings window"
    count=$(notify_count)
    wmctrl -i -c "$(settings_window)"
    wait_until "$E2E_PATIENCE" settings_hidden || fail "the close box did not hide the window"
    notice=$(wait_notify "$count")
    expect_field "$notice" replaces_id 0 "the close notice's replaces_id"
    expect_field "$notice" summary '"Quillmere" in system tray' "the close notice's summary"
    expect_field "$notice" actions default,Read "the close notice's actions"
    expect_field "$notice" expire 1000 "the close notice's expire time"
    wait_until "$E2E_PATIENCE" item_registered || fail "the item did not come back"
    # It comes beside the day's verse: nothing of the program's was closed.
    sleep "$PACE"
    closed_count_above 0 && fail "the close notice closed $(closed_by_call | paste -sd' ')"
    ;;
notice-click)
    # A click on the close box's notice opens a reading window, as one on the verse does. The
    # verse is gone first, so that the notice is the only one on screen.
    sni_session_start "$server"
    start_program
    wait_until "$E2E_PATIENCE" notice_shown || fail "$server shows no notification"
    wait_until "$E2E_PATIENCE" notice_gone || fail "the day's notification did not expire"
    item_call Activate 0 0
    wait_until "$E2E_PATIENCE" settings_shown || fail "Activate did not show the settings window"
    count=$(notify_count)
    wmctrl -i -c "$(settings_window)"
    wait_notify "$count" >/dev/null
    take_default_action
    expect_one_reader
    ;;
foreign-item)
    # Another program's item registers and leaves, as any tray program's does when it quits: the
    # program's own stays registered, and is not registered again.
    sni_session_start "$server"
    settings_seed 'mainwindow\displyTime=3'
    app_start_paced item_registered
    registered=$(watcher_signals StatusNotifierItemRegistered)
    BARE_TRAY=${BARE_TRAY:-$E2E_BUILD/tests/e2e/bare_tray/bare_tray}
    "$BARE_TRAY" >"$E2E_TMP/bare_tray.log" 2>&1 &
    other=$!
    session_pids+=("$other")
    wait_until "$E2E_PATIENCE" eval '(($(registered_items | wc -l) == 2))' || fail "the other program's item did not register"
    unregistered=$(watcher_signals StatusNotifierItemUnregistered)
    stop_pid "$other"
    wait_until "$E2E_PATIENCE" eval '(($(watcher_signals StatusNotifierItemUnregistered) > unregistered))' ||
        fail "the watcher did not let go of the other program's item"
    sleep "$PACE"
    (($(watcher_signals StatusNotifierItemUnregistered) == unregistered + 1)) ||
        fail "the program's item was unregistered when the other one left"
    (($(watcher_signals StatusNotifierItemRegistered) == registered + 1)) ||
        fail "the program registered its item again when the other one left"
    (($(items_of_program) == 1)) || fail "$(items_of_program) items of the program in the panel"
    ;;
no-tray)
    # The panel comes 5 s after the program: until then the verse still arrives and "Read"
    # opens it; then the icon appears and works.
    SNI_PANEL=later sni_session_start "$server"
    settings_seed 'mainwindow\displyTime=3'
    started=$SECONDS
    app_start
    wait_notify 0 >/dev/null
    take_default_action
    expect_one_reader
    sleep_until_after "$started" 5
    sni_panel_start
    wait_until "$E2E_PATIENCE" item_registered || fail "the icon did not appear when the panel came"
    sleep 2
    (($(items_of_program) == 1)) || fail "the late panel got $(items_of_program) items of the program"
    item_call Activate 0 0
    wait_until "$E2E_PATIENCE" settings_shown || fail "the late icon does not take a click"
    ;;
late-trays)
    # The panel comes together with an XEmbed tray (trayer), while the program is too busy to
    # look. The program learns of trayer's selection first: the panel is held at its start by
    # its configuration service (xfconfd, stopped), so its watcher and host come only once the
    # program has handled the selection. The program waits for the panel's host, so its icon is
    # the panel's item and no XEmbed window; and it knows which icon it made, so a middle click
    # sends its own notification, with "Read", instead of Qt's.
    SNI_PANEL=later sni_session_start "$server"
    settings_seed 'mainwindow\displyTime=3'
    app_start env QT_LOGGING_RULES='quillmere.tray=true'
    wait_notify 0 >/dev/null
    stopped_app=$APP_PID
    kill -STOP "$stopped_app" "$XFCONFD_PID"
    trap 'status=$?; kill -CONT "$stopped_app" "$XFCONFD_PID" 2>/dev/null; session_cleanup "$status"' EXIT
    trayer_start
    sni_panel_launch
    kill -CONT "$stopped_app"
    wait_until "$E2E_PATIENCE" grep -qxF "quillmere.tray: XEmbed tray came" "$APP_LOG" ||
        fail "the program did not see trayer's selection"
    bus_has_owner "$WATCHER" && fail "the panel's watcher came before the program saw the XEmbed tray"
    kill -CONT "$XFCONFD_PID"
    sni_panel_ready
    wait_until "$E2E_PATIENCE" item_registered || fail "the icon did not appear when the trays came"
    # Nothing of the program's is on screen but the item: no XEmbed icon in either tray.
    [[ -z $(windows_of) ]] || fail "the program shows windows beside its item: $(windows_of)"
    count=$(notify_count)
    item_call SecondaryActivate 0 0
    again=$(wait_notify "$count")
    expect_field "$again" actions default,Read "the actions after a middle click"
    ;;
no-tray-xembed)
    # An XEmbed tray that comes 5 s after the program takes the icon, and the icon is Qt's
    # XEmbed one with its own balloons again.
    SNI_PANEL=later sni_session_start "$server"
    settings_seed 'mainwindow\displyTime=2'
    started=$SECONDS
    app_start
    wait_notify 0 >/dev/null
    sleep_until_after "$started" 5
    trayer_start
    wait_until "$E2E_PATIENCE" tray_icon_docked || fail "the icon did not dock when the tray came"
    wait_until "$E2E_PATIENCE" notice_gone || fail "the day's notification did not expire"
    count=$(notify_count)
    mark=$(events_mark)
    click "$(tray_icon)" 2
    balloon=$(wait_balloon "$mark")
    (($(notify_count) == count)) || fail "the docked icon's balloon went to the notification server"
    click "$(balloon_id "$balloon")" 1
    expect_one_reader
    ;;
no-tray-no-server)
    # Neither a tray nor a notification server: the settings window shows that the program
    # runs. A panel that comes later takes the icon once the window is closed.
    SNI_PANEL=later sni_session_start none
    app_start_paced settings_shown
    sni_panel_start
    sleep "$PACE"
    item_registered && fail "the icon is in the panel while the settings window shows"
    wmctrl -i -c "$(settings_window)"
    wait_until "$E2E_PATIENCE" settings_hidden || fail "the close box did not hide the window"
    wait_until "$E2E_PATIENCE" item_registered || fail "the icon did not appear after the window closed"
    item_call Activate 0 0
    wait_until "$E2E_PATIENCE" settings_shown || fail "the late icon does not take a click"
    ;;
no-tray-no-server-closed)
    # Neither a tray nor a notification server: once the user has closed the settings window, it
    # stays closed until a tray comes, which then takes the icon.
    SNI_PANEL=later sni_session_start none
    app_start
    wait_until "$E2E_PATIENCE" settings_shown || fail "the program is invisible: no window came"
    wmctrl -i -c "$(settings_window)"
    wait_until "$E2E_PATIENCE" settings_hidden || fail "the close box did not hide the window"
    for ((look = 0; look < 15; look++)); do
        sleep 0.2
        settings_hidden || fail "the settings window came back by itself"
    done
    sni_panel_start
    wait_until "$E2E_PATIENCE" item_registered || fail "the icon did not appear when the panel came"
    settings_hidden || fail "the settings window came back with the panel"
    ;;
second-copy)
    sni_session_start "$server"
    start_program
    first=$APP_PID
    count=$(notify_count)
    app_start
    app_wait_exit
    ((APP_STATUS == 4)) || fail "the second copy ended with $APP_STATUS, expected 4"
    APP_PID=$first
    sleep 1
    (($(notify_count) == count)) || fail "the second copy sent a notification"
    items=$(registered_items | wc -l)
    ((items == 1)) || fail "$items items in the panel"
    ;;
no-bus-late-tray)
    # Without a session bus there is no notification server either, so with no tray the
    # settings window shows that the program runs. Only an XEmbed tray can ever come; Qt's icon
    # docks in it once the window is closed.
    session_begin
    x_server_start
    openbox_start
    events_watch_start
    settings_seed 'mainwindow\displyTime=2'
    app_start_paced settings_shown
    trayer_start
    sleep "$PACE"
    tray_icon_docked && fail "the icon is in the tray while the settings window shows"
    wmctrl -i -c "$(settings_window)"
    wait_until "$E2E_PATIENCE" settings_hidden || fail "the close box did not hide the window"
    wait_until "$E2E_PATIENCE" tray_icon_docked || fail "the icon did not dock once the window closed"
    click "$(tray_icon)" 1
    wait_until "$E2E_PATIENCE" settings_shown || fail "the late icon does not take a click"
    ;;
valgrind-walk)
    # The in-process walk through the program under valgrind, here with a bus, a panel and a
    # notification server, so that the notification client and the D-Bus tray are walked too.
    # CTest names these; by hand they come from the build folder.
    VALGRIND_LEAK_CHECK=${VALGRIND_LEAK_CHECK:-$E2E_BUILD/tests/leaks/valgrind_leak_check}
    VALGRIND=${VALGRIND:-$(command -v valgrind)}
    PROGRAM_WALK=${PROGRAM_WALK:-$E2E_BUILD/tests/leaks/test_program_walk}
    PROJECT_DIRS=${PROJECT_DIRS:-$(realpath "$E2E_DIR/../..") $(realpath "$E2E_BUILD")}
    sni_session_start "$server"
    # The walk keeps this environment, bus included, instead of making a home of its own.
    export QUILLMERE_TEST_HOME=$HOME
    projects=()
    for folder in $PROJECT_DIRS; do projects+=(--project "$folder"); done
    "$VALGRIND_LEAK_CHECK" --valgrind "$VALGRIND" "${projects[@]}" -- \
        "$PROGRAM_WALK" walkThroughTheProgramAndQuit || fail "the leak check failed"
    (($(notify_count) > 0)) || fail "the walk sent no notification, so it did not go the D-Bus way"
    expect_field "$(last_notify)" app Quillmere "the walk's notification's app name"
    ;;
trace)
    # The program's trace, as a user turns it on for a bug report: a start says which tray it
    # found once the watcher answered, the notification it sent under the server's id, and the
    # click it took on that id. Without the rule the same run prints nothing at all.
    sni_session_start "$server"
    settings_seed 'mainwindow\displyTime=60'
    for rules in none 'quillmere.*=true'; do
        count=$(notify_count)
        if [[ $rules == none ]]; then app_start env -u QT_LOGGING_RULES; else app_start env QT_LOGGING_RULES="$rules"; fi
        wait_until "$E2E_PATIENCE" item_registered || fail "the program registered no item"
        sent=$(wait_notify "$count")
        take_default_action
        wait_until "$E2E_PATIENCE" count_is readers 1 || fail "no reading window opened"
        quit_by_menu
        [[ $rules == none ]] || break
        [[ ! -s $APP_LOG ]] || fail "without the trace the program printed: $(cat "$APP_LOG")"
    done
    taken=$(field id "$(awk 'index($0, "member=ActionInvoked\t") == 1' "$E2E_TMP/notify.log" | tail -n 1)")
    note "the trace: $(cat "$APP_LOG")"
    # trace_line LINE: the line number of LINE in the trace, which must hold it.
    trace_line() {
        local number
        number=$(grep -nxF -- "$1" "$APP_LOG" | head -n 1 | cut -d: -f1)
        [[ -n $number ]] || fail "the trace has no line '$1'"
        echo "$number"
    }
    asked=$(trace_line "quillmere.tray: asking the watcher IsStatusNotifierHostRegistered")
    answered=$(trace_line "quillmere.tray: watcher answered true")
    found=$(trace_line "quillmere.tray: tray found: StatusNotifierItem (settled)")
    made=$(trace_line "quillmere.tray: icon made for a StatusNotifierItem host")
    ((asked < answered && answered < found && found < made)) || fail "the tray's lines are out of order"
    capabilities=$(trace_line "quillmere.notifications: asking the server GetCapabilities")
    id=$(trace_line "quillmere.notifications: server answered Notify: id $taken")
    click=$(trace_line "quillmere.notifications: click taken: id $taken")
    ((capabilities < id && id < click)) || fail "the notification's lines are out of order"
    # Every line is of one of the program's own categories, and no verse is in them.
    other=$(grep -v '^quillmere\.\(tray\|notifications\|lock\|log\): ' "$APP_LOG" || true)
    [[ -z $other ]] || fail "the trace has lines of no category of the program's: $other"
    body=$(field body "$sent")
    ! grep -qF -- "${body:0:40}" "$APP_LOG" || fail "the trace holds the verse"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
note "passed: $case_name with $server"
