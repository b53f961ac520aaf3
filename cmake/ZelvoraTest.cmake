# add_unit_test(NAME [GUI] [GUI_CORE] [OWN_MAIN] SOURCES... LIBS ...): one GoogleTest program,
# every case a CTest test, run offscreen with the test data folder known to the code. GUI tests
# get a main that creates the QApplication their widgets need; GUI_CORE tests a QGuiApplication
# and no Qt Widgets; OWN_MAIN programs bring their own.
set(ZELVORA_TEST_DATA "${CMAKE_SOURCE_DIR}/tests/data")

function(add_unit_test name)
  cmake_parse_arguments(T "GUI;GUI_CORE;OWN_MAIN" "" "SOURCES;LIBS" ${ARGN})
  list(APPEND T_SOURCES ${CMAKE_SOURCE_DIR}/tests/common/LeakSuppressions.cpp)
  if(T_OWN_MAIN)
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Widgets GTest::gtest)
  elseif(T_GUI_CORE)
    add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/common/gui_core_main.cpp)
    target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Gui GTest::gtest)
  elseif(T_GUI)
    add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/common/gui_main.cpp)
    target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Widgets GTest::gtest)
  else()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
  target_compile_definitions(${name} PRIVATE ZELVORA_TEST_DATA="${ZELVORA_TEST_DATA}")
  zelvora_warnings(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-state"
               TIMEOUT 600)
endfunction()
