# Warnings are on everywhere in our own code and must stay clean.
function(quorvex_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# Replays must play back identically: no contraction of floating-point operations.
add_compile_options(-ffp-contract=off -fno-fast-math)
