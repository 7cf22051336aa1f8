# Runs check-localization on the fixture and compares its report with the expected one; the
# fixture's tables hold one of each kind of fault, so a checker that stops seeing one fails here.
execute_process(COMMAND "${CHECKER}" --src "${FIXTURE}/src" --tables "${FIXTURE}/tables"
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
file(READ "${FIXTURE}/expected.txt" expected)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "check-localization should fail on the fixture, exit code ${rc}")
endif()
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "check-localization reported:\n${out}\nexpected:\n${expected}")
endif()
