# Bounded fuzz runs under ctest: a separate clang build of tests/fuzz (only when
# clang is installed), made once by the test fuzz_build; every run needs it.
# CORV_FUZZ_SECONDS sets the length of each run.
find_program(CORV_CLANGXX clang++)
find_program(CORV_CLANG clang)
set(CORV_FUZZ_SECONDS 50 CACHE STRING "Seconds each fuzz target runs under ctest")
set(CORV_FUZZ_BUILD ${CMAKE_BINARY_DIR}/fuzz)

# corv_fuzz_test(<test name> <target> <seed folders> [<dictionary file in tests/fuzz>])
function(corv_fuzz_test name target seeds)
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -DSTEP=run -DSRC=${CMAKE_CURRENT_FUNCTION_LIST_DIR} -DBUILD=${CORV_FUZZ_BUILD}
                   -DTARGET=${target} -DSECONDS=${CORV_FUZZ_SECONDS} "-DCORPUS=${seeds}" "-DDICT=${ARGN}"
                   -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/RunFuzz.cmake)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS fuzz FIXTURES_REQUIRED corv_fuzz_build)
endfunction()

if(CORV_CLANGXX AND CORV_CLANG)
  add_test(NAME fuzz_build
           COMMAND ${CMAKE_COMMAND} -DSTEP=build -DSRC=${CMAKE_CURRENT_LIST_DIR} -DBUILD=${CORV_FUZZ_BUILD}
                   -DCXX=${CORV_CLANGXX} -DCC=${CORV_CLANG} -P ${CMAKE_CURRENT_LIST_DIR}/RunFuzz.cmake)
  set_tests_properties(fuzz_build PROPERTIES TIMEOUT 900 LABELS fuzz FIXTURES_SETUP corv_fuzz_build)

  # The XML loader with a small nested reader, seeded with our own files.
  corv_fuzz_test(fuzz_xml_loader fuzz_xml "${CMAKE_CURRENT_LIST_DIR}/corpus ${CMAKE_SOURCE_DIR}/data" xml.dict)
  # The game data's save-file readers: the player file and the high-score file.
  foreach(kind users scores)
    corv_fuzz_test(fuzz_${kind}_file fuzz_${kind} "${CMAKE_CURRENT_LIST_DIR}/corpus-${kind}")
  endforeach()
  # The locations and artefacts readers, seeded with the world's own files.
  corv_fuzz_test(fuzz_world_files fuzz_world "${CMAKE_SOURCE_DIR}/data/Location ${CMAKE_SOURCE_DIR}/data/Artefact")
  # The match-3 level reader and the boards it builds, seeded with the world's levels.
  corv_fuzz_test(fuzz_level_file fuzz_level "${CMAKE_CURRENT_LIST_DIR}/corpus-level ${CMAKE_SOURCE_DIR}/data/Level/match3 ${CMAKE_SOURCE_DIR}/data/Level/bricks ${CMAKE_SOURCE_DIR}/data/Level/hidden" level.dict)
endif()
