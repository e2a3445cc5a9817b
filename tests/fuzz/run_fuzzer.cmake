# Replays the seed corpus, then tries RUNS mutated inputs from a fixed seed (at most SECONDS),
# so a CI run repeats a local one: a slower machine only runs a prefix of the same inputs.
# New inputs and crash inputs go to a scratch folder; the seed corpus in the source tree is only
# read. Long runs (README) explore freely.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(dirs ${WORK})
if(EXISTS ${SEEDS})
  list(APPEND dirs ${SEEDS})
endif()
if(RUNS GREATER 0)
  set(limit -seed=1 -runs=${RUNS} -max_total_time=${SECONDS})
else()
  set(limit -runs=0)
endif()
execute_process(COMMAND ${FUZZER} ${limit} -rss_limit_mb=2048 -artifact_prefix=${WORK}/ ${dirs}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzzer ${FUZZER} failed with ${rc}")
endif()
