# Runs the build's include check on the fixture: it must fail, naming the include that reaches
# up a layer and the cycle between two folders of one library, and nothing else.
execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${FIXTURE}/src -DLAYERS=${FIXTURE}/layers.cmake
                        -P ${CHECKER}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(rc EQUAL 0)
  message(FATAL_ERROR "the include check passed the fixture:\n${out}${err}")
endif()
file(STRINGS "${FIXTURE}/expected.txt" expected)
foreach(line IN LISTS expected)
  string(FIND "${err}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the include check did not report\n  ${line}\nit reported:\n${err}")
  endif()
endforeach()
string(REGEX MATCHALL "\n    [^\n]+" reported "${err}")
list(LENGTH reported count)
list(LENGTH expected wanted)
if(NOT count EQUAL wanted)
  message(FATAL_ERROR "the include check reported ${count} problems, not ${wanted}:\n${err}")
endif()
