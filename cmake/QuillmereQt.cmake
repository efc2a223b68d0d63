# SPDX-License-Identifier: MIT
# The one choice of Qt: -DQUILLMERE_QT=5 or 6. Left empty, Qt 6 where it is installed with every
# component asked for, else Qt 5; the choice is kept in the build folder's cache.
# Callers link the versionless targets (Qt::Core, Qt::Widgets...), which both Qt 5.15 and Qt 6
# define, so nothing else names the version.
#
#   quillmere_find_qt(Core Gui ...)
set(QUILLMERE_QT "" CACHE STRING "Qt major version to build against: 5 or 6 (empty: 6 where installed, else 5)")
set_property(CACHE QUILLMERE_QT PROPERTY STRINGS "" 5 6)

set(quillmere_qt5_minimum 5.15)
set(quillmere_qt6_minimum 6.4)
set(quillmere_qt_preference 6 5)

macro(quillmere_find_qt)
    if(NOT QUILLMERE_QT)
        foreach(major IN LISTS quillmere_qt_preference)
            find_package(Qt${major} ${quillmere_qt${major}_minimum} QUIET COMPONENTS ${ARGN})
            if(Qt${major}_FOUND)
                set_property(CACHE QUILLMERE_QT PROPERTY VALUE ${major})
                break()
            endif()
        endforeach()
    endif()
    if(NOT QUILLMERE_QT MATCHES "^[56]$")
        message(FATAL_ERROR "QUILLMERE_QT is 5 or 6, not \"${QUILLMERE_QT}\"")
    endif()
    find_package(Qt${QUILLMERE_QT} ${quillmere_qt${QUILLMERE_QT}_minimum} REQUIRED COMPONENTS ${ARGN})
endmacro()
