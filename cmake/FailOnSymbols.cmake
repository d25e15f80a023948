# corvellan_fail_on_symbols(program what symbols...): for the checks that a
# program holds nothing of some code (run with cmake -P). Stops with the count
# and the first ten of the symbols found, or says the program is clean.
function(corvellan_fail_on_symbols program what)
  set(found ${ARGN})
  list(LENGTH found count)
  if(count GREATER 0)
    list(SUBLIST found 0 10 shown)
    list(JOIN shown "\n" text)
    message(FATAL_ERROR "${program} holds ${count} ${what}, such as:\n${text}")
  endif()
  message(STATUS "${program}: no ${what}")
endfunction()
