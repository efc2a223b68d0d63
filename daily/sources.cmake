# SPDX-License-Identifier: MIT
# Listed apart so that the fuzz project (tests/fuzz) builds the same files, instrumented.
include(${CMAKE_CURRENT_LIST_DIR}/../platform/OwnFile.cmake)
set(quillmere_daily_sources
    ${CMAKE_CURRENT_LIST_DIR}/VersePosition.h ${CMAKE_CURRENT_LIST_DIR}/VersePosition.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DailyChoice.h ${CMAKE_CURRENT_LIST_DIR}/DailyChoice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShownVerseLog.h ${CMAKE_CURRENT_LIST_DIR}/ShownVerseLog.cpp
    ${quillmere_own_file_sources}
)
