# SPDX-License-Identifier: MIT
# Runs one fuzz target for a short while on a copy of its seed corpus, so that the
# inputs the fuzzer adds stay out of the repository. CTest calls it with
#   -DFUZZER=program -DCORPUS=seed folder -DSCRATCH=scratch folder -DSECONDS=n
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/corpus" "${SCRATCH}/artifacts")
file(GLOB seeds "${CORPUS}/*")
if(seeds)
  file(COPY ${seeds} DESTINATION "${SCRATCH}/corpus")
endif()
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${SECONDS} -rss_limit_mb=2048
          -artifact_prefix=${SCRATCH}/artifacts/ "${SCRATCH}/corpus"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the input it failed on is in "
                      "${SCRATCH}/artifacts")
endif()
