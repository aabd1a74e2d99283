# Runs the import check on a copy of a DLL that fails it; passes when the check failed and left
# no copy behind for the next build to take as up to date. Arguments: FILE, TOOL, CHECK, COPY.
file(COPY_FILE ${FILE} ${COPY})
execute_process(COMMAND ${CMAKE_COMMAND} -DFILE=${COPY} -DTOOL=${TOOL} -DEXPORTS=TzProbe
                        -DIMPORTS=kernel32,msvcrt -P ${CHECK}
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(rc EQUAL 0)
    message(FATAL_ERROR "the check passed ${FILE}")
endif()
if(EXISTS ${COPY})
    message(FATAL_ERROR "the check left the failing ${COPY} in place")
endif()
