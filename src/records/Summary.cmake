# The yield summary over the record folder's day files, read by
# `schemecheck --records` and the bench: plain C++, no Qt. Included from this
# folder's CMakeLists.txt; the paths are this file's own, so it stands wherever
# it is included from.
add_library(brisk_records_summary STATIC
    ${CMAKE_CURRENT_LIST_DIR}/RecordReader.cpp ${CMAKE_CURRENT_LIST_DIR}/RecordReader.h
    ${CMAKE_CURRENT_LIST_DIR}/RecordsSummary.cpp ${CMAKE_CURRENT_LIST_DIR}/RecordsSummary.h
    ${CMAKE_CURRENT_LIST_DIR}/YieldReport.cpp ${CMAKE_CURRENT_LIST_DIR}/YieldReport.h
    ${CMAKE_CURRENT_LIST_DIR}/YieldSummary.cpp ${CMAKE_CURRENT_LIST_DIR}/YieldSummary.h
)
target_include_directories(brisk_records_summary PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(brisk_records_summary PUBLIC brisk_common)

if(BUILD_TESTING)
    # brisk_records: the lines the station writes; Qt Core: that the JSON parses.
    brisk_add_test(records_summary_tests
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/ReaderTest.cpp
                ${CMAKE_CURRENT_LIST_DIR}/tests/SummaryFixture.h
                ${CMAKE_CURRENT_LIST_DIR}/tests/SummaryTest.cpp
        LIBS brisk_records_summary brisk_records Qt6::Core)
endif()
