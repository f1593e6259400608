# cmake -DLIBRARY=libdevmode.so -P CheckExports.cmake
# Fails unless the library's defined dynamic symbols are exactly the ten operations.
execute_process(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${out}")
set(found "")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^.* " "" name "${line}")
    list(APPEND found ${name})
endforeach()
list(SORT found)
set(expected DevAcquireHandle DevConnectMeta DevDeleteFile DevDisconnect DevFindClose
    DevFindFirst DevFindGetName DevFindNext DevInit DevReleaseHandle)
if(NOT found STREQUAL expected)
    message(FATAL_ERROR "exported: ${found}\nexpected: ${expected}")
endif()
