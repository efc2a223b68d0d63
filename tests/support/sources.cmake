# SPDX-License-Identifier: MIT
# The helpers that tests share, listed once for the suite and for the fuzz project, which builds
# them with its own compiler.
set(quillmere_test_fixture_sources
    ${CMAKE_CURRENT_LIST_DIR}/ScriptureOutline.h ${CMAKE_CURRENT_LIST_DIR}/ScriptureOutline.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SmallText.h ${CMAKE_CURRENT_LIST_DIR}/SmallText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ModelTree.h ${CMAKE_CURRENT_LIST_DIR}/ModelTree.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DocumentScanner.h ${CMAKE_CURRENT_LIST_DIR}/DocumentScanner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LogReference.h ${CMAKE_CURRENT_LIST_DIR}/LogReference.cpp
)
