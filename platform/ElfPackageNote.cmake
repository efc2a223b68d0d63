# SPDX-License-Identifier: MIT
# The reader of the package note, listed apart so that the fuzz project (tests/fuzz) builds the
# same files, instrumented.
set(quillmere_elf_note_sources
    ${CMAKE_CURRENT_LIST_DIR}/ElfPackageNote.h ${CMAKE_CURRENT_LIST_DIR}/ElfPackageNote.cpp
)
