# SPDX-License-Identifier: MIT
# The fuzz targets' checks, listed once for the fuzz project and for the corpus replay in the suite.
set(quillmere_fuzz_check_sources
    ${CMAKE_CURRENT_LIST_DIR}/FuzzChecks.h
    ${CMAKE_CURRENT_LIST_DIR}/ScratchFolder.h ${CMAKE_CURRENT_LIST_DIR}/ScratchFolder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DailyLogCheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptureLoaderCheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ElfNoteReference.h ${CMAKE_CURRENT_LIST_DIR}/ElfNoteReference.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ElfNoteCheck.cpp
)
