# Replays the seed corpus (SECONDS 0), or fuzzes for SECONDS with new inputs going to a
# scratch folder; the seed corpus in the source tree is only read.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(SECONDS GREATER 0)
  set(dirs ${WORK})
  set(limit -max_total_time=${SECONDS})
else()
  set(dirs)
  set(limit -runs=0)
endif()
if(EXISTS ${SEEDS})
  list(APPEND dirs ${SEEDS})
endif()
# Crash inputs go to the scratch folder too, never into the current folder.
execute_process(COMMAND ${FUZZER} ${limit} -rss_limit_mb=2048 -artifact_prefix=${WORK}/ ${dirs}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzzer ${FUZZER} failed with ${rc}")
endif()
