# SPDX-License-Identifier: MIT
# The one choice of Qt: -DQUILLMERE_QT=5 or 6. Left empty, the Qt of the release's own desktop
# programs (scripts/default-qt.sh: Qt 5 on Debian 12, Qt 6 on Debian 13 and later), whose platform
# themes the desktops bring; elsewhere Qt 6 where it is installed with every component asked for,
# else Qt 5. The choice is kept in the build folder's cache.
# Callers link the versionless targets (Qt::Core, Qt::Widgets...), which both Qt 5.15 and Qt 6
# define, so nothing else names the version.
#
#   quillmere_find_qt(Core Gui ...)
set(QUILLMERE_QT "" CACHE STRING
    "Qt major version to build against: 5 or 6 (empty: the release's own, else 6 where installed, else 5)")
set_property(CACHE QUILLMERE_QT PROPERTY STRINGS "" 5 6)

set(quillmere_qt5_minimum 5.15)
set(quillmere_qt6_minimum 6.4)
set(quillmere_qt_preference 6 5)
# A cross build's Qt has nothing to do with the build machine's release.
if(NOT QUILLMERE_QT AND NOT CMAKE_CROSSCOMPILING)
    execute_process(COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/../scripts/default-qt.sh
                    OUTPUT_VARIABLE quillmere_release_qt OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(quillmere_release_qt STREQUAL "5")
        set(quillmere_qt_preference 5 6)
    endif()
endif()

macro(quillmere_find_qt)
    if(NOT QUILLMERE_QT)
        foreach(major IN LISTS quillmere_qt_preference)
            find_package(Qt${major} ${quillmere_qt${major}_minimum} QUIET COMPONENTS ${ARGN})
            if(Qt${major}_FOUND)
                set_property(CACHE QUILLMERE_QT PROPERTY VALUE ${major})
                break()
            endif()
        endforeach()
        if(quillmere_release_qt AND QUILLMERE_QT AND NOT QUILLMERE_QT STREQUAL quillmere_release_qt)
            message(WARNING "Qt ${quillmere_release_qt}, the Qt of this release's desktops, is not "
                            "installed (scripts/install-deps.sh run): building with Qt ${QUILLMERE_QT}, "
                            "which the desktops' platform themes may not serve")
        endif()
    endif()
    if(NOT QUILLMERE_QT MATCHES "^[56]$")
        message(FATAL_ERROR "QUILLMERE_QT is 5 or 6, not \"${QUILLMERE_QT}\"")
    endif()
    find_package(Qt${QUILLMERE_QT} ${quillmere_qt${QUILLMERE_QT}_minimum} REQUIRED COMPONENTS ${ARGN})
endmacro()
