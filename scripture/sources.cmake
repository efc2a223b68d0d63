# SPDX-License-Identifier: MIT
# Listed apart so that the fuzz project (tests/fuzz) builds the same files, instrumented.
set(quillmere_scripture_sources
    ${CMAKE_CURRENT_LIST_DIR}/Book.h ${CMAKE_CURRENT_LIST_DIR}/Book.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Chapter.h ${CMAKE_CURRENT_LIST_DIR}/Chapter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Verse.h ${CMAKE_CURRENT_LIST_DIR}/Verse.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VerseLookup.h ${CMAKE_CURRENT_LIST_DIR}/VerseLookup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScripturePass.h ${CMAKE_CURRENT_LIST_DIR}/ScripturePass.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptureLoader.h ${CMAKE_CURRENT_LIST_DIR}/ScriptureLoader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptureReading.h ${CMAKE_CURRENT_LIST_DIR}/ScriptureReading.cpp
)
