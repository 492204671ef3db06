# Runs the program and checks its exit code and that its output names the trouble:
# cmake -DPROGRAM=... -DARGS=a,b -DCODE=2 -DSAYS=text -P ExpectExit.cmake
string(REPLACE "," ";" args "${ARGS}")
execute_process(COMMAND ${PROGRAM} ${args} RESULT_VARIABLE result OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT result EQUAL ${CODE})
  message(FATAL_ERROR "${PROGRAM} ${ARGS} ended with ${result}, not ${CODE}: ${out}${err}")
endif()
string(FIND "${out}${err}" "${SAYS}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PROGRAM} ${ARGS} did not say \"${SAYS}\": ${out}${err}")
endif()
