# The fuzz project's two ctest steps.
#   Build once:  cmake -DSTEP=build -DSRC=<tests/fuzz> -DBUILD=<dir> -DCXX=clang++ -DCC=clang -P RunFuzz.cmake
#   Run one:     cmake -DSTEP=run -DSRC=<tests/fuzz> -DBUILD=<dir> -DTARGET=fuzz_xml -DSECONDS=50
#                      -DCORPUS="<seed dirs>" -P RunFuzz.cmake
# The runs share one build, made by the build step before any of them starts.
if(STEP STREQUAL "build")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SRC} -B ${BUILD} -DCMAKE_BUILD_TYPE=Debug
                          -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_C_COMPILER=${CC}
                  RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "configuring the fuzz build failed")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} -j4 RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "building the fuzz targets failed")
  endif()
  return()
endif()

if(NOT EXISTS ${BUILD}/${TARGET})
  message(FATAL_ERROR "${TARGET} is not built (the fuzz build step failed?)")
endif()
# New inputs go to a corpus folder in the build tree; the seed folders stay untouched.
set(work ${BUILD}/corpus-${TARGET})
file(MAKE_DIRECTORY ${work})
separate_arguments(seeds UNIX_COMMAND "${CORPUS}")
set(dict)
if(DICT AND EXISTS ${SRC}/${DICT})
  set(dict -dict=${SRC}/${DICT})
endif()
# The run's temporary folder is its own, so that what it leaves behind shows;
# a target that writes to /tmp whatever TMPDIR says shows there.
set(tmp ${BUILD}/tmp-${TARGET})
file(REMOVE_RECURSE ${tmp})
file(MAKE_DIRECTORY ${tmp})
file(GLOB before LIST_DIRECTORIES true /tmp/corv-fuzz-*)
execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${tmp}
                        ${BUILD}/${TARGET} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
                        ${dict} -print_final_stats=1 -artifact_prefix=${BUILD}/${TARGET}- ${work} ${seeds}
                WORKING_DIRECTORY ${BUILD}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TARGET} found a failure (see ${BUILD}/${TARGET}-crash-*)")
endif()
file(GLOB left LIST_DIRECTORIES true ${tmp}/* /tmp/corv-fuzz-*)
if(before)
  list(REMOVE_ITEM left ${before})
endif()
file(REMOVE_RECURSE ${tmp})
if(left)
  message(FATAL_ERROR "${TARGET} left files in the temporary folder: ${left}")
endif()
