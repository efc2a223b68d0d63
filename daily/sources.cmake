# SPDX-License-Identifier: MIT
# Listed apart so that the fuzz project (tests/fuzz) builds the same files, instrumented.
set(quillmere_daily_sources
    ${CMAKE_CURRENT_LIST_DIR}/VersePosition.h ${CMAKE_CURRENT_LIST_DIR}/VersePosition.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DailyChoice.h ${CMAKE_CURRENT_LIST_DIR}/DailyChoice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShownVerseLog.h ${CMAKE_CURRENT_LIST_DIR}/ShownVerseLog.cpp
)
