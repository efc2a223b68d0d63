# SPDX-License-Identifier: MIT
# The log's in-place write opens its file through this platform part. Listed apart so that the
# fuzz project (tests/fuzz), which builds the log's sources, builds it too.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    set(quillmere_own_file_sources
        ${CMAKE_CURRENT_LIST_DIR}/OwnFile.h ${CMAKE_CURRENT_LIST_DIR}/OwnFile_win.cpp)
else()
    set(quillmere_own_file_sources
        ${CMAKE_CURRENT_LIST_DIR}/OwnFile.h ${CMAKE_CURRENT_LIST_DIR}/OwnFile_unix.cpp)
endif()
