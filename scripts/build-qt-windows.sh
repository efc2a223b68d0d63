#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Qt 5 for 64-bit Windows (mingw-w64) from Debian's own source package of the installed Qt
# 5, with only what Quillmere needs, and prints the installed prefix. The result is kept under the
# user's cache folder, keyed by the source version, the compiler and the configure options, so a
# second run costs nothing. A prefix only appears, by one rename, once its build and install have
# finished; an interrupted or failed run leaves nothing that a later run could take for a result.
#
# The first build took 999 s at -j2 on 2 cores of this machine with other builds beside it (1,837
# CPU-seconds), and 724 s at -j4 on Debian 13; the prefix is 92 MiB. QUILLMERE_QT_JOBS sets
# the build's parallel jobs (default: every core). It says on stderr what it builds and how far it
# has got, at least every half minute; the whole output of the build goes to its log.
set -euo pipefail

# The Qt build's progress, on stderr (fd 3 while the build runs), with the minutes it has taken.
say() {
    printf 'Qt build, %d min %02d s: %s\n' $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60)) \
        "$1" >&3
}

# Passes make's output on to the log and says, at least every half minute, how many files have
# been compiled and which one was the last to start. A read that waits for the next line ends at
# the next report's time; the part of a line it got is kept for the rest.
show_progress() {
    local interval=30 next=$((SECONDS + 30)) compiled=0 last="" line="" part status
    while :; do
        status=0
        IFS= read -r -t $((next > SECONDS ? next - SECONDS : 1)) part || status=$?
        if ((status == 0)); then
            line+=$part
            printf '%s\n' "$line"
            # qmake's compile rule: the compiler, -c, its flags, -o the object, the source last.
            if [[ $line == "$cross-g"??" -c "* ]]; then
                compiled=$((compiled + 1))
                last=${line##* }
                last=${last##*/src/src/}
            fi
            line=""
        elif ((status > 128)); then
            line+=$part
        else
            [ -z "$line$part" ] || printf '%s%s\n' "$line" "$part"
            break
        fi
        if ((SECONDS >= next)); then
            say "$compiled files compiled${last:+, the last $last}"
            next=$((SECONDS + interval))
        fi
    done
    say "$compiled files compiled"
}

# The whole script is one function, read before it runs.
main() {
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/quillmere/qt5-mingw
    jobs=${QUILLMERE_QT_JOBS:-$(nproc)}
    cross=x86_64-w64-mingw32

    # The posix thread variant: the program uses std::thread, std::mutex and std::condition_variable,
    # which the win32 variant of Debian's mingw-w64 GCC 12 lacks.
    for tool in "$cross-gcc-posix" "$cross-g++-posix" "$cross-windres" apt-get dpkg-source make perl python3 g++; do
        if ! command -v "$tool" >/dev/null; then
            echo "missing $tool: run scripts/install-deps.sh windows" >&2
            exit 1
        fi
    done
    # The tools that run on the build machine (qvkgen writes headers of QtGui): Debian's own, built
    # from the same source, serve instead of a second build of them and of the host copy of QtCore
    # they link.
    host_tools=(moc rcc uic qvkgen)
    host_bin=$(dpkg-query -L qtbase5-dev-tools 2>/dev/null | sed -n 's|/moc$||p' | head -n 1)
    for tool in "${host_tools[@]}"; do
        if [ ! -x "$host_bin/$tool" ]; then
            echo "missing Qt 5's $tool: run scripts/install-deps.sh windows" >&2
            exit 1
        fi
    done

    # Debian's Qt 5 source of the host's own Qt, Debian's patches applied.
    source_package=qtbase-opensource-src
    source_version=$(dpkg-query -W -f='${source:Version}' qtbase5-dev 2>/dev/null || true)
    if [ -z "$source_version" ]; then
        echo "qtbase5-dev is not installed: its version chooses the Qt source to build" >&2
        exit 1
    fi
    upstream_version=${source_version#*:}
    upstream_version=${upstream_version%%[+~-]*}

    # Only the modules, plugins and style the program loads: the tests of the Windows program drive
    # it under wine, without QtTest. Debian's tarball has no src/3rdparty/wintab, so the tablet
    # support must be off.
    configure_options=(
        -xplatform win32-g++ -device-option "CROSS_COMPILE=$cross-"
        -release -shared -opensource -confirm-license
        -nomake examples -nomake tests
        -no-opengl -no-direct2d -no-feature-testlib -no-dbus -no-icu -no-feature-tabletevent
        -no-feature-network -no-feature-sql -no-feature-xml -no-feature-printer -no-feature-concurrent
        -qt-zlib -qt-libpng -no-libjpeg -no-gif -qt-pcre -qt-harfbuzz -no-freetype -no-fontconfig
    )

    compiler_version="$("$cross-g++-posix" -dumpfullversion) $(dpkg-query -W \
        -f='${Package}=${Version} ' g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev qtbase5-dev-tools 2>/dev/null)"
    key_text=$(printf 'source %s %s\ncompiler %s\nconfigure %s\n' "$source_package" "$source_version" \
        "$compiler_version" "${configure_options[*]}")
    key=$(printf '%s\n' "$key_text" | sha256sum | cut -c1-16)
    prefix=$cache/qt-$upstream_version-$key
    key_file=quillmere-qt-key.txt

    mkdir -p "$cache"
    exec 9>"$cache/lock"
    # Another run building the same Qt: wait for it rather than build twice.
    flock 9

    if [ -f "$prefix/$key_file" ]; then
        echo "$prefix"
        exit 0
    fi

    # Builds left by interrupted or failed runs are thrown away whole; none can be running now.
    work=$cache/build-$key
    rm -rf "$cache"/build-*
    mkdir -p "$work"
    echo "Building Qt $upstream_version for Windows in $work (log: $work/build.log)" >&2

    # A deb-src twin of the machine's own package sources, in a private folder: the system's apt
    # configuration and lists are never touched.
    twin=$cache/apt
    mkdir -p "$twin/sources.list.d" "$twin/lists/partial" "$twin/cache/archives/partial"
    source_list=$(apt-config shell value Dir::Etc::SourceList/f | sed "s/^value='\(.*\)'$/\1/")
    source_parts=$(apt-config shell value Dir::Etc::SourceParts/d | sed "s/^value='\(.*\)'$/\1/")
    {
        [ -f "$source_list" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$source_list"
        for list in "$source_parts"/*.list; do
            [ -f "$list" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list"
        done
    } >"$twin/sources.list.d/twin.list"
    # deb822 files: each enabled stanza whose types hold "deb", as the same stanza of type deb-src.
    for sources in "$source_parts"/*.sources; do
        [ -f "$sources" ] || continue
        awk 'BEGIN { RS = ""; FS = "\n" }
            {
                deb = 0; enabled = 1; out = ""
                for (i = 1; i <= NF; i++) {
                    line = $i
                    if (line ~ /^#/) continue
                    if (tolower(line) ~ /^types:/) {
                        if (line ~ /[: ]deb( |$)/) deb = 1
                        line = "Types: deb-src"
                    }
                    if (tolower(line) ~ /^enabled:[ \t]*no/) enabled = 0
                    out = out line "\n"
                }
                if (deb && enabled) printf "%s\n", out
            }' "$sources"
    done >"$twin/sources.list.d/twin.sources"
    twin_apt=(apt-get -q -o Dir::Etc::SourceList=/dev/null
        -o "Dir::Etc::SourceParts=$twin/sources.list.d" -o "Dir::State::Lists=$twin/lists"
        -o "Dir::Cache=$twin/cache")
    # Reading the twin's lists as root, apt hands the download to its own user, which cannot enter a
    # private folder.
    [ "$(id -u)" -ne 0 ] || twin_apt+=(-o APT::Sandbox::User=root)

    downloads=$cache/sources/$source_version
    if [ ! -f "$downloads/complete" ]; then
        rm -rf "$downloads"
        mkdir -p "$downloads"
        "${twin_apt[@]}" update >&2
        # apt checks every file against the signed index.
        (cd "$downloads" && "${twin_apt[@]}" source --download-only "$source_package=$source_version" >&2)
        touch "$downloads/complete"
    fi
    dsc=$(find "$downloads" -maxdepth 1 -name '*.dsc' | head -n 1)
    dpkg-source -x "$dsc" "$work/src" >&2
    # The build leaves out its own host tools (and what only they need); each is named to the build
    # once configure has made its module folder.
    cat >>"$work/src/src/src.pro" <<'PRO'
host_tools = src_tools_bootstrap src_tools_moc src_tools_rcc src_tools_uic src_tools_tracegen \
    src_tools_qlalr src_tools_qvkgen
SUBDIRS -= $$host_tools
for(sub, SUBDIRS): $${sub}.depends -= $$host_tools
TOOLS -= $$host_tools
sub-tools.depends = $$TOOLS
PRO

    # Only gcc and g++ are chosen by variant; the binutils have one name.
    mkdir -p "$work/tools"
    ln -s "$(command -v "$cross-gcc-posix")" "$work/tools/$cross-gcc"
    ln -s "$(command -v "$cross-g++-posix")" "$work/tools/$cross-g++"
    export PATH=$work/tools:$PATH

    mkdir -p "$work/build"
    cd "$work/build"
    started=$SECONDS
    # The steps write their output to the log; how far they are goes to stderr, through fd 3. The
    # log is appended to, as make's output reaches it through a pipe beside the other steps.
    : >"$work/build.log"
    exec 3>&2
    if ! { say "configuring" &&
        "$work/src/configure" -prefix "$prefix" "${configure_options[@]}" &&
        for tool in "${host_tools[@]}"; do
            echo "QT_TOOL.$tool.binary = $host_bin/$tool" >"$work/build/mkspecs/modules/qt_tool_$tool.pri"
        done &&
        say "compiling with $jobs jobs" &&
        make -j"$jobs" 2>&1 | show_progress &&
        say "installing" &&
        make install INSTALL_ROOT="$work/stage" &&
        for tool in "${host_tools[@]}"; do cp "$host_bin/$tool" "$work/stage$prefix/bin/"; done; } \
        >>"$work/build.log" 2>&1; then
        tail -n 60 "$work/build.log" >&2
        echo "The Qt build failed; its log is $work/build.log" >&2
        exit 1
    fi
    echo "Qt built in $((SECONDS - started)) s" >&2

    printf '%s\n' "$key_text" >"$work/stage$prefix/$key_file"
    mv "$work/stage$prefix" "$prefix"
    cd "$cache"
    rm -rf "$work"
    echo "$prefix"
}
main "$@"
