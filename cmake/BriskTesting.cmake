# brisk_add_test(NAME SOURCES src... LIBS lib... [QT] [LOCK resource])
# One GoogleTest program per folder of tests. QT gives it a main that makes a
# QApplication on the offscreen platform, for tests that drive widgets or threads.
# LOCK keeps its tests from running at the same time as others holding the
# same resource.
include(GoogleTest)

function(brisk_add_test name)
    cmake_parse_arguments(T "QT" "LOCK" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    if(T_QT)
        target_link_libraries(${name} PRIVATE ${T_LIBS} brisk_testmain)
    else()
        target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gtest)
    endif()
    set(lock)
    if(T_LOCK)
        set(lock RESOURCE_LOCK ${T_LOCK})
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan.supp" ${lock})
endfunction()
