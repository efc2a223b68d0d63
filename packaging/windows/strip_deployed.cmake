# SPDX-License-Identifier: MIT
# Strips the executables and DLLs of the deployed folder, which ship without their debug sections
# (libstdc++-6.dll alone carries about 20 MB of them). What a file carried is kept first in
# SYMBOLS_DIR, at the same relative path with ".debug" added, and the stripped file names it in a
# gnu-debuglink, so that a debugger given that folder reads a crash of the shipped program.
#   cmake -DDEPLOY_DIR=<folder> -DSYMBOLS_DIR=<folder> -DOBJCOPY=<objcopy> -DOBJDUMP=<objdump>
#         -DSTRIP=<strip> -P strip_deployed.cmake
file(REMOVE_RECURSE ${SYMBOLS_DIR})
file(GLOB_RECURSE binaries RELATIVE ${DEPLOY_DIR} ${DEPLOY_DIR}/*.exe ${DEPLOY_DIR}/*.dll)
foreach(binary IN LISTS binaries)
    set(path ${DEPLOY_DIR}/${binary})
    execute_process(COMMAND ${OBJDUMP} -h ${path} OUTPUT_VARIABLE sections COMMAND_ERROR_IS_FATAL ANY)
    set(keep_symbols FALSE)
    if(sections MATCHES "[ \t]\\.debug_")
        set(keep_symbols TRUE)
        set(symbols ${SYMBOLS_DIR}/${binary}.debug)
        get_filename_component(folder ${symbols} DIRECTORY)
        file(MAKE_DIRECTORY ${folder})
        execute_process(COMMAND ${OBJCOPY} --only-keep-debug ${path} ${symbols} COMMAND_ERROR_IS_FATAL ANY)
    endif()
    execute_process(COMMAND ${STRIP} --strip-all ${path} COMMAND_ERROR_IS_FATAL ANY)
    if(keep_symbols)
        execute_process(COMMAND ${OBJCOPY} --add-gnu-debuglink=${symbols} ${path} COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
