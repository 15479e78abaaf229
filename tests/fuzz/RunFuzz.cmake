# Builds the fuzz project with clang and runs one target for a bounded time.
# cmake -DSRC=<tests/fuzz> -DBUILD=<dir> -DCXX=clang++ -DCC=clang -DTARGET=fuzz_xml
#       -DSECONDS=50 -DCORPUS="<seed dirs>" -P RunFuzz.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SRC} -B ${BUILD} -DCMAKE_BUILD_TYPE=Debug
                        -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_C_COMPILER=${CC}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring the fuzz build failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} -j4 --target ${TARGET} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building ${TARGET} failed")
endif()
# New inputs go to a corpus folder in the build tree; the seed folders stay untouched.
set(work ${BUILD}/corpus-${TARGET})
file(MAKE_DIRECTORY ${work})
separate_arguments(seeds UNIX_COMMAND "${CORPUS}")
execute_process(COMMAND ${BUILD}/${TARGET} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
                        -dict=${SRC}/xml.dict -print_final_stats=1 ${work} ${seeds}
                WORKING_DIRECTORY ${BUILD}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TARGET} found a failure (see the crash-* file in ${BUILD})")
endif()
