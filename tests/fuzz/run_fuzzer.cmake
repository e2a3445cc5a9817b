# New inputs go to a scratch folder; the seed corpus in the source tree is only read.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(dirs ${WORK})
if(EXISTS ${SEEDS})
  list(APPEND dirs ${SEEDS})
endif()
# A fixed seed and a run cap make the CI run repeatable: whatever passes here passes there, and a
# slower machine only runs a prefix of the same inputs. Long runs (README) explore freely.
execute_process(COMMAND ${FUZZER} -seed=1 -runs=${RUNS} -max_total_time=${SECONDS} -rss_limit_mb=2048
                        ${dirs}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzzer ${FUZZER} failed with ${rc}")
endif()
