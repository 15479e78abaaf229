# Bounded fuzz runs under ctest: a separate clang build of tests/fuzz (only when
# clang is installed). CORV_FUZZ_SECONDS sets the length of each run.
find_program(CORV_CLANGXX clang++)
find_program(CORV_CLANG clang)
set(CORV_FUZZ_SECONDS 50 CACHE STRING "Seconds each fuzz target runs under ctest")
if(CORV_CLANGXX AND CORV_CLANG)
  add_test(NAME fuzz_xml_loader
           COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_CURRENT_LIST_DIR} -DBUILD=${CMAKE_BINARY_DIR}/fuzz
                   -DCXX=${CORV_CLANGXX} -DCC=${CORV_CLANG} -DTARGET=fuzz_xml -DSECONDS=${CORV_FUZZ_SECONDS}
                   "-DCORPUS=${CMAKE_CURRENT_LIST_DIR}/corpus ${CMAKE_SOURCE_DIR}/data"
                   -P ${CMAKE_CURRENT_LIST_DIR}/RunFuzz.cmake)
  set_tests_properties(fuzz_xml_loader PROPERTIES TIMEOUT 900 LABELS fuzz)
  # The game data's save-file readers: the player file and the high-score file.
  foreach(kind users scores)
    add_test(NAME fuzz_${kind}_file
             COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_CURRENT_LIST_DIR} -DBUILD=${CMAKE_BINARY_DIR}/fuzz
                     -DCXX=${CORV_CLANGXX} -DCC=${CORV_CLANG} -DTARGET=fuzz_${kind} -DSECONDS=${CORV_FUZZ_SECONDS}
                     "-DCORPUS=${CMAKE_CURRENT_LIST_DIR}/corpus-${kind}"
                     -P ${CMAKE_CURRENT_LIST_DIR}/RunFuzz.cmake)
    set_tests_properties(fuzz_${kind}_file PROPERTIES TIMEOUT 900 LABELS fuzz)
  endforeach()
  # The locations and artefacts readers, seeded with the world's own files.
  add_test(NAME fuzz_world_files
           COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_CURRENT_LIST_DIR} -DBUILD=${CMAKE_BINARY_DIR}/fuzz
                   -DCXX=${CORV_CLANGXX} -DCC=${CORV_CLANG} -DTARGET=fuzz_world -DSECONDS=${CORV_FUZZ_SECONDS}
                   "-DCORPUS=${CMAKE_SOURCE_DIR}/data/Location ${CMAKE_SOURCE_DIR}/data/Artefact"
                   -P ${CMAKE_CURRENT_LIST_DIR}/RunFuzz.cmake)
  set_tests_properties(fuzz_world_files PROPERTIES TIMEOUT 900 LABELS fuzz)
endif()
